// The start-up, the six operation modes and the shaping of the grids.
#include "form1.h"
#include "platform/controls.h"
#include "platform/conversions.h"
#include "platform/checked16.h"
#include "platform/flex_grid.h"
#include "platform/text_box.h"

namespace tolvane {

using platform::integer_to_text;

namespace {

constexpr std::int16_t kHeaderWidth = 300;  // twips
constexpr std::int16_t kRowHeight = 300;
constexpr std::int16_t kInputWidth = 500;

}  // namespace

// The sizes go in before setoper runs, because setoper derives the dependent sizes from them and
// then shapes both grids by the result.
void Form1::Form1_Load() {
  st_.na = 2;
  st_.ma = 2;
  st_.nb = 2;
  st_.mb = 2;
  TextN->SetText(integer_to_text(st_.na));
  TextM->SetText(integer_to_text(st_.ma));
  TextN2->SetText(integer_to_text(st_.nb));
  TextM2->SetText(integer_to_text(st_.mb));
  setoper(Addition);
}

// Row 0 and column 0 hold the running numbers, so n = 2 and m = 3 ask for 3 rows and 4 columns,
// with the elements at rows 1 to 2 and columns 1 to 3.
void Form1::Range(platform::FlexGrid& c, std::int16_t n, std::int16_t m, const std::int16_t& width) {
  platform::FlexGrid::Batch batch(c);
  c.SetRows(platform::add16(n, 1));
  c.SetCols(platform::add16(m, 1));
  c.SetColWidth(-1, width);
  // Has to follow the call with -1, which addresses all columns and would otherwise widen the
  // header column again.
  c.SetColWidth(0, kHeaderWidth);
  c.SetRowHeight(-1, kRowHeight);
  for (std::int16_t i = 1; i <= n; i = platform::add16(i, 1)) c.SetTextMatrix(i, 0, integer_to_text(i));
  for (std::int16_t j = 1; j <= m; j = platform::add16(j, 1)) c.SetTextMatrix(0, j, integer_to_text(j));
  const QString zero = QStringLiteral("0");
  for (std::int16_t i = 1; i <= n; i = platform::add16(i, 1)) {
    for (std::int16_t j = 1; j <= m; j = platform::add16(j, 1)) {
      // Only empty cells get a zero, so reshaping a grid leaves the entries it still holds as they
      // are.
      if (c.TextMatrix(i, j).isEmpty()) c.SetTextMatrix(i, j, zero);
    }
  }
}

void Form1::RangeAll() {
  Range(*Grid1, st_.na, st_.ma, kInputWidth);
  Range(*Grid2, st_.nb, st_.mb, kInputWidth);
}

// Sizes that the operation dictates are overwritten here and their fields locked; the others stay
// as entered. RangeAll comes last because it reads the sizes settled in the switch.
void Form1::setoper(const std::int16_t& k) {
  st_.operation = k;
  const bool uses_b = k < 4 || k == 6;
  Label2->SetVisible(uses_b && k != 6);
  Grid2->SetVisible(uses_b);
  TextN2->SetVisible(uses_b);
  TextM2->SetVisible(uses_b);
  LabelX2->SetVisible(uses_b);
  TextN2->SetEnabled(k == 6);
  TextM2->SetEnabled(k == 3 || k == 6);
  TextM->SetEnabled(uses_b);
  TextExpr->SetVisible(k == 6);

  switch (k) {
    case Addition:
    case Subtraction:
      Label2->SetCaption(k == Addition ? QStringLiteral("+") : QStringLiteral("-"));
      st_.nb = st_.na;
      st_.mb = st_.ma;
      st_.nc = st_.na;
      st_.mc = st_.ma;
      TextN2->SetText(integer_to_text(st_.na));
      TextM2->SetText(integer_to_text(st_.ma));
      break;
    // The columns of B stay free. With A 2 by 3 and B 4 columns wide, B becomes 3 by 4 and the
    // result 2 by 4.
    case Multiplication:
      Label2->SetCaption(QStringLiteral("x"));
      st_.nb = st_.ma;
      st_.nc = st_.na;
      st_.mc = st_.mb;
      TextN2->SetText(integer_to_text(st_.ma));
      break;
    // The matrix must be square, so its column count follows its row count; nc and mc keep their
    // earlier values.
    case Determinant:
      st_.ma = st_.na;
      TextM->SetText(integer_to_text(st_.na));
      break;
    case Inverse:
      st_.ma = st_.na;
      st_.nc = st_.na;
      st_.mc = st_.na;
      TextM->SetText(integer_to_text(st_.na));
      break;
    default: break;
  }
  RangeAll();
}

void Form1::Option1_Click() { setoper(Addition); }
void Form1::Option2_Click() { setoper(Subtraction); }
void Form1::Option3_Click() { setoper(Multiplication); }
void Form1::Option4_Click() { setoper(Determinant); }
void Form1::Option5_Click() { setoper(Inverse); }
void Form1::Option6_Click() { setoper(Expression); }

}  // namespace tolvane

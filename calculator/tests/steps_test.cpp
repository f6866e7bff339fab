// The step view: its lines carry the library's bits, its refusals say where, its exports are
// well formed, and its window opens the outline lazily without blocking.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QtTest/QTest>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "quorril/matr_class.h"
#include "steps/step_export.h"
#include "steps/step_font.h"
#include "steps/step_model.h"
#include "steps/step_window.h"

namespace tolvane::steps {
namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

// Builds step outlines for matrix operations and compares them with what MatrClass computes from
// the same operands, bit for bit where values are concerned. first_level() yields the top lines,
// and a line that can be opened carries a function building the next level on request, so the
// tests walk down by text prefix, position or element indices. Later tests turn opened trees into
// text, LaTeX and HTML. The last ones drive StepWindow, whose model fills in the background, so
// they wait for it to be idle before reading finished rows.
const QLocale kRu(QLocale::Russian, QLocale::Russia);
// Passed to every outline call made directly by these tests; being const, it stays false for the
// whole run.
const std::atomic<bool> kGo{false};

// Comparing the patterns is stricter than comparing floats: it tells 0 from -0, and a NaN equals
// itself when its bits are the same.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Values go row by row. Their number is not checked against the sizes, and the last window test
// relies on that to build an operand with too few.
StepMatrix matrix(int rows, int cols, std::vector<float> v) { return {rows, cols, std::move(v)}; }

StepMatrix random_matrix(std::mt19937& g, int rows, int cols) {
  // Small integers and fractions: sums pass 2^24 at high orders, so the roundings are exercised.
  std::uniform_int_distribution<int> d(-9, 9);
  // About three values in ten are sevenths, most of which a float cannot hold exactly. The draws
  // come from the caller's generator, so one more or one fewer changes every matrix drawn after
  // it.
  std::bernoulli_distribution frac(0.3);
  StepMatrix m{rows, cols, {}};
  for (int k = 0; k < rows * cols; ++k)
    m.values.push_back(frac(g) ? static_cast<float>(d(g)) / 7.0f : static_cast<float>(d(g)));
  return m;
}

// Copies the values row by row from index 0 and leaves one spare element at the end, so a 3×3
// matrix takes 10.
FlatMatrix flat(const StepMatrix& m) {
  FlatMatrix f(static_cast<std::size_t>(m.rows) * m.cols + 1);
  std::copy(m.values.begin(), m.values.end(), f.data());
  return f;
}

float library_det(const StepMatrix& m) {
  MatrClass lib;
  FlatMatrix f = flat(m);
  float d = 0;
  // EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_EQ(lib.det_matr(f, static_cast<std::int16_t>(m.rows), d), Status::ok);
  return d;
}

// Gives the first line with that beginning, or null. The pointer leads into lines, so the list
// must outlive it.
const StepLine* find(const StepLines& lines, const QString& starts) {
  for (const StepLine& l : lines)
    if (l.text.startsWith(starts)) return &l;
  return nullptr;
}

// Builds the next level anew at each call; the line must have a children function.
StepLines open(const StepLine& line) { return line.children(kGo); }

// Opens every line down to depth levels, as the window would, into an export tree.
std::vector<ExportNode> opened(const StepLines& lines, int depth) {
  std::vector<ExportNode> out;
  for (const StepLine& l : lines) {
    ExportNode e{l.text,       l.latex, l.matrix, l.refusal, false, {}, l.exact_full.isEmpty() ? l.exact : l.exact_full,
                 l.exact_latex};
    if (l.children) {
      if (depth > 0) e.children = opened(open(l), depth - 1);
      else e.closed = true;
    }
    out.push_back(std::move(e));
  }
  return out;
}

TEST(StepTexts, DeterminantExampleReadsEightPlusOneMinusThree) {
  const StepLines first =
      first_level({Operation::determinant, matrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}), {}, {}}, kRu, kGo);
  const StepLine* exp = find(first, QStringLiteral("Разложение"));
  ASSERT_NE(exp, nullptr);
  EXPECT_TRUE(exp->text.endsWith(
      QStringLiteral("каждое произведение точное, сумма округляется до одинарной точности после каждого слагаемого")));
  const StepLines terms = open(*exp);
  ASSERT_EQ(terms.size(), 5u);  // the formula, three terms, the sum
  // The formula reads as a textbook writes the expansion, minors written out.
  EXPECT_EQ(terms[0].text, QStringLiteral("det A = Σ (−1)ⁱ⁺¹ · aᵢ₁ · det Mᵢ₁ = 2 · |3 2; 1 2| − 1 · |0 1; 1 2| + 1 · "
                                          "|0 1; 3 2| = 2 · 4 − 1 · (−1) + 1 · (−3) = 6"));
  // At order 2 the minors are single numbers, written once.
  EXPECT_EQ(
      determinant_expansion(matrix(2, 2, {1, 2, 7, 8}), QStringLiteral("A"), QStringLiteral("A"), kRu, kGo)[0].text,
      QStringLiteral("det A = Σ (−1)ⁱ⁺¹ · aᵢ₁ · det Mᵢ₁ = 1 · 8 − 7 · 2 = −6"));
  EXPECT_EQ(terms[1].text, QStringLiteral("i = 1: (+1) · a₁₁ · det M₁₁ = (+1) · 2 · 4 = 8;   s = 0 + 8 = 8"));
  EXPECT_EQ(terms[2].text, QStringLiteral("i = 2: (−1) · a₂₁ · det M₂₁ = (−1) · 1 · (−1) = 1;   s = 8 + 1 = 9"));
  EXPECT_EQ(terms[3].text, QStringLiteral("i = 3: (+1) · a₃₁ · det M₃₁ = (+1) · 1 · (−3) = −3;   s = 9 − 3 = 6"));
  EXPECT_EQ(terms.back().text, QStringLiteral("det A = 8 + 1 − 3 = 6"));
  // The minor opens as a matrix and into its own expansion, down to order 1.
  const StepLines minor = open(terms[2]);
  ASSERT_EQ(minor.size(), 2u);
  EXPECT_EQ(*minor[0].matrix, matrix(2, 2, {0, 1, 1, 2}));
  const StepLines sub = open(minor[1]);
  // Inside det M₂₁ the elements are M₂₁'s, and the general term says how its minors are named.
  EXPECT_EQ(sub[0].text, QStringLiteral("det M₂₁ = Σ (−1)ⁱ⁺¹ · (M₂₁)ᵢ₁ · det M₂₁,ᵢ₁ = 0 · 2 − 1 · 1 = −1"));
  EXPECT_EQ(sub[1].text, QStringLiteral("i = 1: (+1) · (M₂₁)₁₁ · det M₂₁,₁₁ = (+1) · 0 · 2 = 0;   s = 0 + 0 = 0"));
  EXPECT_EQ(sub.back().text, QStringLiteral("det M₂₁ = 0 − 1 = −1"));
  const StepLines last = open(sub[1]);
  EXPECT_EQ(last[1].text, QStringLiteral("det M₂₁,₁₁ = 2"));
  EXPECT_FALSE(last[1].children);
}

// The exact values beside the rounded ones: the example is exact at every step, and says so.
TEST(StepExact, DeterminantExampleIsExactAtEveryStep) {
  const StepLines first =
      first_level({Operation::determinant, matrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}), {}, {}}, kRu, kGo);
  const StepLines terms = open(*find(first, QStringLiteral("Разложение")));
  ASSERT_EQ(terms.size(), 5u);
  EXPECT_EQ(terms[1].exact, QStringLiteral("точно: слагаемое 8, s = 8"));
  EXPECT_EQ(terms[2].exact, QStringLiteral("точно: слагаемое 1, s = 9"));
  EXPECT_EQ(terms[3].exact, QStringLiteral("точно: слагаемое −3, s = 6"));
  EXPECT_EQ(terms.back().exact, QStringLiteral("точно: 6 — результат в окне точный"));
  for (const StepLine& l : terms) EXPECT_FALSE(l.rounding_starts || l.cancels) << l.text.toStdString();
  // The minor's determinant carries its exact value too.
  EXPECT_EQ(open(terms[2])[1].exact, QStringLiteral("точно: −1"));
}

TEST(StepTexts, DeterminantLastLineListsTheTermsUpToOrderTwelve) {
  // 2·I of each order: the first term carries the whole value, the others are zero.
  const std::pair<int, const char*> cases[] = {
      {11, "det A = 2048 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 = 2048"},
      {12, "det A = 4096 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 + 0 = 4096"},
      {13, "det A = 8192"},
  };
  for (const auto& [n, last] : cases) {
    StepMatrix twice{n, n, std::vector<float>(static_cast<std::size_t>(n) * n, 0.0f)};
    for (int i = 0; i < n; ++i) twice.values[static_cast<std::size_t>(i) * n + i] = 2.0f;
    const StepLines lines = determinant_expansion(twice, QStringLiteral("A"), QStringLiteral("A"), kRu, kGo);
    EXPECT_EQ(lines.back().text, QString::fromUtf8(last)) << "order " << n;
  }
}

TEST(StepTexts, ProductElementShowsTheSingleRounding) {
  struct Case {
    std::vector<float> a, b;
    QString exact_term;
    float result;
  };
  const Case cases[] = {
      {{1, 97 * 257}, {1, 673}, QStringLiteral("16777217"), 16777218.0f},      // 2^24 + 1 added to 1, rounded once
      {{4096, 1, -4096}, {4096, 1, 4096}, QStringLiteral("−16777216"), 0.0f},  // 2^24 + 1 rounded to 2^24 first
  };
  for (const Case& c : cases) {
    const int k = static_cast<int>(c.a.size());
    const StepLines first = first_level({Operation::product, matrix(1, k, c.a), matrix(k, 1, c.b), {}}, kRu, kGo);
    const StepLine* el = find(first, QStringLiteral("c₁₁"));
    ASSERT_NE(el, nullptr);
    EXPECT_EQ(bits(*el->value), bits(c.result));
    const StepLines terms = open(*el);
    ASSERT_EQ(terms.size(), c.a.size());
    EXPECT_TRUE(terms.back().text.contains(QStringLiteral("[") + c.exact_term + QStringLiteral("];")))
        << terms.back().text.toStdString();
    EXPECT_EQ(bits(*terms.back().value), bits(c.result));
  }
  const StepLines first =
      first_level({Operation::product, matrix(1, 2, {1, 97 * 257}), matrix(2, 1, {1, 673}), {}}, kRu, kGo);
  // The matrix C carries the full digits its element's line shows.
  EXPECT_TRUE(export_text({QStringLiteral("Ход решения"), opened(first, 0)}, kRu)
                  .contains(QStringLiteral("    [ 1,677722E+07 [16777218] ]\n")));
  // Where the sums begin, the rounding rule in words.
  EXPECT_EQ(find(first, QStringLiteral("C = A · B"))->text,
            QStringLiteral("C = A · B (1×1): каждое произведение точное, сумма округляется до одинарной точности после "
                           "каждого слагаемого"));
  EXPECT_EQ(
      open(*find(first, QStringLiteral("c₁₁")))[1].text,
      QStringLiteral("k = 2: a₁₂ · b₂₁ = 24929 · 673 = 1,677722E+07 [16777217];   s = 1 + 1,677722E+07 [16777217] = "
                     "1,677722E+07 [16777218]"));
}

// Inside an expression each element is named by the matrix it comes from, in the text and in LaTeX.
TEST(StepTexts, ExpressionElementsCarryTheirMatrixName) {
  const StepMatrix a = matrix(2, 2, {1, 2, 3, 4}), b = matrix(2, 2, {0, -1, 5, 2});
  struct Case {
    const char* expression;
    int step;             // the step line, from 1
    const char* element;  // the start of an element line of that step
    int term;             // which of its terms is checked, or -1 for the element line itself
    const char* text;
    const char* latex;
  };
  const Case cases[] = {
      // A+B*A-B: R₁ = B · A, R₂ = A + R₁, R₃ = R₂ − B.
      {"A+B*A-B", 1, "(R₁)₁₁", 1, "k = 2: b₁₂ · a₂₁ = −1 · 3 = −3;   s = 0 − 3 = −3",
       "b_{12} a_{21} &= -1 \\cdot 3 = -3, \\quad s = -3"},
      {"A+B*A-B", 1, "(R₁)₁₁", -1, "(R₁)₁₁ = Σₖ b₁ₖ · aₖ₁ = −3", "(R_{1})_{11} &= \\sum_{k} b_{1k} a_{k1} = -3"},
      {"A+B*A-B", 2, "(R₂)₁₁", -1, "(R₂)₁₁ = a₁₁ + (R₁)₁₁ = 1 + (−3) = −2", "(R_{2})_{11} &= 1 + (-3) = -2"},
      {"A+B*A-B", 3, "(R₃)₂₁", -1, "(R₃)₂₁ = (R₂)₂₁ − b₂₁ = 14 − 5 = 9", "(R_{3})_{21} &= 14 - 5 = 9"},
      // a*(b-a): R₁ = B − A, R₂ = A · R₁.
      {"a*(b-a)", 2, "(R₂)₁₁", 0, "k = 1: a₁₁ · (R₁)₁₁ = 1 · (−1) = −1;   s = 0 − 1 = −1",
       "a_{11} (R_{1})_{11} &= 1 \\cdot (-1) = -1, \\quad s = -1"},
  };
  for (const Case& c : cases) {
    const StepLines first = first_level({Operation::expression, a, b, QString::fromUtf8(c.expression)}, kRu, kGo);
    const StepLine* step = find(first, QStringLiteral("Шаг %1:").arg(c.step));
    ASSERT_NE(step, nullptr) << c.expression << " " << c.step;
    const StepLines elements = open(*step);
    const StepLine* el = find(elements, QString::fromUtf8(c.element));
    ASSERT_NE(el, nullptr) << c.expression << " " << c.element;
    const StepLine line = c.term < 0 ? *el : open(*el).at(static_cast<std::size_t>(c.term));
    EXPECT_EQ(line.text, QString::fromUtf8(c.text)) << c.expression;
    EXPECT_EQ(line.latex, QString::fromUtf8(c.latex)) << c.expression;
  }
}

// A term's seven digits are the rounding of the full digits in its brackets, in either locale.
TEST(StepTexts, SevenDigitsAreTheRoundingOfTheBracketedValue) {
  const QLocale en(QLocale::English, QLocale::UnitedStates);
  const std::tuple<double, QLocale, const char*> cases[] = {
      {32767.0 * 32736.0, kRu, "1,072661E+09 [1072660512]"},
      {22098555518592.0, kRu, "2,209856E+13 [22098555518592]"},
      {8.827559334306684e29, kRu, "8,827559E+29 [8,827559334306684E+29]"},
      {32767.0 * 32736.0, en, "1.072661E+09 [1072660512]"},
      {-1.23456789e-5, en, "−1.234568E−05 [−1.23456789E−05]"},
      {16777217.0, kRu, "1,677722E+07 [16777217]"},
      {0.5, kRu, "0,5"},
  };
  for (const auto& [value, locale, text] : cases) EXPECT_EQ(exact_text(value, locale), QString::fromUtf8(text));
}

TEST(StepTexts, RefusalsSayWhere) {
  // Sizes that do not fit: the operator with both sizes.
  const StepLines dim = first_level(
      {Operation::expression, matrix(2, 2, {1, 2, 3, 4}), matrix(2, 3, {1, 2, 3, 4, 5, 6}), QStringLiteral("A+B")}, kRu,
      kGo);
  EXPECT_EQ(dim.back().text,
            QStringLiteral("Шаг 1: R₁ = A (2×2) + B (2×3): размеры 2×2 и 2×3 не совпадают — Ошибка размерности!"));
  EXPECT_TRUE(dim.back().refusal);
  const StepLines mul = first_level(
      {Operation::expression, matrix(2, 2, {1, 2, 3, 4}), matrix(3, 2, {1, 2, 3, 4, 5, 6}), QStringLiteral("a*b")}, kRu,
      kGo);
  EXPECT_TRUE(mul.back().text.contains(QStringLiteral("столбцов у A 2, строк у B 3"))) << mul.back().text.toStdString();

  // Overflow: the element, term or step where the value left the float range is marked.
  const StepLines sum =
      first_level({Operation::sum, matrix(1, 3, {1, 3e38f, 5}), matrix(1, 3, {1, 3e38f, 5}), {}}, kRu, kGo);
  const StepLine* bad = find(sum, QStringLiteral("c₁₂"));
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->refusal);
  EXPECT_EQ(bad->text, QStringLiteral("c₁₂ = a₁₂ + b₁₂ = 3E+38 + 3E+38: Переполнение!"));  // in words, no "inf"
  EXPECT_EQ(find(sum, QStringLiteral("c₁₃")), nullptr);                                    // the library stops there

  const StepLines det =
      open(first_level({Operation::determinant, matrix(2, 2, {3e38f, -3e38f, 3e38f, 3e38f}), {}, {}}, kRu, kGo)[1]);
  ASSERT_EQ(det.size(), 2u);  // the formula and the first term, where it left the range
  EXPECT_TRUE(det[1].refusal);
  EXPECT_TRUE(det[1].text.endsWith(QStringLiteral("Переполнение!")));

  // A minor whose determinant leaves the range is named once, where the formula ends on it.
  const StepLines minor_overflow = determinant_expansion(matrix(3, 3, {1, 0, 0, 0, 1e20f, 0, 0, 0, 1e20f}),
                                                         QStringLiteral("A"), QStringLiteral("A"), kRu, kGo);
  EXPECT_EQ(minor_overflow.back().text, QStringLiteral("i = 1: (+1) · a₁₁ · det M₁₁: Переполнение!"));
  EXPECT_TRUE(minor_overflow.back().refusal);

  const StepLines chain = first_level(
      {Operation::expression, matrix(1, 1, {1e20f}), matrix(1, 1, {1e20f}), QStringLiteral("A*B")}, kRu, kGo);
  EXPECT_TRUE(chain.back().refusal);
  EXPECT_TRUE(chain.back().text.endsWith(QStringLiteral("Переполнение!")));
  const StepLines inside = open(chain.back());
  EXPECT_TRUE(find(inside, QStringLiteral("(R₁)₁₁"))->refusal);

  // Malformed expressions: which rule was broken, and where.
  const std::pair<const char*, const char*> faults[] = {
      {"", "выражение пустое"},
      {"A+", "оператор без правого операнда"},
      {"+A", "оператор без операнда: знак 1 «+»"},
      {"A)", "непарная закрывающая скобка: знак 2"},
      {"(A", "незакрытая скобка"},
      {"A+C", "неизвестный знак: знак 3 «C»"},
      {"A + B", "неизвестный знак: знак 2 (пробел)"},
      {"AB", "два операнда подряд"},
      {"()", "скобка без содержимого"},
  };
  for (const auto& [text, why] : faults) {
    const StepLines lines =
        first_level({Operation::expression, matrix(1, 1, {1}), matrix(1, 1, {1}), QString::fromUtf8(text)}, kRu, kGo);
    EXPECT_TRUE(lines.back().refusal) << text;
    EXPECT_TRUE(lines.back().text.startsWith(QStringLiteral("Ошибка в выражении!"))) << text;
    EXPECT_TRUE(lines.back().text.contains(QString::fromUtf8(why))) << text << ": " << lines.back().text.toStdString();
  }
  EXPECT_EQ(expression_fault(QStringLiteral("a*(a+b)")), QString());
  const StepLines too_long =
      first_level({Operation::expression, matrix(1, 1, {1}), matrix(1, 1, {1}), QString(40000, u'A')}, kRu, kGo);
  EXPECT_TRUE(too_long.back().text.contains(QStringLiteral("слишком длинное"))) << too_long.back().text.toStdString();

  // A finite determinant whose second cofactor's minor leaves the float range (1e20 · 1e20): the
  // cofactors stop there, as obrat_matr does, and no adjugate is shown.
  const StepLines inv =
      first_level({Operation::inverse, matrix(3, 3, {1, 0, 0, 1e20f, 1, 0, 0, 0, 1e20f}), {}, {}}, kRu, kGo);
  const StepLines cofactors = open(*find(inv, QStringLiteral("Алгебраические")));
  ASSERT_EQ(cofactors.size(), 3u);  // the matrix of cofactors, A₁₁, and A₁₂ where it stopped
  EXPECT_FALSE(cofactors[1].refusal);
  EXPECT_TRUE(cofactors[2].refusal);
  EXPECT_TRUE(cofactors[2].text.startsWith(QStringLiteral("A₁₂"))) << cofactors[2].text.toStdString();
  const StepLines adjugate = open(*find(inv, QStringLiteral("Присоединённая")));
  ASSERT_EQ(adjugate.size(), 1u);
  EXPECT_TRUE(adjugate[0].refusal);
  EXPECT_EQ(open(*find(inv, QStringLiteral("Деление"))).back().row, 1);  // b(2, 1) is where obrat_matr stops
  EXPECT_TRUE(inv.back().refusal);

  EXPECT_EQ(first_level({Operation::inverse, matrix(2, 2, {4, 7, 2, 6}), {}, {}}, kRu, kGo).back().text,
            QStringLiteral("A⁻¹ = (1 / det A) · adj A = (1 / 10) · adj A (2×2)"));
  const StepLines none = first_level({Operation::inverse, matrix(2, 2, {1, 2, 2, 4}), {}, {}}, kRu, kGo);
  EXPECT_EQ(none.back().text, QStringLiteral("Обратная матрица не существует"));
}

// The sum after the last term of every expansion, and each term's minor determinant, are the library's.
void check_determinant(const StepMatrix& m) {
  const StepLines lines = determinant_expansion(m, QStringLiteral("A"), QStringLiteral("A"), kRu, kGo);
  ASSERT_EQ(bits(*lines.back().value), bits(library_det(m))) << "order " << m.rows;
  if (m.rows >= 2) {
    // The formula, one term per row and the sum: order 3 gives 5 lines. Order 1 has no terms to
    // expand and is left out of this count.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(m.rows) + 2);
  }
}

TEST(StepProperty, DeterminantEqualsTheLibraryAtEveryOrder) {
  // A fixed seed makes the generator yield the same numbers in each run, so a failing order can be
  // repeated.
  std::mt19937 g(17);
  // Six matrices for each order up to 8 and a single one from 9 to 22, since the work grows with
  // the order.
  for (int n = 1; n <= 22; ++n)
    for (int rep = 0; rep < (n <= 8 ? 6 : 1); ++rep) check_determinant(random_matrix(g, n, n));
  // A chain of minors down to order 1: each opened expansion ends on the value its parent line shows.
  StepMatrix m = random_matrix(g, 7, 7);
  StepLines lines = determinant_expansion(m, QStringLiteral("A"), QStringLiteral("A"), kRu, kGo);
  for (int order = 7; order >= 3; --order) {
    const StepLine& term = lines[1 + std::uniform_int_distribution<int>(0, order - 1)(g)];
    const StepLines kids = open(term);
    const StepLine& det_line = kids[1];
    ASSERT_EQ(bits(*det_line.value), bits(library_det(*kids[0].matrix)));
    // Assigning to lines destroys the list that term refers to. det_line belongs to kids and can
    // still be compared afterwards.
    lines = open(det_line);
    ASSERT_EQ(bits(*lines.back().value), bits(*det_line.value));
  }
}

TEST(StepProperty, DeterminantHighOrders) {
  std::mt19937 g(25);
  for (int n = 23; n <= 25; ++n) check_determinant(random_matrix(g, n, n));
}

void check_inverse(const StepMatrix& a) {
  const int n = a.rows;
  MatrClass lib;
  FlatMatrix fa = flat(a), fb(static_cast<std::size_t>(n) * n + 1);
  std::int16_t r = 0;
  // The status and r answer different questions: the call can succeed while r says that there is
  // no inverse.
  ASSERT_EQ(lib.obrat_matr(fa, fb, static_cast<std::int16_t>(n), r), Status::ok);
  const StepLines first = first_level({Operation::inverse, a, {}, {}}, kRu, kGo);
  ASSERT_EQ(bits(*find(first, QStringLiteral("det A"))->value), bits(library_det(a)));
  // Without an inverse there are no divisions to compare, so just the determinant, checked above,
  // counts for such a matrix.
  if (r != 1) return;
  const StepLines division = open(*find(first, QStringLiteral("Деление")));
  ASSERT_EQ(division.size(), static_cast<std::size_t>(n) * n);
  // Each line names its element by row and column from 0, which gives the index row · n + col in
  // the library's flat result.
  for (const StepLine& l : division)
    ASSERT_EQ(bits(*l.value), bits(fb[static_cast<std::size_t>(l.row) * n + l.col])) << "order " << n;
  // The range stops after n · n values, which leaves out the spare element of fb.
  ASSERT_EQ(*first.back().matrix, matrix(n, n, std::vector<float>(fb.data(), fb.data() + n * n)));
}

TEST(StepProperty, InverseEqualsTheLibraryAtEveryOrder) {
  std::mt19937 g(21);
  for (int n = 1; n <= 18; ++n) check_inverse(random_matrix(g, n, n));
  // The cofactors' own lines: sign times the minor's determinant, the minor cut as the library cuts it.
  const StepMatrix a = random_matrix(g, 4, 4);
  // find() points into the temporary list from first_level(), which lives until the end of this
  // statement; open() has built its own list by then.
  const StepLines cof =
      open(*find(first_level({Operation::inverse, a, {}, {}}, kRu, kGo), QStringLiteral("Алгебраические")));
  // The matrix of cofactors, then one line for each of the 16 elements.
  ASSERT_EQ(cof.size(), 17u);
  for (std::size_t k = 1; k < cof.size(); ++k) {
    const StepLines minor = open(cof[k]);
    // Counting from 0 or from 1 gives the same parity: A₁₂ is row 0, column 1 here, the sum is odd
    // and the sign is −1.
    const float sign = ((cof[k].row + cof[k].col) % 2 == 0) ? 1.0f : -1.0f;
    ASSERT_EQ(bits(*cof[k].value), bits(sign * library_det(*minor[0].matrix)));
  }
}

TEST(StepProperty, InverseHighOrders) {
  std::mt19937 g(19);
  for (int n = 19; n <= 21; ++n) check_inverse(random_matrix(g, n, n));
}

TEST(StepProperty, ProductAndSumEqualTheLibrary) {
  std::mt19937 g(181);
  // Rows of A, the shared dimension, columns of B. The triple 5, 1, 7 has a single term per
  // element, and 3, 181, 2 has long sums in a small result.
  const int sizes[][3] = {{1, 1, 1}, {2, 3, 2}, {5, 1, 7}, {16, 16, 16}, {17, 9, 20}, {181, 181, 181}, {3, 181, 2}};
  for (const auto& s : sizes) {
    const StepMatrix a = random_matrix(g, s[0], s[1]), b = random_matrix(g, s[1], s[2]);
    MatrClass lib;
    FlatMatrix fa = flat(a), fb = flat(b), fc(static_cast<std::size_t>(s[0]) * s[2] + 1);
    ASSERT_EQ(lib.umn_matr(fa, fb, fc, static_cast<std::int16_t>(s[0]), static_cast<std::int16_t>(s[1]),
                           static_cast<std::int16_t>(s[2])),
              Status::ok);
    const StepLines first = first_level({Operation::product, a, b, {}}, kRu, kGo);
    // Two elements (or the rows holding them), their terms' last running sum against the library.
    for (int rep = 0; rep < 2; ++rep) {
      const int i = std::uniform_int_distribution<int>(0, s[0] - 1)(g),
                j = std::uniform_int_distribution<int>(0, s[2] - 1)(g);
      // Large results group their elements: a line with the wanted row and column -1 stands for
      // the whole row and has to be opened to reach the element.
      StepLines level = first;
      const StepLine* el = nullptr;
      for (int depth = 0; depth < 2 && !el; ++depth) {
        for (const StepLine& l : level)
          if (l.row == i && (l.col == j || l.col == -1)) {
            if (l.col == j) el = &l;
            else level = open(l);
            // Opening a row replaces level, the very list being walked, so the walk has to stop at
            // once.
            break;
          }
      }
      // The loop may end right after opening another level, which then still has to be searched.
      if (!el) {
        for (const StepLine& l : level)
          if (l.row == i && l.col == j) el = &l;
      }
      ASSERT_NE(el, nullptr);
      const float expected = fc[static_cast<std::size_t>(i) * s[2] + j];
      ASSERT_EQ(bits(*el->value), bits(expected));
      // The opened terms must end on the same bits, so the sum shown step by step really leads to
      // the element.
      ASSERT_EQ(bits(*open(*el).back().value), bits(expected)) << s[0] << "x" << s[1] << "x" << s[2];
    }
  }
  const StepMatrix a = random_matrix(g, 4, 5), b = random_matrix(g, 4, 5);
  for (bool diff : {false, true}) {
    MatrClass lib;
    FlatMatrix fa = flat(a), fb = flat(b), fc(21);
    // 4×5 elements and the spare one make 21.
    ASSERT_EQ(diff ? lib.razn_matr(fa, fb, fc, 4, 5) : lib.sum_matr(fa, fb, fc, 4, 5), Status::ok);
    int seen = 0;
    for (const StepLine& l : first_level({diff ? Operation::difference : Operation::sum, a, b, {}}, kRu, kGo))
      if (l.row >= 0) {
        ASSERT_EQ(bits(*l.value), bits(fc[static_cast<std::size_t>(l.row) * 5 + l.col]));
        ++seen;
      }
    // Without the count, an outline with no element lines at all would pass.
    EXPECT_EQ(seen, 20);
  }
}

// Random expressions over random sizes: the result, or the refusal, is the library's.
TEST(StepProperty, ExpressionEqualsTheLibrary) {
  std::mt19937 g(30);
  // The lambda calls itself, which needs a named std::function captured by reference.
  std::function<QString(int)> expr = [&](int depth) -> QString {
    // Kinds 0 and 1 are operands, 2 to 4 an operator with two parts. Past depth 2 just operands
    // are drawn, which ends the recursion after at most 8 of them.
    const int kind = std::uniform_int_distribution<int>(0, depth > 2 ? 1 : 4)(g);
    if (kind <= 1) return kind == 0 ? QStringLiteral("A") : QStringLiteral("b");
    const QString ops = QStringLiteral("+-*");
    const QString inner = expr(depth + 1) + ops[std::uniform_int_distribution<int>(0, 2)(g)] + expr(depth + 1);
    return std::bernoulli_distribution(0.4)(g) ? QStringLiteral("(") + inner + QStringLiteral(")") : inner;
  };
  int evaluated = 0, refused = 0;
  for (int rep = 0; rep < 150; ++rep) {
    QString text = expr(0);
    if (text.size() > 30) continue;
    const int n = std::uniform_int_distribution<int>(1, 4)(g);
    const bool square = std::bernoulli_distribution(0.7)(g);
    // In about three cases of ten B has one column more than A: then A+b and b*A do not fit while
    // A*b does, which supplies the refusals.
    const StepMatrix a = random_matrix(g, n, n), b = square ? random_matrix(g, n, n) : random_matrix(g, n, n + 1);
    MatrClass lib;
    std::u16string s = text.toStdU16String(), post;
    std::int16_t parsed = 0, result = 0;
    ASSERT_EQ(lib.StrToPost(s, post, parsed), Status::ok);
    ASSERT_EQ(parsed, 1) << text.toStdString();
    FlatMatrix fa = flat(a), fb = flat(b);
    // nc and mc start at the larger operand sizes, fc is allocated from them before the call, and
    // afterwards they are read as the size of the result.
    std::int16_t na = a.rows, ma = a.cols, nb = b.rows, mb = b.cols, nc = std::max(na, nb), mc = std::max(ma, mb);
    FlatMatrix fc(static_cast<std::size_t>(nc) * mc + 1);
    ASSERT_EQ(lib.CalcPost(post, fa, fb, fc, na, ma, nb, mb, nc, mc, result), Status::ok);
    const StepLines lines = first_level({Operation::expression, a, b, text}, kRu, kGo);
    ASSERT_EQ(lines[1].text, QStringLiteral("Постфиксная запись: ") + QString::fromStdU16String(post));
    if (result == 1) {
      ++evaluated;
      ASSERT_TRUE(lines.back().matrix) << text.toStdString();
      ASSERT_EQ(*lines.back().matrix, matrix(nc, mc, std::vector<float>(fc.data(), fc.data() + nc * mc)))
          << text.toStdString();
    } else {
      ++refused;
      ASSERT_TRUE(lines.back().refusal) << text.toStdString();
      ASSERT_TRUE(lines.back().text.endsWith(QStringLiteral("Ошибка размерности!")));
    }
  }
  ::testing::Test::RecordProperty("evaluated", evaluated);
  ::testing::Test::RecordProperty("refused", refused);
  // Guards against a generator that yields almost only one kind: at least 21 expressions must have
  // been evaluated and at least 6 refused.
  EXPECT_GT(evaluated, 20);
  EXPECT_GT(refused, 5);
}

// --- Exports ---

ExportDocument example_document(Operation op, StepMatrix a, int depth) {
  return {QStringLiteral("Ход решения"), opened(first_level({op, std::move(a), {}, {}}, kRu, kGo), depth)};
}

TEST(StepExport, TextAlignsMatricesAndNamesWhatIsClosed) {
  const ExportDocument doc = example_document(Operation::determinant, matrix(2, 2, {10, -2.5f, 3, 4}), 1);
  const QString text = export_text(doc, kRu);
  EXPECT_TRUE(text.contains(QStringLiteral("    ⎡ 10  −2,5 ⎤\n    ⎣  3     4 ⎦\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("  det A = 40 + 7,5 = 47,5\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("  ▸ i = 1:")));  // the minors were left closed
  EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("раскройте их в окне, чтобы они вошли сюда.")));
  EXPECT_TRUE(text.contains(QStringLiteral("Не раскрыто строк: 2")));
}

// Compiles a .tex in a folder of its own; the empty text when it compiled, else pdflatex's output.
// The log's overfull vertical boxes count as a failure: a display taller than the page.
QString pdflatex_failure(const QString& pdflatex, const QString& tex) {
  QTemporaryDir dir;
  if (save_export(dir.filePath(QStringLiteral("steps.tex")), tex)) return QStringLiteral("not saved");
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start(pdflatex,
          {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), QStringLiteral("steps.tex")});
  if (!p.waitForFinished(60000)) return QStringLiteral("timed out");
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  if (p.exitCode() != 0 || !QFile::exists(dir.filePath(QStringLiteral("steps.pdf")))) return out;
  QFile log(dir.filePath(QStringLiteral("steps.log")));
  if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Overfull \\vbox"))
    return QStringLiteral("overfull:\n") + out;
  return {};
}

TEST(StepExport, LatexCompilesWithPdflatex) {
  const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
  if (pdflatex.isEmpty()) GTEST_SKIP() << "pdflatex is missing (Debian texlive-latex-base): the LaTeX is not compiled";
  struct Case {
    const char* what;
    StepInput input;
    bool brackets;  // some number carries its full digits
  };
  const Case cases[] = {
      {"det 3x3, 55 rows", {Operation::determinant, matrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}), {}, {}}, false},
      {"inverse 2x2", {Operation::inverse, matrix(2, 2, {1, 2, 3, 4}), {}, {}}, false},
      {"no inverse", {Operation::inverse, matrix(2, 2, {1, 2, 2, 4}), {}, {}}, false},
      {"inverse 3x3", {Operation::inverse, matrix(3, 3, {3, 1, -2, 4, -7, 5, -9, 8, 6}), {}, {}}, true},
      {"product", {Operation::product, matrix(1, 2, {1, 24929}), matrix(2, 1, {1, 673}), {}}, true},
      {"sum", {Operation::sum, matrix(1, 2, {16777216, 0.5f}), matrix(1, 2, {1, 3}), {}}, true},
      {"expression",
       {Operation::expression, matrix(1, 2, {1, 24929}), matrix(2, 1, {1, 673}), QStringLiteral("A*(B+B)-A*B")},
       true},
      {"overflow", {Operation::determinant, matrix(2, 2, {3e38f, -3e38f, 3e38f, 3e38f}), {}, {}}, false},
      {"product overflow",
       {Operation::product, matrix(2, 2, {3e38f, 3e38f, 1, 2}), matrix(2, 2, {3e38f, 1, 1, 1}), {}},
       false},
      {"inverse overflow", {Operation::inverse, matrix(2, 2, {3e38f, 3e38f, -3e38f, 3e38f}), {}, {}}, false},
  };
  const QLocale locales[] = {kRu, QLocale(QLocale::English, QLocale::UnitedStates)};
  QTranslator english;  // the window's English texts, as the English window shows them
  ASSERT_TRUE(english.load(QStringLiteral("tolvane_en"), QStringLiteral(":/i18n")));
  QString all_copied[2];
  for (const Case& c : cases)
    for (const QLocale& locale : locales) {
      const bool in_english = locale.language() == QLocale::English;
      if (in_english) QCoreApplication::installTranslator(&english);
      const ExportDocument doc{QStringLiteral("Ход решения"), opened(first_level(c.input, locale, kGo), 9)};
      const QString copied = export_latex(doc, locale);
      const QString saved = export_latex_document(doc, locale);
      QCoreApplication::removeTranslator(&english);
      all_copied[in_english ? 1 : 0] += copied;
      EXPECT_TRUE(!c.brackets || copied.contains(QStringLiteral("\\,["))) << c.what;
      const std::string where = std::string(c.what) + " in " + locale.name().toStdString();
      // The saved document, and the copy pasted into the smallest document that loads amsmath.
      EXPECT_EQ(pdflatex_failure(pdflatex, saved), QString()) << where << " saved";
      const QString minimal = QStringLiteral("\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n") +
                              copied + QStringLiteral("\\end{document}\n");
      EXPECT_EQ(pdflatex_failure(pdflatex, minimal), QString()) << where << " copied";
    }
  // The labels as text where the words can be typeset, Russian ones in the comments; an overflow as a
  // formula row with its reason, never as infinity.
  EXPECT_TRUE(all_copied[1].contains(QStringLiteral("\\intertext{\\leftskip=0em Expansion along the first column")));
  EXPECT_TRUE(all_copied[1].contains(QStringLiteral("\n& \\text{Step 1:}\\quad R_{1} = ")));
  EXPECT_TRUE(all_copied[1].contains(QStringLiteral("\\colon\\ \\text{Overflow!} \\\\\n")));
  EXPECT_TRUE(all_copied[0].contains(QStringLiteral("% Разложение по первому столбцу")));
  EXPECT_FALSE(all_copied[0].contains(QStringLiteral("\\text{")));
  EXPECT_TRUE(
      all_copied[0].contains(QStringLiteral("\\colon\\ \\lvert\\cdot\\rvert > 3{,}402823\\mathrm{E}+38 \\\\\n")));
  for (const QString& copied : all_copied)
    EXPECT_FALSE(copied.contains(QStringLiteral("infty"))) << copied.toStdString();
}

// The LaTeX rows stand in one left-aligned column, each indented by its level in the outline.
TEST(StepExport, LatexIndentsEachLevel) {
  const QString latex = export_latex(example_document(Operation::determinant, matrix(2, 2, {10, -2.5f, 3, 4}), 2), kRu);
  EXPECT_TRUE(latex.contains(QStringLiteral("\n& A = \\begin{bmatrix} 10 & -2{,}5 \\\\ 3 & 4 \\end{bmatrix} \\\\\n")))
      << latex.toStdString();
  EXPECT_TRUE(latex.contains(QStringLiteral(
      "\n& \\hspace{1.5em} \\det A = 40 + 7{,}5 = 47{,}5 \\quad \\bigl[\\, \\frac{95}{2} \\,\\bigr] \\\\\n")))
      << latex.toStdString();
  EXPECT_TRUE(
      latex.contains(QStringLiteral("\n& \\hspace{3em} \\det M_{11} = 4 \\quad \\bigl[\\, 4 \\,\\bigr] \\\\\n")));
}

TEST(StepExport, HtmlIsWellFormedWithMatrixTables) {
  const ExportDocument doc = example_document(Operation::inverse, matrix(2, 2, {1, 2, 3, 4}), 9);
  const QString html = export_html(doc, kRu);
  QXmlStreamReader xml(html);
  int tables = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QStringLiteral("table")) ++tables;
  }
  // atEnd() is also true after an error, so the loop finishes either way and well-formedness shows
  // here.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GE(tables, 4);
  // The page must not refer to any other resource.
  EXPECT_FALSE(html.contains(QStringLiteral("src=")) || html.contains(QStringLiteral("href=")));
  // The determinant is 1·4 − 2·3 = -2, so the element in row 2, column 1 is -3 / -2 = 1,5.
  EXPECT_TRUE(html.contains(QStringLiteral("<td>1,5</td>")));
}

TEST(StepExport, SaveIsAtomicAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.txt"));
  // An empty optional means success; on failure it holds the reason.
  ASSERT_FALSE(save_export(path, QStringLiteral("первая")).has_value());
  const std::optional<QString> why = save_export(dir.filePath(QStringLiteral("missing/s.txt")), QStringLiteral("x"));
  ASSERT_TRUE(why.has_value());
  EXPECT_FALSE(why->isEmpty());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("первая"));
  // The good file is the sole entry, so neither save left a partial or temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("s.txt")});
}

// --- The window ---

TEST(StepWindowTest, OpensTheDeterminantExpansionAndMarksStaleSteps) {
  QWidget main;
  QByteArray kept;  // where the windows keep their size and place
  const WindowPlace place{[&kept] { return kept; }, [&kept](const QByteArray& geometry) { kept = geometry; }};
  show_steps({Operation::determinant, matrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}), {}, {}}, &main, std::nullopt, place);
  auto* w = main.findChild<StepWindow*>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Ход решения"));
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->windowType(), Qt::Tool);  // kept above the window it belongs to
  ASSERT_TRUE(w->model()->wait_idle(5000));
  const QModelIndex exp = w->model()->index(1, 0);
  EXPECT_TRUE(w->tree()->isExpanded(exp));
  const int rows = w->model()->rowCount(exp);
  ASSERT_EQ(rows, 5);
  EXPECT_EQ(w->model()->index(rows - 1, 0, exp).data().toString(),
            QStringLiteral("det A = 8 + 1 − 3 = 6   ‖   точно: 6 — результат в окне точный"));
  // Closing a line drops its children; opening it again rebuilds them.
  w->tree()->collapse(exp);
  EXPECT_EQ(w->model()->rowCount(exp), 0);
  EXPECT_TRUE(w->model()->hasChildren(exp));
  w->tree()->setCurrentIndex(exp);
  QTest::keyClick(w->tree(), Qt::Key_Right);
  ASSERT_TRUE(w->model()->wait_idle(5000));
  EXPECT_EQ(w->model()->rowCount(exp), 5);
  EXPECT_TRUE(export_text(w->document(), QLocale()).contains(QStringLiteral("8 + 1 − 3 = 6")));

  // Enter opens and closes the current line: here the second term, into its minor.
  const QModelIndex term = w->model()->index(2, 0, exp);
  w->tree()->setCurrentIndex(term);
  QTest::keyClick(w->tree(), Qt::Key_Return);
  ASSERT_TRUE(w->model()->wait_idle(5000));
  ASSERT_EQ(w->model()->rowCount(term), 2);
  // A screen reader reads a line as its text, and a matrix line with its cells.
  const QModelIndex minor = w->model()->index(0, 0, term);
  EXPECT_EQ(minor.data(Qt::AccessibleTextRole).toString(),
            QStringLiteral("Минор M₂₁ (2×2). матрица 2 на 2. строка 1: 0; 1. строка 2: 1; 2"));
  // and is told how deep each line lies.
  EXPECT_EQ(exp.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("уровень 1"));
  EXPECT_EQ(minor.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("уровень 3"));
  QTest::keyClick(w->tree(), Qt::Key_Return);
  EXPECT_EQ(w->model()->rowCount(term), 0);
  // The hidden header gives no column name to read.
  EXPECT_FALSE(w->model()->headerData(0, Qt::Horizontal).isValid());

  mark_steps_stale(&main);
  EXPECT_TRUE(w->stale());
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Ход решения — шаги предыдущего нажатия")));
  show_steps({Operation::sum, matrix(1, 1, {1}), matrix(1, 1, {2}), {}}, &main);
  EXPECT_EQ(main.findChildren<StepWindow*>().size(), 1);
  EXPECT_FALSE(w->stale());
  w->resize(611, 433);
  QTest::keyClick(w->tree(), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  // A new window takes the size the last one had.
  StepWindow again(nullptr, place);
  EXPECT_EQ(again.size(), QSize(611, 433));
}

TEST(StepWindowTest, LargeCasesNeverBlockAndFocusFindsTheElement) {
  std::mt19937 g(5);
  QWidget main;
  const StepMatrix a = random_matrix(g, 181, 181), b = random_matrix(g, 181, 181);
  // show_steps hands the work to a worker and returns: the outline says it is being computed.
  show_steps({Operation::product, a, b, {}}, &main, std::pair{120, 33});
  auto* w = main.findChild<StepWindow*>();
  EXPECT_TRUE(w->model()->index(0, 0).data(StepTreeModel::ComputingRole).toBool());
  ASSERT_TRUE(w->model()->wait_idle(20000));
  const StepLine* line = w->model()->line(w->tree()->currentIndex());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->row, 120);
  EXPECT_EQ(line->col, 33);
  // and its terms are open: 181 of them, the last one's running sum the element's value.
  const QModelIndex element = w->tree()->currentIndex();
  ASSERT_TRUE(w->tree()->isExpanded(element));
  ASSERT_EQ(w->model()->rowCount(element), 181);
  EXPECT_EQ(bits(*w->model()->line(w->model()->index(180, 0, element))->value), bits(*line->value));
  // The inverse opens its divisions at the element's landing place.
  show_steps({Operation::inverse, matrix(2, 2, {4, 7, 2, 6}), {}, {}}, &main, std::pair{1, 0});
  ASSERT_TRUE(w->model()->wait_idle(5000));
  EXPECT_TRUE(w->tree()->currentIndex().data().toString().startsWith(QStringLiteral("A₁₂ / det A = −2 / 10 = −0")))
      << w->tree()->currentIndex().data().toString().toStdString();
  // Operands whose elements do not match their sizes are refused, never read past their end.
  EXPECT_TRUE(
      first_level({Operation::product, matrix(2, 2, {1, 2, 3}), matrix(2, 1, {1, 2}), {}}, kRu, kGo)[0].refusal);
  // A 25 x 25 determinant: the first level at once, the expansion computing; closing drops the work.
  show_steps({Operation::determinant, random_matrix(g, 25, 25), {}, {}}, &main);
  for (int waited = 0; waited < 5000 && w->model()->rowCount() != 2; waited += 10) QTest::qWait(10);
  ASSERT_EQ(w->model()->rowCount(), 2);
  // A screen reader hears that the matrix is read in part.
  EXPECT_TRUE(w->model()
                  ->index(0, 0)
                  .data(Qt::AccessibleTextRole)
                  .toString()
                  .endsWith(QStringLiteral(". показаны 10 строк из 25, показаны 10 столбцов из 25")));
  const QModelIndex exp = w->model()->index(1, 0);
  EXPECT_TRUE(w->model()->index(0, 0, exp).data(StepTreeModel::ComputingRole).toBool());
  w->close();
  EXPECT_EQ(w->model()->rowCount(), 0);
}

// Long lines wrap at the view's width: nothing runs off to the right, a narrower window makes a long
// line taller, and a selected wrapped line has the highlight under all of it with every text line
// drawn in the highlighted-text colour.
TEST(StepWindowTest, LongLinesWrapAtTheViewsWidth) {
  QWidget main;
  show_steps({Operation::determinant, matrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}), {}, {}}, &main);
  auto* w = main.findChild<StepWindow*>();
  ASSERT_TRUE(w->model()->wait_idle(5000));
  QTreeView* tree = w->tree();
  QCoreApplication::processEvents();
  const QModelIndex heading = w->model()->index(1, 0);  // the expansion with its rounding rule
  ASSERT_TRUE(heading.data().toString().contains(QStringLiteral("округляется")));
  const int text_line = QFontMetrics(tree->font()).height();
  const int tall = tree->visualRect(heading).height();
  EXPECT_GE(tall, 2 * text_line);
  for (int r = 0; r < w->model()->rowCount(heading); ++r)
    EXPECT_LE(tree->visualRect(w->model()->index(r, 0, heading)).right(), tree->viewport()->width()) << r;
  EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());

  w->resize(360, w->height());
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_GT(tree->visualRect(heading).height(), tall);

  tree->setCurrentIndex(heading);
  QCoreApplication::processEvents();
  const QImage image = tree->viewport()->grab().toImage();
  const QRect line = tree->visualRect(heading);
  const QPalette palette = tree->palette();
  // Near the colour: the style's focus frame tints the line a little.
  const auto is = [&](QPalette::ColorRole role, QRgb pixel) {
    const auto near = [pixel](QColor c) {
      return std::abs(qRed(pixel) - c.red()) + std::abs(qGreen(pixel) - c.green()) +
                 std::abs(qBlue(pixel) - c.blue()) <=
             24;
    };
    return near(palette.color(QPalette::Active, role)) || near(palette.color(QPalette::Inactive, role));
  };
  int rows_with_text = 0, rows_highlighted = 0;
  for (int y = line.top(); y <= line.bottom(); ++y) {
    bool text = false, highlight = false;
    for (int x = line.left(); x <= std::min(line.right(), image.width() - 1); ++x) {
      text = text || is(QPalette::HighlightedText, image.pixel(x, y));
      highlight = highlight || is(QPalette::Highlight, image.pixel(x, y));
    }
    rows_with_text += text ? 1 : 0;
    rows_highlighted += highlight ? 1 : 0;
  }
  // The highlight under every pixel row but the focus frame's.
  EXPECT_GE(rows_highlighted, line.height() - 2) << rows_highlighted << " of " << line.height();
  // Text in the highlighted-text colour over more than one text line's height.
  EXPECT_GT(rows_with_text, text_line) << rows_with_text << " pixel rows of text in a line " << line.height()
                                       << " high";
}

// A result element asked for is shown with its terms: the element line and its last term both lie in
// the view (or, where they cannot, the element at its top), whether the element is on the first level
// or inside a row group.
TEST(StepWindowTest, TheElementAskedForIsScrolledIntoViewWithItsTerms) {
  std::mt19937 g(7);
  const std::pair<int, std::pair<int, int>> cases[] = {{10, {9, 8}}, {17, {2, 1}}, {17, {16, 15}}};
  for (const auto& [n, focus] : cases) {
    QWidget main;
    show_steps({Operation::product, random_matrix(g, n, n), random_matrix(g, n, n), {}}, &main, focus);
    auto* w = main.findChild<StepWindow*>();
    ASSERT_TRUE(w->model()->wait_idle(5000));
    QCoreApplication::processEvents();
    const QModelIndex element = w->tree()->currentIndex();
    ASSERT_EQ(w->model()->line(element)->row, focus.first);
    ASSERT_EQ(w->model()->line(element)->col, focus.second);
    ASSERT_EQ(w->model()->rowCount(element), n);
    const int height = w->tree()->viewport()->height();
    const QRect line = w->tree()->visualRect(element);
    const QRect last = w->tree()->visualRect(w->model()->index(n - 1, 0, element));
    // Where the element and its terms are taller than the view (their lines wrap), the element stands
    // at the top with as many of its terms as fit.
    const bool fits = last.bottom() - line.top() < height;
    EXPECT_TRUE(fits ? line.top() >= 0 && last.bottom() <= height : line.top() == 0)
        << n << " at " << focus.first << ": the element at " << line.top() << ", its last term ends at "
        << last.bottom() << " of " << height;
  }
}

// One rounding of an exact running sum: the product's single rounding lands on 16777218 exactly, so
// no line leaves the exact value.
TEST(StepExact, ProductRoundingThatStaysExact) {
  const StepLines first =
      first_level({Operation::product, matrix(1, 2, {1, 24929}), matrix(2, 1, {1, 673}), {}}, kRu, kGo);
  const StepLine* c = find(first, QStringLiteral("c₁₁"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->exact, QStringLiteral("точно: 16777218"));
  ASSERT_TRUE(c->value && c->exact_value);
  EXPECT_EQ(*c->value, 16777218.0f);
  const StepLines terms = open(*c);
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_EQ(terms[1].exact, QStringLiteral("точно: слагаемое 16777217, s = 16777218"));
  for (const StepLine& l : terms) EXPECT_FALSE(l.rounding_starts || l.cancels) << l.text.toStdString();
}

// Two products of about 2^30 that cancel: the first running sum already rounds (floats there are 64
// apart), and the exact sum, -1, keeps one of the terms' ten digits; the window shows -4.
// The view keeps a face that has the outline's subscripts and signs; a face without them is
// replaced, at the same size and weight, by one that has them.
TEST(StepFont, AFaceWithoutTheSubscriptsIsReplacedByOneWithThem) {
  QFont dejavu(QStringLiteral("DejaVu Sans"));
  dejavu.setPointSizeF(11.5);
  ASSERT_TRUE(has_outline_characters(dejavu));
  EXPECT_EQ(outline_font(dejavu), dejavu);

  const QStringList families = QFontDatabase::families();
  const auto lacking = std::find_if(families.begin(), families.end(), [](const QString& family) {
    return !QFontDatabase::isPrivateFamily(family) && !has_outline_characters(QFont(family));
  });
  if (lacking == families.end()) GTEST_SKIP() << "every face of this system has the outline's characters";
  QFont plain(*lacking);
  plain.setPointSizeF(13);
  plain.setItalic(true);
  const QFont chosen = outline_font(plain);
  EXPECT_TRUE(has_outline_characters(chosen)) << lacking->toStdString() << " -> " << chosen.family().toStdString();
  EXPECT_NE(QFontInfo(chosen).family(), QFontInfo(plain).family());
  EXPECT_EQ(chosen.pointSizeF(), 13);
  EXPECT_TRUE(chosen.italic());
}

TEST(StepExact, CancellationIsMarkedWhereTheRoundingBegins) {
  const StepLines terms = determinant_expansion(matrix(2, 2, {32767, 32766, 32766, 32765}), QStringLiteral("A"),
                                                QStringLiteral("A"), kRu, kGo, true);
  ASSERT_EQ(terms.size(), 4u);
  EXPECT_TRUE(terms[1].rounding_starts);
  EXPECT_EQ(terms[1].exact, QStringLiteral("точно: слагаемое 1073610755, s = 1073610755, разность: −3 (0,0469 ulp) — "
                                           "здесь начинается округление"));
  EXPECT_FALSE(terms[2].rounding_starts);  // only the first departure is marked
  const StepLine& last = terms.back();
  EXPECT_EQ(*last.value, -4.0f);
  EXPECT_EQ(last.exact_value, quorril::ExactNumber(-1));
  EXPECT_TRUE(last.cancels);
  EXPECT_EQ(last.exact, QStringLiteral("точно: −1, разность: −3 (2,52E+07 ulp) — результат в окне: относительная "
                                       "погрешность 3 — сокращение: у точной суммы "
                                       "1 цифр(ы), у наибольшего слагаемого 10"));
  // Terms that cancel to a small exact sum without rounding are marked as cancelling all the same.
  const StepLines exact = determinant_expansion(matrix(2, 2, {300, 299, 301, 300}), QStringLiteral("A"),
                                                QStringLiteral("A"), kRu, kGo, true);
  EXPECT_TRUE(exact.back().cancels);
  EXPECT_TRUE(exact.back().exact.contains(QStringLiteral("результат в окне точный")));
}

// The inverse's divisions: the reduced fraction beside the float, in every export's own form.
TEST(StepExact, InverseDivisionsAreFractionsInEveryExport) {
  const StepLines first = first_level({Operation::inverse, matrix(2, 2, {3, 1, 2, 7}), {}, {}}, kRu, kGo);
  const StepLine* div = find(first, QStringLiteral("Деление"));
  ASSERT_NE(div, nullptr);
  const StepLines q = open(*div);
  ASSERT_EQ(q.size(), 4u);
  EXPECT_TRUE(q[0].text.contains(QStringLiteral("= 7 / 19 = 0,368421 ")));
  EXPECT_EQ(q[0].exact, QStringLiteral("точно: 7/19, разность: −4,71E−09 (0,158 ulp)"));
  EXPECT_EQ(q[1].exact_value->text(), "-2/19");
  const ExportDocument doc{QStringLiteral("Ход решения"), opened(first, 2)};
  EXPECT_TRUE(export_text(doc, kRu).contains(QStringLiteral("\n      точно: 7/19, разность:")));
  EXPECT_TRUE(
      export_latex(doc, kRu).contains(QStringLiteral("= 0{,}368421\\,[0{,}36842105] \\quad \\bigl[\\, \\frac{7}{19},\\ "
                                                     "\\Delta = -4{,}71\\mathrm{E}-09 \\,\\bigr]")))
      << export_latex(doc, kRu).toStdString();
  EXPECT_TRUE(export_latex(doc, kRu).contains(QStringLiteral("-\\frac{2}{19}")));
  EXPECT_TRUE(export_html(doc, kRu).contains(QStringLiteral("<span class=\"exact\">точно: 7/19, разность:")));
  // The whole inverse, exactly, beside the rounded matrix.
  EXPECT_EQ(first.back().exact, QStringLiteral("точно: (7/19 −1/19; −2/19 3/19)"));
  EXPECT_TRUE(export_latex(doc, kRu).contains(
      QStringLiteral("\\end{bmatrix} \\approx \\begin{bmatrix} \\dfrac{7}{19} & -\\dfrac{1}{19} \\\\ "
                     "-\\dfrac{2}{19} & \\dfrac{3}{19} \\end{bmatrix} \\\\\n")));
}

// An expression's steps against its exact intermediate values: the sums of B stay exact, A · 3B =
// 50331654 is where the rounding begins (floats there are 4 apart), A · B is exact again, and the
// result keeps the rounding.
TEST(StepExact, ExpressionStepsSayWhichAreRounded) {
  const StepLines lines = first_level(
      {Operation::expression, matrix(1, 2, {1, 24929}), matrix(2, 1, {1, 673}), QStringLiteral("A*(B+B+B)-A*B")}, kRu,
      kGo);
  std::vector<const StepLine*> steps;
  for (const StepLine& l : lines)
    if (l.text.startsWith(QStringLiteral("Шаг"))) steps.push_back(&l);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[1]->exact, QStringLiteral("точно: все элементы (2) без округления"));
  EXPECT_TRUE(steps[2]->rounding_starts);
  EXPECT_EQ(steps[2]->exact, QStringLiteral("точно: округлены 1 из 1 элементов, наибольшая относительная погрешность "
                                            "3,97E−08 — здесь начинается округление"));
  EXPECT_EQ(steps[3]->exact, QStringLiteral("точно: все элементы (1) без округления"));
  EXPECT_FALSE(steps[4]->rounding_starts);
  EXPECT_TRUE(lines.back().exact.startsWith(QStringLiteral("точно: округлены 1 из 1")))
      << lines.back().exact.toStdString();
}

// The exact eliminations offered beside the expansion: a swap where the pivot is 0, every row
// operation with the matrix after it, and the same exact values as the library's.
TEST(StepExact, EliminationsEndAtTheExactValues) {
  const StepLines inv = first_level({Operation::inverse, matrix(2, 2, {0, 1, 2, 7}), {}, {}}, kRu, kGo);
  const StepLine* gj = find(inv, QStringLiteral("Другой метод"));
  ASSERT_NE(gj, nullptr);
  const StepLines gl = open(*gj);
  std::vector<QString> texts;
  for (const StepLine& l : gl) texts.push_back(l.text + QStringLiteral("  ") + l.exact);
  const std::vector<QString> expected = {
      QStringLiteral("[A | E]  (0 1 | 1 0; 2 7 | 0 1)"), QStringLiteral("R₁ ↔ R₂  (2 7 | 0 1; 0 1 | 1 0)"),
      QStringLiteral("R₁ ← 1/2 · R₁  (1 7/2 | 0 1/2; 0 1 | 1 0)"),
      QStringLiteral("R₁ ← R₁ − 7/2 · R₂  (1 0 | −7/2 1/2; 0 1 | 1 0)"), QStringLiteral("A⁻¹  (−7/2 1/2; 1 0)")};
  EXPECT_EQ(texts, expected);
  const StepLines det =
      first_level({Operation::determinant, matrix(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}), {}, {}}, kRu, kGo);
  const StepLines rl = open(*find(det, QStringLiteral("Другой метод")));
  EXPECT_EQ(rl.back().text, QStringLiteral("det A = 2 · 3 · 1 = 6"));
  EXPECT_EQ(rl.back().exact_value, quorril::ExactNumber(6));
  // Beyond order 8 the eliminations are not offered.
  StepMatrix big{9, 9, std::vector<float>(81, 1.0f)};
  EXPECT_EQ(find(first_level({Operation::determinant, big, {}, {}}, kRu, kGo), QStringLiteral("Другой метод")),
            nullptr);
}

// A whole number of more than 20 digits is shortened on screen and written whole in the exports.
TEST(StepExact, LongNumbersAreWholeInExportsOnly) {
  std::mt19937 g(5);
  std::uniform_int_distribution<int> d(-32768, 32767);
  StepMatrix m{6, 6, {}};
  for (int k = 0; k < 36; ++k) m.values.push_back(static_cast<float>(d(g)));
  MatrClass lib;
  FlatMatrix f = flat(m);
  quorril::ExactNumber det;
  ASSERT_EQ(lib.exact_det(f, 6, det), Status::ok);
  const std::string digits = det.numerator();
  ASSERT_GT(digits.size(), 21u);
  const StepLine last = determinant_expansion(m, QStringLiteral("A"), QStringLiteral("A"), kRu, kGo, true).back();
  EXPECT_TRUE(last.exact.startsWith(QStringLiteral("точно: ") + QString::fromStdString(digits.substr(0, 1))))
      << last.exact.toStdString();
  EXPECT_TRUE(last.exact.contains(QStringLiteral("(цифр: %1)").arg(digits.size() - (det.sign() < 0 ? 1 : 0))));
  QString whole = QString::fromStdString(digits);
  whole.replace(u'-', QChar(0x2212));
  EXPECT_TRUE(last.exact_full.startsWith(QStringLiteral("точно: ") + whole + QStringLiteral(", ")))
      << last.exact_full.toStdString();
  EXPECT_TRUE(last.exact_latex.contains(QString::fromStdString(digits)));
}

}  // namespace
}  // namespace tolvane::steps

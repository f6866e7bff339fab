// The controls of Form1: place, size, stacking, captions, fonts, colours and the
// names screen readers say.
#include <QColor>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "form1.h"
#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/font.h"
#include "platform/text_box.h"
#include "platform/twips.h"
#include "texts.h"

namespace tolvane {

namespace {

const QString kFontFamily = QStringLiteral("MS Sans Serif");
const QColor kDarkBlue(0, 0, 128);

// The client area, in twips.
constexpr int kFormWidth = 10275;
constexpr int kFormHeight = 6060;

// One control of the layout: its object name, its place and size in twips inside its
// parent, its font (bold, of this size; 0 keeps the window's font) and whether its
// text is dark blue.
struct Placement {
  QWidget* control;
  const char* name;
  int left, top, width, height;
  double points;
  bool dark_blue;
};

void apply(const Placement& p) {
  p.control->setObjectName(QString::fromLatin1(p.name));
  if (p.points > 0) p.control->setFont(platform::make_font(kFontFamily, p.points, true));
  if (p.dark_blue) platform::set_text_color(*p.control, kDarkBlue);
  platform::place(*p.control, p.left, p.top, p.width, p.height);
}

// Stacks the widgets so that the first one is topmost.
void stack(std::initializer_list<QWidget*> topmost_first) {
  for (auto it = std::rbegin(topmost_first); it != std::rend(topmost_first); ++it) (*it)->raise();
}

}  // namespace

void Form1::create_controls() {
  using platform::CaptionFrame;
  using platform::CommandButton;
  using platform::FlexGrid;
  using platform::Frame;
  using platform::Label;
  using platform::OptionButton;
  using platform::Shape;
  using platform::TextBox;

  form_ = std::make_unique<platform::Form>(kFormWidth, kFormHeight);
  QWidget* f = form_.get();
  f->setObjectName(QStringLiteral("Form1"));
  form_->SetCaption(texts::window_caption());

  // Created in this order, which is the order of the window's children.
  TextExpr = new TextBox(f);
  TextM2 = new TextBox(f);
  TextN2 = new TextBox(f);
  TextM = new TextBox(f);
  Text2 = new TextBox(f);
  Text1 = new TextBox(f);
  Command1 = new CommandButton(texts::equals(), f);
  TextN = new TextBox(f);
  Frame1 = new CaptionFrame(texts::operation_frame(), f);
  Option6 = new OptionButton(texts::operation_name(Operation::expression), Frame1);
  Option5 = new OptionButton(texts::operation_name(Operation::inverse), Frame1);
  Option4 = new OptionButton(texts::operation_name(Operation::determinant), Frame1);
  Option2 = new OptionButton(texts::operation_name(Operation::subtraction), Frame1);
  Option1 = new OptionButton(texts::operation_name(Operation::addition), Frame1);
  Option3 = new OptionButton(texts::operation_name(Operation::multiplication), Frame1);
  Grid3 = new FlexGrid(f);
  Grid2 = new FlexGrid(f);
  Grid1 = new FlexGrid(f);
  FrameDet = new Frame(f);
  LabelDet = new Label(FrameDet, Qt::AlignHCenter);
  Label3 = new Label(FrameDet, Qt::AlignRight);
  FrameObrat = new Frame(f);
  Label5 = new Label(FrameObrat, Qt::AlignHCenter, true);
  Label6 = new Label(f);
  Label4 = new Label(f);
  LabelX2 = new Label(f);
  LabelX = new Label(f);
  Shape2 = new Shape(f);
  Label2 = new Label(f, Qt::AlignHCenter);
  Shape1 = new Shape(f);
  Label1 = new Label(f);

  const Placement placements[] = {
      {TextExpr, "TextExpr", 120, 5520, 5535, 495, 12, true},
      {TextM2, "TextM2", 4680, 1680, 615, 375, 9.75, true},
      {TextN2, "TextN2", 3720, 1680, 615, 375, 9.75, true},
      {TextM, "TextM", 1920, 1680, 615, 375, 9.75, true},
      // The cell editors: font, text, place and size are set each time one opens.
      {Text2, "Text2", 3480, 2280, 975, 285, 0, false},
      {Text1, "Text1", 1560, 2280, 975, 285, 0, false},
      {Command1, "Command1", 5760, 3480, 495, 495, 13.5, false},
      {TextN, "TextN", 960, 1680, 615, 375, 9.75, true},
      {Frame1, "Frame1", 480, 120, 8895, 1095, 9.75, false},
      {Option6, "Option6", 6960, 360, 1695, 375, 9.75, true},
      // As high as the other options, grown evenly about the middle of a 195-twip box at 720: its
      // caption's descenders and its circle are whole at every scale, and at scale 1 the caption is
      // drawn at the same pixels as in the lower box (the circle, 14 px high, was cut to 13 there).
      {Option5, "Option5", 4200, 630, 2535, 375, 9.75, true},
      {Option4, "Option4", 4200, 240, 2535, 375, 9.75, true},
      {Option2, "Option2", 360, 600, 1695, 375, 9.75, true},
      {Option1, "Option1", 360, 240, 1695, 375, 9.75, true},
      {Option3, "Option3", 2280, 360, 1815, 375, 9.75, true},
      {Grid3, "Grid3", 6480, 2400, 3615, 3495, 0, false},
      {Grid2, "Grid2", 3000, 2400, 2535, 2775, 0, false},
      {Grid1, "Grid1", 240, 2400, 2535, 2775, 0, false},
      {FrameDet, "FrameDet", 6840, 3480, 2535, 1455, 0, false},
      {LabelDet, "LabelDet", 0, 720, 2535, 255, 9.75, true},
      {Label3, "Label3", 480, 240, 1695, 375, 9.75, false},
      {FrameObrat, "FrameObrat", 6840, 3480, 2535, 1455, 0, false},
      {Label5, "Label5", 120, 360, 2295, 495, 9.75, false},
      {Label6, "Label6", 3240, 1680, 255, 375, 13.5, false},
      {Label4, "Label4", 480, 1680, 255, 375, 13.5, false},
      {LabelX2, "LabelX2", 4440, 1800, 135, 255, 9.75, false},
      {LabelX, "LabelX", 1680, 1800, 135, 255, 9.75, false},
      {Shape2, "Shape2", 6360, 2280, 3855, 3735, 0, false},
      {Label2, "Label2", 2760, 3480, 255, 375, 18, false},
      {Shape1, "Shape1", 120, 2280, 5535, 3015, 0, false},
      {Label1, "Label1", 1560, 1320, 2655, 255, 9.75, false},
  };
  for (const Placement& p : placements) apply(p);

  // Captions that may narrow their font to fit go in once the label has its font and size.
  const std::pair<Label*, QString> captions[] = {
      {Label3, texts::determinant_caption()}, {Label5, texts::no_inverse()},  {Label6, texts::matrix_b_caption()},
      {Label4, texts::matrix_a_caption()},    {LabelX2, texts::size_times()}, {LabelX, texts::size_times()},
      {Label1, texts::sizes_caption()},
  };
  for (const auto& [label, caption] : captions) label->SetCaption(caption);
  Command1->fit_caption();
  for (OptionButton* option : {Option1, Option2, Option3, Option4, Option5, Option6}) option->fit_caption();

  TextExpr->setMaxLength(30);
  TextExpr->SetText(QStringLiteral("A+B*A-B"));
  TextN2->SetEnabled(false);
  Text2->hide();
  Text1->hide();
  Option1->SetValue(true);
  Grid3->hide();
  FrameDet->hide();
  FrameObrat->hide();

  stack({Option6, Option5, Option4, Option2, Option1, Option3});
  stack({LabelDet, Label3});
  stack({TextExpr, TextM2,   TextN2,     TextM,  Text2,  Text1,   Command1, TextN,  Frame1, Grid3,  Grid2,
         Grid1,    FrameDet, FrameObrat, Label6, Label4, LabelX2, LabelX,   Shape2, Label2, Shape1, Label1});

  // An open editor keeps covering the cell it edits: its grid does not scroll under it.
  Grid1->hold_still_while_shown(*Text1);
  Grid2->hold_still_while_shown(*Text2);

  // Tab goes through the operations, the size fields of A and B, the grids (with
  // their editors) and the expression to "=".
  QWidget* order[] = {Option1, Option2, Option3, Option4, Option5, Option6,  TextN,    TextM, TextN2,
                      TextM2,  Grid1,   Text1,   Grid2,   Text2,   TextExpr, Command1, Grid3};
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Labels and option buttons are left alone: their text already is their name.
void Form1::name_controls() {
  platform::install_accessible_roles();
  const std::pair<QWidget*, QString> names[] = {
      {TextN, texts::rows_of_a()},     {TextM, texts::columns_of_a()},  {TextN2, texts::rows_of_b()},
      {TextM2, texts::columns_of_b()}, {TextExpr, texts::expression()}, {Text1, texts::element_of_a()},
      {Text2, texts::element_of_b()},  {Grid1, texts::grid_a()},        {Grid2, texts::grid_b()},
      {Grid3, texts::result_grid()},   {Command1, texts::compute()},
  };
  for (const auto& [control, name] : names) control->setAccessibleName(name);
  const std::pair<platform::FlexGrid*, QString> cells[] = {
      {Grid1, texts::matrix_a_cells()},
      {Grid2, texts::matrix_b_cells()},
      {Grid3, texts::result_cells()},
  };
  for (const auto& [grid, matrix] : cells) {
    platform::select_cells_as_clicks(*grid);
    platform::name_grid_cells(*grid, [matrix = matrix](int row, int col, const QString& text) {
      return texts::cell_name(matrix, row, col, text);
    });
  }
  // The determinant's value is read together with its caption "Определитель".
  Label3->setBuddy(LabelDet);
  platform::describe_edited_cell(*Text1, *Grid1, texts::edited_cell);
  platform::describe_edited_cell(*Text2, *Grid2, texts::edited_cell);
}

}  // namespace tolvane

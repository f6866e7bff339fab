// The controls of Form1: place, size, stacking, captions, fonts and colours.
#include <QColor>
#include <QWidget>
#include <initializer_list>

#include "form1.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/font.h"
#include "platform/text_box.h"
#include "platform/twips.h"

namespace tolvane {

namespace {

using platform::place;

const QString kFontFamily = QStringLiteral("MS Sans Serif");
const QColor kDarkBlue(0, 0, 128);

// The client area, in twips.
constexpr int kFormWidth = 10275;
constexpr int kFormHeight = 6060;

// Gives a control its object name, font (bold) and, when asked, the dark blue text.
template <typename Control>
Control* named(Control* control, const char* name, double points = 0, bool dark_blue = false) {
  control->setObjectName(QString::fromLatin1(name));
  if (points > 0) control->setFont(platform::make_font(kFontFamily, points, true));
  if (dark_blue) platform::set_text_color(*control, kDarkBlue);
  return control;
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
  form_->SetCaption(QStringLiteral("Операции  с матрицами"));

  TextExpr = named(new TextBox(f), "TextExpr", 12, true);
  place(*TextExpr, 120, 5520, 5535, 495);
  TextExpr->setMaxLength(30);
  TextExpr->SetText(QStringLiteral("A+B*A-B"));

  TextM2 = named(new TextBox(f), "TextM2", 9.75, true);
  place(*TextM2, 4680, 1680, 615, 375);
  TextN2 = named(new TextBox(f), "TextN2", 9.75, true);
  place(*TextN2, 3720, 1680, 615, 375);
  TextN2->SetEnabled(false);
  TextM = named(new TextBox(f), "TextM", 9.75, true);
  place(*TextM, 1920, 1680, 615, 375);

  // The cell editors: font, text, place and size are set each time one opens.
  Text2 = named(new TextBox(f), "Text2");
  place(*Text2, 3480, 2280, 975, 285);
  Text2->hide();
  Text1 = named(new TextBox(f), "Text1");
  place(*Text1, 1560, 2280, 975, 285);
  Text1->hide();

  Command1 = named(new CommandButton(QStringLiteral("="), f), "Command1", 13.5);
  place(*Command1, 5760, 3480, 495, 495);
  Command1->FitCaption();

  TextN = named(new TextBox(f), "TextN", 9.75, true);
  place(*TextN, 960, 1680, 615, 375);

  Frame1 = named(new CaptionFrame(QStringLiteral("Операция"), f), "Frame1", 9.75);
  place(*Frame1, 480, 120, 8895, 1095);
  Option6 = named(new OptionButton(QStringLiteral("Выражение"), Frame1), "Option6", 9.75, true);
  place(*Option6, 6960, 360, 1695, 375);
  Option5 = named(new OptionButton(QStringLiteral("Обратная матрица"), Frame1), "Option5", 9.75, true);
  // As high as the other options, grown evenly about the middle of a 195-twip box at 720: its
  // caption's descenders and its circle are whole at every scale, and at scale 1 the caption is
  // drawn at the same pixels as in the lower box (the circle, 14 px high, was cut to 13 there).
  place(*Option5, 4200, 630, 2535, 375);
  Option4 = named(new OptionButton(QStringLiteral("Определитель"), Frame1), "Option4", 9.75, true);
  place(*Option4, 4200, 240, 2535, 375);
  Option2 = named(new OptionButton(QStringLiteral("Вычитание"), Frame1), "Option2", 9.75, true);
  place(*Option2, 360, 600, 1695, 375);
  Option1 = named(new OptionButton(QStringLiteral("Сложение"), Frame1), "Option1", 9.75, true);
  place(*Option1, 360, 240, 1695, 375);
  Option1->SetValue(true);
  Option3 = named(new OptionButton(QStringLiteral("Умножение"), Frame1), "Option3", 9.75, true);
  place(*Option3, 2280, 360, 1815, 375);
  stack({Option6, Option5, Option4, Option2, Option1, Option3});
  for (OptionButton* option : {Option1, Option2, Option3, Option4, Option5, Option6}) option->FitCaption();

  Grid3 = named(new FlexGrid(f), "Grid3");
  place(*Grid3, 6480, 2400, 3615, 3495);
  Grid3->hide();
  Grid2 = named(new FlexGrid(f), "Grid2");
  place(*Grid2, 3000, 2400, 2535, 2775);
  Grid1 = named(new FlexGrid(f), "Grid1");
  place(*Grid1, 240, 2400, 2535, 2775);

  FrameDet = named(new Frame(f), "FrameDet");
  place(*FrameDet, 6840, 3480, 2535, 1455);
  FrameDet->hide();
  LabelDet = named(new Label(FrameDet, Qt::AlignHCenter), "LabelDet", 9.75, true);
  place(*LabelDet, 0, 720, 2535, 255);
  Label3 = named(new Label(FrameDet, Qt::AlignRight), "Label3", 9.75);
  place(*Label3, 480, 240, 1695, 375);
  Label3->SetCaption(QStringLiteral("Определитель"));
  stack({LabelDet, Label3});

  FrameObrat = named(new Frame(f), "FrameObrat");
  place(*FrameObrat, 6840, 3480, 2535, 1455);
  FrameObrat->hide();
  Label5 = named(new Label(FrameObrat, Qt::AlignHCenter, true), "Label5", 9.75);
  place(*Label5, 120, 360, 2295, 495);
  Label5->SetCaption(QStringLiteral("Обратная матрица не существует"));

  Label6 = named(new Label(f), "Label6", 13.5);
  place(*Label6, 3240, 1680, 255, 375);
  Label6->SetCaption(QStringLiteral("B:"));
  Label4 = named(new Label(f), "Label4", 13.5);
  place(*Label4, 480, 1680, 255, 375);
  Label4->SetCaption(QStringLiteral("A:"));
  LabelX2 = named(new Label(f), "LabelX2", 9.75);
  place(*LabelX2, 4440, 1800, 135, 255);
  LabelX2->SetCaption(QStringLiteral("X"));
  LabelX = named(new Label(f), "LabelX", 9.75);
  place(*LabelX, 1680, 1800, 135, 255);
  LabelX->SetCaption(QStringLiteral("X"));

  Shape2 = named(new Shape(f), "Shape2");
  place(*Shape2, 6360, 2280, 3855, 3735);
  Label2 = named(new Label(f, Qt::AlignHCenter), "Label2", 18);
  place(*Label2, 2760, 3480, 255, 375);
  Shape1 = named(new Shape(f), "Shape1");
  place(*Shape1, 120, 2280, 5535, 3015);
  Label1 = named(new Label(f), "Label1", 9.75);
  place(*Label1, 1560, 1320, 2655, 255);
  Label1->SetCaption(QStringLiteral("Размерность матриц"));

  stack({TextExpr, TextM2, TextN2, TextM, Text2, Text1, Command1, TextN, Frame1, Grid3, Grid2, Grid1, FrameDet,
         FrameObrat, Label6, Label4, LabelX2, LabelX, Shape2, Label2, Shape1, Label1});

  // An open editor keeps covering the cell it edits: its grid does not scroll under it.
  Grid1->hold_still_while_shown(*Text1);
  Grid2->hold_still_while_shown(*Text2);

  // Tab goes through the operations, the size fields of A and B, the grids (with
  // their editors) and the expression to "=".
  QWidget* order[] = {Option1, Option2, Option3, Option4, Option5, Option6, TextN, TextM, TextN2, TextM2,
                      Grid1,   Text1,   Grid2,   Text2,   TextExpr, Command1, Grid3};
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace tolvane

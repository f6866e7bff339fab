// The window as it opens: places, sizes, stacking, captions, fonts, colours, visibility, enabling.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

constexpr int kTwipsPerPixel = 15;

struct Placement {
  const char* name;
  const char* parent;            // object name of the enclosing control
  int left, top, width, height;  // twips
};

// Topmost first: the stacking order of the window's own children.
const Placement kWindowChildren[] = {
    {"TextExpr", "Form1", 120, 5520, 5535, 495},   {"TextM2", "Form1", 4680, 1680, 615, 375},
    {"TextN2", "Form1", 3720, 1680, 615, 375},     {"TextM", "Form1", 1920, 1680, 615, 375},
    {"Text2", "Form1", 3480, 2280, 975, 285},      {"Text1", "Form1", 1560, 2280, 975, 285},
    {"Command1", "Form1", 5760, 3480, 495, 495},   {"TextN", "Form1", 960, 1680, 615, 375},
    {"Frame1", "Form1", 480, 120, 8895, 1095},     {"Grid3", "Form1", 6480, 2400, 3615, 3495},
    {"Grid2", "Form1", 3000, 2400, 2535, 2775},    {"Grid1", "Form1", 240, 2400, 2535, 2775},
    {"FrameDet", "Form1", 6840, 3480, 2535, 1455}, {"FrameObrat", "Form1", 6840, 3480, 2535, 1455},
    {"Label6", "Form1", 3240, 1680, 255, 375},     {"Label4", "Form1", 480, 1680, 255, 375},
    {"LabelX2", "Form1", 4440, 1800, 135, 255},    {"LabelX", "Form1", 1680, 1800, 135, 255},
    {"Shape2", "Form1", 6360, 2280, 3855, 3735},   {"Label2", "Form1", 2760, 3480, 255, 375},
    {"Shape1", "Form1", 120, 2280, 5535, 3015},    {"Label1", "Form1", 1560, 1320, 2655, 255},
};

// "Обратная матрица" is as high as the other options, grown evenly about the middle of a
// 195-twip box at 720, so that its caption and circle are whole at every scale.
const Placement kInnerControls[] = {
    {"Option6", "Frame1", 6960, 360, 1695, 375},   {"Option5", "Frame1", 4200, 630, 2535, 375},
    {"Option4", "Frame1", 4200, 240, 2535, 375},   {"Option2", "Frame1", 360, 600, 1695, 375},
    {"Option1", "Frame1", 360, 240, 1695, 375},    {"Option3", "Frame1", 2280, 360, 1815, 375},
    {"LabelDet", "FrameDet", 0, 720, 2535, 255},   {"Label3", "FrameDet", 480, 240, 1695, 375},
    {"Label5", "FrameObrat", 120, 360, 2295, 495},
};

QRect pixels(const Placement& p) {
  return QRect(p.left / kTwipsPerPixel, p.top / kTwipsPerPixel, p.width / kTwipsPerPixel, p.height / kTwipsPerPixel);
}

using LayoutTest = WindowFixture;

TEST_F(LayoutTest, WindowHasItsCaptionAndAFixedClientArea) {
  EXPECT_EQ(window()->windowTitle(), QStringLiteral("Операции  с матрицами"));
  EXPECT_EQ(window()->size(), QSize(685, 404));
  EXPECT_EQ(window()->minimumSize(), QSize(685, 404));
  EXPECT_EQ(window()->maximumSize(), QSize(685, 404));
  EXPECT_FALSE(window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window()->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
}

// The control that has the focus as the window opens is drawn with the focus mark that a
// Tab would give it.
TEST_F(LayoutTest, TheFirstFocusIsMarkedAsAfterATab) {
  QWidget* first = focused();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName(), QStringLiteral("Option1"));
  QStyleOption option;
  option.initFrom(first);
  EXPECT_TRUE(option.state.testFlag(QStyle::State_HasFocus));
  EXPECT_TRUE(option.state.testFlag(QStyle::State_KeyboardFocusChange));
}

TEST_F(LayoutTest, EveryControlSitsAtItsPlaceInItsParent) {
  auto check = [&](const Placement& p) {
    SCOPED_TRACE(p.name);
    QWidget* w = control(p.name);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.parent));
    EXPECT_EQ(w->geometry(), pixels(p));
  };
  for (const Placement& p : kWindowChildren) check(p);
  for (const Placement& p : kInnerControls) check(p);
}

// Where two controls of the window overlap, the one listed first lies on top.
TEST_F(LayoutTest, OverlappingControlsStackInTheirOrder) {
  const QObjectList& order = window()->children();  // bottom first, as Qt keeps it
  auto indexOf = [&](const char* name) { return order.indexOf(control(name)); };
  int overlaps = 0;
  const int n = static_cast<int>(std::size(kWindowChildren));
  for (int upper = 0; upper < n; ++upper) {
    for (int lower = upper + 1; lower < n; ++lower) {
      const Placement& a = kWindowChildren[upper];
      const Placement& b = kWindowChildren[lower];
      if (!pixels(a).intersects(pixels(b))) continue;
      ++overlaps;
      EXPECT_GT(indexOf(a.name), indexOf(b.name)) << a.name << " must lie above " << b.name;
    }
  }
  EXPECT_GT(overlaps, 5);  // the editors over the grids, Grid3 over the panels, the shapes
}

TEST_F(LayoutTest, ControlsShowTheirCaptions) {
  const std::pair<const char*, const char*> captions[] = {
      {"TextExpr", "A+B*A-B"},
      {"TextM2", "2"},
      {"TextN2", "2"},
      {"TextM", "2"},
      {"TextN", "2"},
      {"Command1", "="},
      {"Frame1", "Операция"},
      {"Option1", "Сложение"},
      {"Option2", "Вычитание"},
      {"Option3", "Умножение"},
      {"Option4", "Определитель"},
      {"Option5", "Обратная матрица"},
      {"Option6", "Выражение"},
      {"Label3", "Определитель"},
      {"Label5", "Обратная матрица не существует"},
      {"Label6", "B:"},
      {"Label4", "A:"},
      {"LabelX2", "X"},
      {"LabelX", "X"},
      {"Label2", "+"},
      {"Label1", "Размерность матриц"},
  };
  for (const auto& [name, caption] : captions) {
    SCOPED_TRACE(name);
    QWidget* w = control(name);
    ASSERT_NE(w, nullptr);
    QString shown;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w)) shown = group->title();
    else if (auto* text = qobject_cast<QLabel*>(w)) shown = text->text();
    else ADD_FAILURE() << "unexpected kind of control";
    EXPECT_EQ(shown, QString::fromUtf8(caption));
  }
  EXPECT_EQ(box("TextExpr")->maxLength(), 30);
  for (int k = 1; k <= 6; ++k) {
    auto* option = qobject_cast<QRadioButton*>(control(QStringLiteral("Option%1").arg(k)));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->isChecked(), k == 1) << "Option" << k;
  }
}

TEST_F(LayoutTest, FontsAndColoursAreThoseOfTheirControls) {
  struct Look {
    const char* name;
    double points;
    bool darkBlue;
  };
  const Look looks[] = {
      {"TextExpr", 12, true},  {"TextM2", 9.75, true},    {"TextN2", 9.75, true},   {"TextM", 9.75, true},
      {"TextN", 9.75, true},   {"Command1", 13.5, false}, {"Frame1", 9.75, false},  {"Option1", 9.75, true},
      {"Option2", 9.75, true}, {"Option3", 9.75, true},   {"Option4", 9.75, true},  {"Option5", 9.75, true},
      {"Option6", 9.75, true}, {"LabelDet", 9.75, true},  {"Label3", 9.75, false},  {"Label5", 9.75, false},
      {"Label6", 13.5, false}, {"Label4", 13.5, false},   {"LabelX2", 9.75, false}, {"LabelX", 9.75, false},
      {"Label2", 18, false},   {"Label1", 9.75, false},
  };
  const QColor darkBlue(0, 0, 128);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    QWidget* w = control(look.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(w->font().bold());
    EXPECT_DOUBLE_EQ(w->font().pointSizeF(), look.points);
    // Whatever family the font resolves to must draw Cyrillic.
    EXPECT_TRUE(QFontMetrics(w->font()).inFont(QChar(0x0416)));
    const QColor text = w->palette().color(QPalette::Active, w->foregroundRole());
    if (look.darkBlue) {
      EXPECT_EQ(text, darkBlue);
    } else {
      EXPECT_NE(text, darkBlue);
    }
  }
}

// The "X" between the size fields is drawn in the font the layout names: the ink of the
// drawn label is as high as a capital X of that font.
TEST_F(LayoutTest, TheSizeTimesSignIsDrawnInItsFont) {
  for (const char* name : {"LabelX", "LabelX2"}) {
    SCOPED_TRACE(name);
    QWidget* label = control(name);
    ASSERT_NE(label, nullptr);
    const QImage image = label->grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 96) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    ASSERT_GE(bottom, top) << "nothing drawn";
    const int expected = QFontMetrics(label->font()).tightBoundingRect(QStringLiteral("X")).height();
    EXPECT_NEAR((bottom - top + 1) / label->devicePixelRatioF(), expected, 1);
  }
}

TEST_F(LayoutTest, LabelsAlignAndWrapTheirText) {
  EXPECT_TRUE(label("LabelDet")->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(label("Label3")->alignment() & Qt::AlignRight);
  EXPECT_TRUE(label("Label5")->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(label("Label5")->wordWrap());
  EXPECT_TRUE(label("Label2")->alignment() & Qt::AlignHCenter);
  // The two lines of the no-inverse text fit into its label.
  QLabel* wrapped = label("Label5");
  EXPECT_LE(wrapped->heightForWidth(wrapped->width()), wrapped->height());
}

TEST_F(LayoutTest, ControlsAreShownAndEnabledAsTheWindowOpens) {
  const char* hidden[] = {"Text2", "Text1", "Grid3", "FrameDet", "FrameObrat", "TextExpr"};
  const char* disabled[] = {"TextN2", "TextM2"};
  auto isListed = [](const char* name, auto& names) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return std::strcmp(n, name) == 0; });
  };
  for (const Placement& p : kWindowChildren) {
    SCOPED_TRACE(p.name);
    QWidget* w = control(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isVisible(), !isListed(p.name, hidden));
    EXPECT_EQ(w->isEnabled(), !isListed(p.name, disabled));
  }
  // The panels' labels are shown inside their hidden panels.
  for (const Placement& p : kInnerControls) {
    SCOPED_TRACE(p.name);
    QWidget* w = control(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisibleTo(w->parentWidget()));
  }
}

TEST_F(LayoutTest, GridsOpenAsTwoByTwoZerosWithNumberedHeaders) {
  const Table expected = {{"", "1", "2"}, {"1", "0", "0"}, {"2", "0", "0"}};
  for (const char* name : {"Grid1", "Grid2"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cells(name), expected);
    QTableWidget* g = grid(name);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->horizontalHeader()->isHidden());
    EXPECT_TRUE(g->verticalHeader()->isHidden());
    EXPECT_EQ(g->columnWidth(0), 20);                 // 300 twips
    EXPECT_NEAR(g->columnWidth(1), 500 / 15.0, 1.0);  // 500 twips
    EXPECT_EQ(g->rowHeight(0), 20);
    EXPECT_EQ(g->rowHeight(2), 20);
  }
  EXPECT_TRUE(grid("Grid3")->horizontalHeader()->isHidden());
  EXPECT_TRUE(grid("Grid3")->verticalHeader()->isHidden());
}

// The bold substitute font is wider than the original one: a caption must still fit its box.
TEST_F(LayoutTest, CaptionsFitTheirBoxes) {
  const char* options[] = {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"};
  for (const char* name : options) {
    SCOPED_TRACE(name);
    QWidget* w = control(name);
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->sizeHint().width(), w->width());  // indicator, spacing and caption
  }
  const char* labels[] = {"Label1", "Label2", "Label3", "Label4", "Label6", "LabelX", "LabelX2"};
  for (const char* name : labels) {
    SCOPED_TRACE(name);
    QLabel* w = label(name);
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->fontMetrics().horizontalAdvance(w->text()), w->contentsRect().width());
  }
  auto* equals = qobject_cast<QPushButton*>(control("Command1"));
  ASSERT_NE(equals, nullptr);
  EXPECT_LE(equals->fontMetrics().horizontalAdvance(equals->text()), equals->width());
}

// Nothing of a caption is cut off at the bottom or top: its lines (descenders included) fit the
// height of its box. Run at the scale factors 1, 1.5 and 2, where fonts round differently.
TEST_F(LayoutTest, CaptionsAndIndicatorsFitTheirBoxesInHeight) {
  for (const char* name : {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"}) {
    SCOPED_TRACE(name);
    QWidget* w = control(name);
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->fontMetrics().height(), w->height());
    EXPECT_LE(w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, w), w->height());
  }
  // A label draws from the top of its box: the ink of its caption must end inside it.
  for (const char* name : {"Label1", "Label3", "Label4", "Label6", "LabelX", "LabelX2", "Label2"}) {
    SCOPED_TRACE(name);
    QLabel* w = label(name);
    ASSERT_NE(w, nullptr);
    const QFontMetrics metrics = w->fontMetrics();
    const QString caption = w->text().isEmpty() ? QStringLiteral("+-x") : w->text();
    EXPECT_LE(metrics.ascent() + metrics.tightBoundingRect(caption).bottom(), w->contentsRect().height());
  }
  QLabel* det = label("LabelDet");  // digits, sign, separator and exponent
  EXPECT_LE(
      det->fontMetrics().ascent() + det->fontMetrics().tightBoundingRect(QStringLiteral("-1,234568E+10")).bottom(),
      det->contentsRect().height());
  QLabel* wrapped = label("Label5");
  EXPECT_LE(wrapped->heightForWidth(wrapped->contentsRect().width()), wrapped->height());
  for (const char* name : {"TextN", "TextM", "TextN2", "TextM2", "TextExpr"}) {
    SCOPED_TRACE(name);
    QLineEdit* w = box(name);
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->fontMetrics().height(), w->contentsRect().height());
  }
  QWidget* equals = control("Command1");
  EXPECT_LE(equals->fontMetrics().height(), equals->height());
}

}  // namespace
}  // namespace tolvane::testing

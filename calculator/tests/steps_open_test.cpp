// The window opens the step view of its last press: by F9 (also while a cell editor is open), by a
// double click on a result cell at that element, after refused presses; an open view learns of
// every change of the inputs and shows the next press's steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "steps/step_export.h"
#include "steps/step_font.h"
#include "steps/step_window.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

class StepsOpenTest : public WindowFixture {
 protected:
  void TearDown() override {
    if (view() != nullptr) view()->close();
    WindowFixture::TearDown();
  }

  steps::StepWindow* view() const { return window()->findChild<steps::StepWindow*>(); }
  bool open() const { return view() != nullptr && view()->isVisible(); }
  // The view's outline as text, once its work is done.
  QString steps() const {
    EXPECT_TRUE(view()->model()->wait_idle(5000));
    return steps::export_text(view()->document(), QLocale());
  }
  // The main window back in front, as a user's click on it does.
  void backToWindow() {
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  }
  void determinantExample() {
    chooseMode(4);
    setSize("TextN", "3");
    fillMatrix("Grid1", {{"2", "0", "1"}, {"1", "3", "2"}, {"1", "1", "2"}});
    pressEquals();
  }
};

TEST_F(StepsOpenTest, ADoubleClickOnTheDeterminantOpensItsSteps) {
  determinantExample();
  QTest::mouseDClick(label("LabelDet"), Qt::LeftButton);
  ASSERT_TRUE(open());
  EXPECT_TRUE(steps().contains(QStringLiteral("det A = 8 + 1 − 3 = 6")));
  EXPECT_FALSE(view()->stale());
}

TEST_F(StepsOpenTest, NothingOpensBeforeThePress) {
  press(Qt::Key_F9);
  form().open_steps(std::pair{0, 0});
  EXPECT_FALSE(open());
}

TEST_F(StepsOpenTest, F9OpensTheDeterminantsExpansionAlsoFromAnOpenCellEditor) {
  determinantExample();
  press(Qt::Key_F9);
  ASSERT_TRUE(open());
  EXPECT_EQ(view()->windowTitle(), QStringLiteral("Ход решения"));
  // The window's own face where it has the subscripts (else one that has them), at the desktop's size.
  QFont window_face = label("LabelDet")->font();
  window_face.setBold(false);
  window_face.setPointSizeF(QApplication::font().pointSizeF());
  EXPECT_TRUE(steps::has_outline_characters(view()->font())) << view()->font().family().toStdString();
  if (steps::has_outline_characters(window_face)) {
    EXPECT_EQ(view()->font().family(), QStringLiteral("MS Sans Serif"));
  }
  EXPECT_FALSE(view()->font().bold());
  EXPECT_EQ(view()->font().pointSizeF(), QApplication::font().pointSizeF());
  const QString text = steps();
  // The first lines: the matrix and its expansion, whose sum is the one the panel shows.
  EXPECT_TRUE(text.contains(QStringLiteral("det A = 8 + 1 − 3 = 6"))) << text.toStdString();
  EXPECT_EQ(label("LabelDet")->text(), QStringLiteral("6"));
  view()->close();

  // The key leaves an open editor as it is; what it commits afterwards makes the steps old.
  backToWindow();
  clickCell("Grid1", 1, 1);
  typeText("5");
  ASSERT_TRUE(control("Text1")->isVisible());
  press(Qt::Key_F9);
  ASSERT_TRUE(open());
  EXPECT_FALSE(view()->stale());
  EXPECT_TRUE(steps().contains(QStringLiteral("8 + 1 − 3 = 6")));
  backToWindow();
  EXPECT_EQ(box("Text1")->text(), QStringLiteral("5"));
  press(Qt::Key_Return);
  EXPECT_EQ(matrix("Grid1")[0][0], QStringLiteral("5"));
  EXPECT_TRUE(view()->stale());
  // Opened again before the next press, the steps still say they are old.
  press(Qt::Key_F9);
  EXPECT_TRUE(view()->stale());
  backToWindow();
  pressEquals();
  EXPECT_FALSE(view()->stale());
  EXPECT_TRUE(steps().contains(QStringLiteral("det A = 20 + 1 − 3 = 18"))) << steps().toStdString();
}

TEST_F(StepsOpenTest, ADoubleClickOnAProductCellOpensThatElementsSum) {
  chooseMode(3);
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  fillMatrix("Grid2", {{"5", "6"}, {"7", "8"}});
  pressEquals();
  QTableWidget* result = grid("Grid3");
  const QPoint at = result->visualRect(result->model()->index(2, 1)).center();
  QTest::mouseDClick(result->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(open());
  ASSERT_TRUE(view()->model()->wait_idle(5000));
  const steps::StepLine* line = view()->model()->line(view()->tree()->currentIndex());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->row, 1);
  EXPECT_EQ(line->col, 0);
  ASSERT_TRUE(line->value.has_value());
  EXPECT_EQ(*line->value, 43.0f);  // 3·5 + 4·7, as the grid shows
  EXPECT_EQ(matrix("Grid3")[1][0], QStringLiteral("43"));
  // The header cells hold no element.
  view()->close();
  backToWindow();
  QTest::mouseDClick(result->viewport(), Qt::LeftButton, Qt::NoModifier,
                     result->visualRect(result->model()->index(0, 1)).center());
  EXPECT_FALSE(open());

  // A refused press leaves the grid as it was: its cells still open the steps of the press that
  // filled it, marked as those of an earlier press, while F9 opens the refusal's.
  chooseMode(6);
  enterText("TextExpr", "A+");
  expectMessage([this] { pressEquals(); }, QStringLiteral("Ошибка в выражении!"));
  QTest::mouseDClick(result->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(open());
  ASSERT_TRUE(view()->model()->wait_idle(5000));
  line = view()->model()->line(view()->tree()->currentIndex());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->row, 1);
  EXPECT_EQ(line->col, 0);
  EXPECT_TRUE(view()->stale());
  backToWindow();
  press(Qt::Key_F9);
  EXPECT_FALSE(view()->stale());
  EXPECT_TRUE(steps().contains(QStringLiteral("Выражение: A+"))) << steps().toStdString();
}

// Every way the inputs change after the press marks an open view's steps as old.
TEST_F(StepsOpenTest, EveryChangeOfTheInputsMarksTheStepsOld) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a cell edited", [this] { editCell("Grid1", 1, 2, "7"); }},
      {"a cell of B edited", [this] { editCell("Grid2", 2, 2, "7"); }},
      {"a block pasted",
       [this] {
         QApplication::clipboard()->setText("9\t9");
         clickCell("Grid1", 1, 1);
         press(Qt::Key_V, Qt::ControlModifier);
       }},
      {"a size", [this] { setSize("TextN", "3"); }},
      {"the operation", [this] { chooseMode(2); }},
      {"the expression",
       [this] {
         chooseMode(6);
         enterText("TextExpr", "A");
         pressEquals();
         press(Qt::Key_F9);
         backToWindow();
         ASSERT_FALSE(view()->stale());
         enterText("TextExpr", "A+A");
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    pressEquals();
    press(Qt::Key_F9);
    ASSERT_TRUE(open());
    backToWindow();
    ASSERT_FALSE(view()->stale());
    change();
    EXPECT_TRUE(view()->stale());
    EXPECT_TRUE(view()->windowTitle().startsWith(QStringLiteral("Ход решения — шаги предыдущего нажатия")));
    view()->close();
    backToWindow();
  }
  // A size typed again as it was changes nothing.
  pressEquals();
  press(Qt::Key_F9);
  backToWindow();
  setSize("TextN", QString::number(state().na));
  EXPECT_FALSE(view()->stale());
}

// A refused press has steps too: they show where it failed.
TEST_F(StepsOpenTest, RefusedPressesOpenTheirSteps) {
  struct Case {
    const char* what;
    int mode;
    QString expression;
    Table a;
    QString message;
    QString step;
  };
  const Case cases[] = {
      {"overflow",
       6,
       "A*A*A*A*A*A*A*A*A*A",
       {{"32767", "32767"}, {"32767", "32767"}},
       "Переполнение!",
       "⚠ Шаг 8: R₈ = R₇ (2×2) · A (2×2) → 2×2: Переполнение!"},
      {"bad expression", 6, "A+", {{"1", "0"}, {"0", "1"}}, "Ошибка в выражении!", "A+"},
      {"bad dimensions", 6, "A+B", {{"1", "0"}, {"0", "1"}}, "Ошибка размерности!", "Ошибка размерности!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chooseMode(c.mode);
    fillMatrix("Grid1", c.a);
    fillMatrix("Grid2", {{"30000", "0"}, {"0", "0"}});
    if (c.mode == 6) enterText("TextExpr", c.expression);
    if (QString(c.what) == QLatin1String("bad dimensions")) setSize("TextM2", "3");
    expectMessage([this] { pressEquals(); }, c.message);
    press(Qt::Key_F9);
    ASSERT_TRUE(open());
    const QString text = steps();
    EXPECT_TRUE(text.contains(c.step)) << text.toStdString();
    view()->close();
    backToWindow();
  }
}

// The step view is drawn in the main window's face, not the desktop's default one (a serif face on
// some systems, in which the subscript digits are specks), where that face has the subscripts, and
// else in a face that has them (the window's bitmap face has none: they were boxes); its line
// selected at opening reads: its text in the highlighted-text colour on the highlight, as wide as
// its face sets it; and its long lines wrap in it. With
// TOLVANE_STEPS_SCREENSHOT set, the view as drawn is kept in that PNG file.
TEST_F(StepsOpenTest, TheViewIsDrawnInAFaceWithTheSubscriptsAndItsSelectedLineReads) {
  determinantExample();
  press(Qt::Key_F9);
  ASSERT_TRUE(open());
  ASSERT_TRUE(view()->model()->wait_idle(5000));
  QTreeView* tree = view()->tree();
  QCoreApplication::processEvents();
  // The face of the main window's texts (its widget's own font is the desktop's default).
  const QFont window_text = label("LabelDet")->font();
  QFont window_face = window_text;
  window_face.setBold(false);
  window_face.setPointSizeF(tree->font().pointSizeF());
  EXPECT_TRUE(steps::has_outline_characters(tree->font())) << QFontInfo(tree->font()).family().toStdString();
  if (steps::has_outline_characters(window_face)) {
    EXPECT_EQ(QFontInfo(tree->font()).family(), QFontInfo(window_text).family());
  }
  const QModelIndex first = view()->model()->index(0, 0);
  ASSERT_EQ(tree->currentIndex(), first);
  // Its long lines wrap at its width in that face too (the rounding rule of the expansion).
  const QModelIndex heading = view()->model()->index(1, 0);
  EXPECT_LE(tree->visualRect(heading).right(), tree->viewport()->width());
  EXPECT_GE(tree->visualRect(heading).height(), 2 * QFontMetrics(tree->font()).height());
  const QImage image = tree->viewport()->grab().toImage();
  if (const QString path = qEnvironmentVariable("TOLVANE_STEPS_SCREENSHOT"); !path.isEmpty()) {
    EXPECT_TRUE(view()->grab().save(path)) << path.toStdString();
  }

  const QPalette palette = tree->palette();
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
  const auto near = [](QRgb pixel, const QColor& c) {
    return std::abs(qRed(pixel) - c.red()) + std::abs(qGreen(pixel) - c.green()) + std::abs(qBlue(pixel) - c.blue()) <=
           48;
  };
  // Light text on a dark highlight or the other way round, far apart in lightness.
  EXPECT_GE(std::abs(qGray(text.rgb()) - qGray(highlight.rgb())), 100)
      << text.name().toStdString() << " on " << highlight.name().toStdString();
  // The first text line of the selected line: where its text pixels begin and end.
  const QFontMetrics face(tree->font());
  const QRect line = tree->visualRect(first);
  int left = image.width(), right = -1, background = 0, pixels = 0;
  for (int y = line.top(); y < line.top() + face.height() && y < image.height(); ++y)
    for (int x = std::max(line.left(), 0); x <= line.right() && x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      ++pixels;
      if (near(pixel, highlight)) ++background;
      if (near(pixel, text)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  ASSERT_GE(right, left) << "no text in the highlighted-text colour on the selected line";
  EXPECT_GT(background, pixels / 2) << "the selected line is not on the highlight";
  // The ink's width as the view's face sets the line's text.
  const int width = QFontMetrics(tree->font()).tightBoundingRect(first.data().toString()).width();
  EXPECT_NEAR(right - left + 1, width, 2)
      << "the text " << right - left + 1 << " px wide where the face sets it " << width << " px wide";
}

}  // namespace
}  // namespace tolvane::testing

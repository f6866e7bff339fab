// The four size fields: a size applies on Enter and on leaving the field; a bad one is refused with
// a message, keeps its text and keeps the focus.

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <ostream>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// Types sizes into the window's size boxes with simulated keys and clicks, then compares the
// window state, both grids, the box text and the focus with what is expected. A case table pairs
// each text with one of these ways to end the typing, and finish() turns that way into a key press
// or a click on another box. Accepted cases must change the sizes and those the mode derives from
// them; refused cases must show the right message and leave everything as it was. The single tests
// after the tables cover sequences: Enter followed by Tab, repeated refusals, clicks elsewhere and
// closing the window.
enum class Leave { Enter, ShiftEnter, CtrlEnter, KeypadEnter, Tab, Click };

const char* leaveName(Leave how) {
  switch (how) {
    case Leave::Enter: return "Enter";
    case Leave::ShiftEnter: return "ShiftEnter";
    case Leave::CtrlEnter: return "CtrlEnter";
    case Leave::KeypadEnter: return "KeypadEnter";
    case Leave::Tab: return "Tab";
    case Leave::Click: return "Click";
  }
  return "";
}

// The Enter variants must leave the focus in the box, so the accept test checks the focus for
// those and skips it for Tab and Click.
bool leavesTheBox(Leave how) { return how == Leave::Tab || how == Leave::Click; }

class SizeFieldFixture : public WindowFixture {
 public:
  using WindowFixture::WindowFixture;

  // Finishes the typing in the box the way the case says.
  void finish(const QString& boxName, Leave how) {
    // The key cases name no box, so the box under test must already have the focus, which
    // enterText() is expected to have given it.
    switch (how) {
      case Leave::Enter: press(Qt::Key_Return); break;
      case Leave::ShiftEnter: press(Qt::Key_Return, Qt::ShiftModifier); break;
      case Leave::CtrlEnter: press(Qt::Key_Return, Qt::ControlModifier); break;
      case Leave::KeypadEnter: press(Qt::Key_Enter); break;
      case Leave::Tab: press(Qt::Key_Tab); break;
      // Another size field that takes input in every mode used here.
      case Leave::Click: click(boxName == QLatin1String("TextN") ? "TextM" : "TextN"); break;
    }
  }

  // Reads the applied size from the window state, not from the box, whose text may still be
  // pending or refused. The last return serves TextM2 and also any name not listed above it.
  std::int16_t field(const QString& boxName) const {
    if (boxName == QLatin1String("TextN")) return state().na;
    if (boxName == QLatin1String("TextM")) return state().ma;
    if (boxName == QLatin1String("TextN2")) return state().nb;
    return state().mb;
  }
};

struct AcceptCase {
  const char* name;
  int operation;  // the mode in which the box takes input
  const char* box;
  const char* text;
  Leave how;
  // The size expected after parsing and rounding, which can differ from the digits in text.
  std::int16_t value;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct; without it a failure would print the raw bytes of the case.
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

// The locale's decimal separator is the comma, and halves go to the even neighbour: "2,5" gives 2
// and "3,5" gives 4, while "2,7" goes to the nearest, 3.
const AcceptCase kAccepted[] = {
    {"RowsOfAByEnter", 1, "TextN", "3", Leave::Enter, 3},
    {"ColumnsOfAByTab", 1, "TextM", "4", Leave::Tab, 4},
    {"RowsOfBByClick", 6, "TextN2", "5", Leave::Click, 5},
    {"ColumnsOfBByEnter", 3, "TextM2", "6", Leave::Enter, 6},
    {"LeadingZeroIsKept", 1, "TextN", "05", Leave::Tab, 5},
    {"TwoAndAHalfIsTwo", 1, "TextN", "2,5", Leave::Enter, 2},
    {"ThreeAndAHalfIsFour", 1, "TextM", "3,5", Leave::Click, 4},
    {"TwoPointSevenIsThree", 6, "TextN2", "2,7", Leave::Tab, 3},
    {"ShiftEnter", 1, "TextN", "4", Leave::ShiftEnter, 4},
    {"CtrlEnter", 1, "TextN", "4", Leave::CtrlEnter, 4},
    {"KeypadEnter", 1, "TextN", "4", Leave::KeypadEnter, 4},
    {"LargestSize", 6, "TextM2", "181", Leave::Enter, 181},
    {"RowsOfASquareInDeterminant", 4, "TextN", "3", Leave::Enter, 3},
    {"RowsOfAInInverse", 5, "TextN", "4", Leave::Tab, 4},
    {"ColumnsOfAInMultiplication", 3, "TextM", "4", Leave::Click, 4},
};

// The fixture is already a GoogleTest test class, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class AcceptTest : public SizeFieldFixture, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptTest, AppliesTheSizeAndKeepsTheTypedText) {
  const AcceptCase& c = GetParam();
  // The mode comes first because it decides which boxes take input: TextN2, for instance, is
  // tested in mode 6, and in mode 1 it follows TextN.
  chooseMode(c.operation);
  enterText(c.box, QString::fromUtf8(c.text));
  finish(c.box, c.how);
  EXPECT_EQ(field(c.box), c.value);
  // Applying does not rewrite the text: after "05" the box still reads "05" although the size is
  // 5.
  EXPECT_EQ(box(c.box)->text(), QString::fromUtf8(c.text));
  // Both grids follow the sizes at once.
  EXPECT_EQ(grid("Grid1")->rowCount(), state().na + 1);
  // Each grid has one row and one column more than its matrix, for the headers, so a matrix with 4
  // columns needs 5.
  EXPECT_EQ(grid("Grid1")->columnCount(), state().ma + 1);
  EXPECT_EQ(grid("Grid2")->rowCount(), state().nb + 1);
  EXPECT_EQ(grid("Grid2")->columnCount(), state().mb + 1);
  // The mode's rules hold for the new size, and the fields that follow it show the derived sizes.
  const WindowState& s = state();
  // Addition makes B and the result the size of A. Multiplication ties B's rows to A's columns and
  // gives the result A's rows and B's columns, so 6 typed into TextM2 must show up in mc as well.
  // The determinant and the inverse force A to be square.
  switch (c.operation) {
    case 1:
      EXPECT_EQ(s.nb, s.na);
      EXPECT_EQ(s.mb, s.ma);
      EXPECT_EQ(s.nc, s.na);
      EXPECT_EQ(s.mc, s.ma);
      break;
    case 3:
      EXPECT_EQ(s.nb, s.ma);
      EXPECT_EQ(s.nc, s.na);
      EXPECT_EQ(s.mc, s.mb);
      break;
    case 4: EXPECT_EQ(s.ma, s.na); break;
    case 5:
      EXPECT_EQ(s.ma, s.na);
      EXPECT_EQ(s.nc, s.na);
      EXPECT_EQ(s.mc, s.na);
      break;
    // Mode 6 derives none of the sizes checked here.
    default: break;
  }
  const std::pair<const char*, std::int16_t> fields[] = {
      {"TextN", s.na}, {"TextM", s.ma}, {"TextN2", s.nb}, {"TextM2", s.mb}};
  for (const auto& [name, value] : fields) {
    // An enabled box may hold text as the user typed it, such as "2,7" for 3, so the plain number
    // is required just of the disabled ones.
    if (!control(name)->isEnabled()) {
      EXPECT_EQ(box(name)->text(), QString::number(value)) << name;
    }
  }
  if (!leavesTheBox(c.how)) {
    EXPECT_TRUE(hasFocus(c.box));
  }
}

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, AcceptTest, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

using SizeFieldTest = SizeFieldFixture;

TEST_F(SizeFieldTest, EnterAppliesAtOnceAndLeavingAppliesAgainWithoutChange) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  enterText("TextN", "3");
  press(Qt::Key_Return);
  EXPECT_EQ(state().na, 3);
  EXPECT_EQ(state().nb, 3);  // Addition: B and the result follow A
  EXPECT_EQ(state().nc, 3);
  EXPECT_EQ(box("TextN2")->text(), QStringLiteral("3"));
  EXPECT_TRUE(hasFocus("TextN"));
  const Table afterEnter = cells("Grid1");
  // The new third row is filled with "0" and the four cells typed before stay in place.
  EXPECT_EQ(afterEnter, withHeaders({{"1", "2"}, {"3", "4"}, {"0", "0"}}));
  // Leaving the box applies the same text a second time; the cells must come through that
  // unchanged.
  press(Qt::Key_Tab);
  EXPECT_FALSE(hasFocus("TextN"));
  EXPECT_EQ(state().na, 3);
  EXPECT_EQ(cells("Grid1"), afterEnter);
}

TEST_F(SizeFieldTest, KeysOtherThanEnterDoNothing) {
  enterText("TextN", "3");
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_F2}) {
    press(key);
    EXPECT_EQ(state().na, 2) << "after key " << key;
  }
  // Still the two starting rows and the header row: the typed 3 waits in the box until Enter.
  EXPECT_EQ(grid("Grid1")->rowCount(), 3);
  press(Qt::Key_Return);
  EXPECT_EQ(state().na, 3);
}

struct RefuseCase {
  const char* name;
  const char* text;
  Leave how;
  const char* message;
};
void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

const char* const kNotAboveZero = "Введите число, большее нуля!";
const char* const kAboveTheLargest = "Введите число от 1 до 181!";

// The sign decides the message even beyond 16 bits: "-40000" is reported as not above zero,
// "40000" and "32768" as above the largest. "0,5" rounds to the even 0 and so counts as zero.
// Empty text, words and "2.5", which is no number with a decimal comma, get the same message as
// zero.
const RefuseCase kRefused[] = {
    {"ZeroByEnter", "0", Leave::Enter, kNotAboveZero},
    {"ZeroByTab", "0", Leave::Tab, kNotAboveZero},
    {"NegativeByClick", "-1", Leave::Click, kNotAboveZero},
    {"NegativeByEnter", "-1", Leave::Enter, kNotAboveZero},
    {"EmptyByEnter", "", Leave::Enter, kNotAboveZero},
    {"EmptyByTab", "", Leave::Tab, kNotAboveZero},
    {"WordByEnter", "abc", Leave::Enter, kNotAboveZero},
    {"CyrillicWordByClick", "два", Leave::Click, kNotAboveZero},
    {"PointInACommaLocaleByTab", "2.5", Leave::Tab, kNotAboveZero},
    {"NegativeBeyondSixteenBitsByEnter", "-40000", Leave::Enter, kNotAboveZero},
    {"BeyondSixteenBitsByEnter", "40000", Leave::Enter, kAboveTheLargest},
    {"BeyondSixteenBitsByClick", "40000", Leave::Click, kAboveTheLargest},
    {"JustBeyondSixteenBitsByTab", "32768", Leave::Tab, kAboveTheLargest},
    {"HugeExponentByEnter", "1E+10", Leave::Enter, kAboveTheLargest},
    {"HalfRoundsToZeroByEnter", "0,5", Leave::Enter, kNotAboveZero},
    {"AboveTheLargestByEnter", "182", Leave::Enter, kAboveTheLargest},
    {"AboveTheLargestByTab", "182", Leave::Tab, kAboveTheLargest},
    {"LargestSixteenBitByClick", "32767", Leave::Click, kAboveTheLargest},
};

class RefuseTest : public SizeFieldFixture, public ::testing::WithParamInterface<RefuseCase> {};

TEST_P(RefuseTest, RefusesWithOneMessageAndKeepsEverything) {
  const RefuseCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  // One box of A and one of B, each in a mode where it takes input: TextN in mode 1 and TextM2 in
  // mode 6.
  for (const char* name : {"TextN", "TextM2"}) {
    SCOPED_TRACE(name);
    chooseMode(name == QLatin1String("TextN") ? 1 : 6);
    fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
    const Table grid1 = cells("Grid1");
    const Table grid2 = cells("Grid2");
    // Held by value, because it is compared with state() after the refusal; a reference could show
    // the new values on both sides.
    const WindowState before = state();

    enterText(name, text);
    expectMessage([&] { finish(name, c.how); }, QString::fromUtf8(c.message));
    // When the box is left, the focus is back in it before the message shows.
    ASSERT_FALSE(seenMessages().empty());
    EXPECT_EQ(seenMessages().back().focusInWindow, QString::fromLatin1(name));
    EXPECT_TRUE(hasFocus(name));
    EXPECT_EQ(box(name)->text(), text);
    EXPECT_EQ(state().na, before.na);
    EXPECT_EQ(state().ma, before.ma);
    EXPECT_EQ(state().nb, before.nb);
    EXPECT_EQ(state().mb, before.mb);
    EXPECT_EQ(cells("Grid1"), grid1);
    EXPECT_EQ(cells("Grid2"), grid2);

    // Put a good size back so that the next box can be left.
    enterText(name, "2");
    press(Qt::Key_Return);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RefuseTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizeFieldTest, EveryTryToLeaveARefusedBoxRepeatsTheMessage) {
  enterText("TextM", "0");
  for (Leave how : {Leave::Tab, Leave::Click, Leave::Tab}) {
    SCOPED_TRACE(leaveName(how));
    expectMessage([&] { finish("TextM", how); }, QString::fromUtf8(kNotAboveZero));
    EXPECT_TRUE(hasFocus("TextM"));
  }
  // The refused text, corrected, applies and the box can be left.
  press(Qt::Key_End);
  // End puts the cursor behind the "0", Backspace removes it, and the typed digit leaves "3" in
  // the box.
  press(Qt::Key_Backspace);
  typeText("3");
  press(Qt::Key_Tab);
  EXPECT_EQ(state().ma, 3);
  EXPECT_FALSE(hasFocus("TextM"));
}

// The refusal keeps the user in the box: the click that tried to leave it has no other effect.
TEST_F(SizeFieldTest, AClickThatLeavesARefusedBoxOnlyShowsTheMessage) {
  enterText("TextN", "-5");
  expectMessage([&] { pressEquals(); }, QString::fromUtf8(kNotAboveZero));
  // Had the press on equals gone through, the result grid would be showing.
  EXPECT_FALSE(control("Grid3")->isVisible());
  expectMessage([&] { click("Option4"); }, QString::fromUtf8(kNotAboveZero));
  EXPECT_EQ(state().operation, Operation::addition);
  EXPECT_TRUE(hasFocus("TextN"));
  EXPECT_EQ(box("TextN")->text(), QStringLiteral("-5"));
}

TEST_F(SizeFieldTest, ClosingTheWindowWithARefusedTextOpensNoBox) {
  enterText("TextM", "0");
  window()->close();
  QTest::qWait(50);
  // The wait above runs the event loop for 50 ms, so a message opened late, after the close, would
  // also be caught here.
  EXPECT_TRUE(seenMessages().empty());
}

}  // namespace
}  // namespace tolvane::testing

// The copy and paste keys of the platform layer: which key events they are, and that a watched
// widget never sees them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <ostream>

#include "platform/clipboard_keys.h"

namespace {

using tolvane::platform::ClipboardKeys;

// Each row pairs one synthetic key press with the answer expected from both recognisers, so a row
// also checks that the copy key is not taken for paste and the reverse.
struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool copy, paste;
};
// gtest finds this overload by argument-dependent lookup, so a failure prints the case's name and
// not the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// 0x0421 and 0x041C are the Cyrillic letters that a Russian layout puts on the C and V keys.
// Control has to be the sole modifier: adding Shift or Alt makes the event neither key.
const KeyCase kKeys[] = {
    {"CtrlC", Qt::Key_C, Qt::ControlModifier, true, false},
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, false, true},
    {"CtrlCyrillicEs", 0x0421, Qt::ControlModifier, true, false},
    {"CtrlCyrillicEm", 0x041C, Qt::ControlModifier, false, true},
    {"PlainC", Qt::Key_C, Qt::NoModifier, false, false},
    {"CyrillicEsWithoutCtrl", 0x0421, Qt::NoModifier, false, false},
    {"CtrlShiftCyrillicEs", 0x0421, Qt::ControlModifier | Qt::ShiftModifier, false, false},
    {"CtrlAltCyrillicEm", 0x041C, Qt::ControlModifier | Qt::AltModifier, false, false},
    {"CtrlOtherCyrillicLetter", 0x0416, Qt::ControlModifier, false, false},
};

class ClipboardKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ClipboardKeyTest, RecognisesCopyAndPaste) {
  const KeyCase& c = GetParam();
  const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
  EXPECT_EQ(tolvane::platform::is_copy_key(event), c.copy);
  EXPECT_EQ(tolvane::platform::is_paste_key(event), c.paste);
}

INSTANTIATE_TEST_SUITE_P(ClipboardKeys, ClipboardKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardKeys, TakesBothKeysBeforeTheWidgetAndRunsItsHandlers) {
  QLineEdit copying, pasting;
  // Declared after the two line edits, so it is destroyed before the widgets it watches.
  ClipboardKeys keys(nullptr);
  QString pasted = QStringLiteral("none");
  keys.watch(copying, [] { return QStringLiteral("copied"); });
  keys.watch(
      pasting, [] { return QString(); }, [&pasted](const QString& text) { pasted = text; });

  QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
  QTest::keyClick(&copying, Qt::Key_V, Qt::ControlModifier);  // no paste handler: taken, nothing done
  EXPECT_EQ(copying.text(), QString());
  QTest::keyClick(&pasting, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(pasted, QStringLiteral("on the clipboard"));
  // A line edit pastes by itself on Ctrl+V. The empty text shows that the key ended at the handler
  // and did not also reach the widget.
  EXPECT_EQ(pasting.text(), QString());
  QTest::keyClick(&copying, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copied"));

  // Other keys reach the widget.
  QTest::keyClick(&copying, Qt::Key_X);
  // With no modifier the key types a lower-case letter, which proves that the watching holds back
  // the two shortcuts and not typing in general.
  EXPECT_EQ(copying.text(), QStringLiteral("x"));
}

}  // namespace

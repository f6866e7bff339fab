#pragma once

// A fixture that drives a fresh, shown and active Form1 with real Qt key, mouse and focus events.
//
// Keys go to the widget that holds the focus, as a keyboard would send them; clicks land in the
// middle of a control or of a grid cell. Message boxes are answered by a watchdog timer while
// their exec() runs, once they are active as a user would: a box announced with expectMessages()
// is checked and closed with OK, any other box fails the test and is closed as well, and so does
// a box opened over another one, so no test hangs on a forgotten box. The fixture runs on the
// platform QT_QPA_PLATFORM names (offscreen, xcb, wayland) and waits for activations that a window
// manager or a compositor reports late.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "form1.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace tolvane::testing {

// Texts of grid cells, row by row.
using Table = std::vector<std::vector<QString>>;

// What a message box looked like when the watchdog closed it.
struct SeenMessage {
  QString text;
  QString title;
  bool noIcon = false;
  bool okOnly = false;
  QString focusInWindow;  // object name of the window's focus widget while the box is shown
};

// The grid texts of a matrix with the header row and column a shaped grid puts around it.
Table withHeaders(const Table& matrix);

QLocale russianLocale();  // decimal separator ','
QLocale englishLocale();  // decimal separator '.'

class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(QLocale locale = russianLocale());
  ~WindowFixture() override;

  void SetUp() override;
  void TearDown() override;

  Form1& form() { return *form_; }
  const WindowState& state() const { return form_->state(); }
  QWidget* window() const;

  // The control with this object name; fails the test (and returns null) when there is none.
  QWidget* control(const QString& name) const;
  QLineEdit* box(const QString& name) const;
  QTableWidget* grid(const QString& name) const;
  QLabel* label(const QString& name) const;

  // The widget that has the keyboard focus, or null.
  static QWidget* focused();
  // True when the focus is in the named control (or in a widget that it proxies).
  bool hasFocus(const QString& name) const;

  // Keyboard, sent to the focus widget. typeText sends one key press per character, with its text,
  // so that characters outside Latin-1 (Cyrillic) arrive as a real keyboard sends them.
  void typeText(const QString& text);
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // Mouse: a left click in the middle of the control, or of the cell (row, col) of a grid.
  void click(const QString& name);
  void clickCell(const QString& gridName, int row, int col);

  // Clicks the text box, selects its whole text and types the new one (no Enter).
  void enterText(const QString& boxName, const QString& text);
  // enterText, then Enter: the way a user sets a size.
  void setSize(const QString& boxName, const QString& text);
  // Clicks the cell, types the text (which opens the cell editor) and presses Enter.
  void editCell(const QString& gridName, int row, int col, const QString& text);
  // Puts the texts straight into the matrix cells (row 1.., column 1..), as TextMatrix put does.
  void fillMatrix(const QString& gridName, const Table& values);

  void chooseMode(int operation);  // clicks Option1..Option6
  void pressEquals();              // clicks Command1

  // Every cell of the grid, headers included; and only the matrix part (rows and columns from 1).
  Table cells(const QString& gridName) const;
  Table matrix(const QString& gridName) const;

  // The geometry of the control's rectangle in the window's coordinates.
  QRect rectInWindow(const QWidget* widget) const;
  // The rectangle of a grid cell in the window's coordinates.
  QRect cellRectInWindow(const QString& gridName, int row, int col) const;

  // Runs the action and checks that exactly these message boxes were shown, in this order, each
  // modal, titled "Tolvane", without icon and with only an OK button; each is closed with OK.
  void expectMessages(const std::function<void()>& action, const QStringList& texts);
  void expectMessage(const std::function<void()>& action, const QString& text) {
    expectMessages(action, QStringList{text});
  }

  const std::vector<SeenMessage>& seenMessages() const { return seen_; }

 private:
  template <class W>
  W* stand_in() const;
  static void settle();
  void watch();
  void reactivate();

  QLocale locale_;
  QLocale previousLocale_;
  std::unique_ptr<Form1> form_;
  mutable std::unique_ptr<QWidget> standIns_;
  QTimer watchdog_;
  QStringList expected_;
  std::vector<SeenMessage> seen_;
  int boxes_ = 0;
  QPointer<QMessageBox> waiting_;    // the box seen and not yet answered
  QElapsedTimer waitingSince_;       // since that box was seen
  QPointer<QMessageBox> answering_;  // the box whose answer is running
};

}  // namespace tolvane::testing

#include "window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace tolvane::testing {

namespace {

// A test that keeps opening boxes (a handler re-entering itself) would never end; past this many
// boxes the test process stops with a message instead of running into the CTest timeout.
constexpr int kBoxesBeforeGivingUp = 25;

// How long an expected box may take to appear after its action has returned.
constexpr int kBoxWaitMs = 3000;

// How long a window may take to become active: under a window manager or a compositor it is
// activated some time after it is shown, or after a box above it has closed.
constexpr int kActivationWaitMs = 5000;

// How long the watchdog lets a box become active before it answers the box all the same.
constexpr int kBoxActivationWaitMs = 2000;

// Waits until the window is the active one. QTest::qWaitForWindowActive returns at once on a
// platform that does not report activation to the test (Wayland): this waits for the event.
bool waitForActive(QWidget* window, int timeoutMs) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, timeoutMs);
}

// The message boxes on the screen.
int visibleBoxes() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    count += qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
  return count;
}

}  // namespace

Table withHeaders(const Table& matrix) {
  const std::size_t columns = matrix.empty() ? 0 : matrix.front().size();
  Table all;
  all.emplace_back(1, QString());
  for (std::size_t j = 1; j <= columns; ++j) all[0].push_back(QString::number(j));
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    all.emplace_back(1, QString::number(i + 1));
    all.back().insert(all.back().end(), matrix[i].begin(), matrix[i].end());
  }
  return all;
}

QLocale russianLocale() { return QLocale(QLocale::Russian, QLocale::Russia); }
QLocale englishLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

WindowFixture::WindowFixture(QLocale locale) : locale_(std::move(locale)) {
  watchdog_.setInterval(10);
  QObject::connect(&watchdog_, &QTimer::timeout, [this] { watch(); });
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::SetUp() {
  previousLocale_ = QLocale();
  QLocale::setDefault(locale_);
  // The timer runs before the window exists, so that a box opened while the window is being built
  // is caught as well.
  watchdog_.start();
  form_ = std::make_unique<Form1>();
  form_->show();
  window()->activateWindow();
  ASSERT_TRUE(waitForActive(window(), kActivationWaitMs)) << "the window did not become active";
}

void WindowFixture::TearDown() {
  // Boxes still open belong to a failed test; the watchdog closes them while events run here.
  (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kBoxWaitMs);
  // Destroying the window must open no box either; the watchdog still runs while it goes.
  form_.reset();
  watchdog_.stop();
  standIns_.reset();
  QLocale::setDefault(previousLocale_);
}

QWidget* WindowFixture::window() const { return form_ ? form_->window() : nullptr; }

QWidget* WindowFixture::control(const QString& name) const {
  QWidget* top = window();
  if (top != nullptr && top->objectName() == name) return top;
  QWidget* found = top != nullptr ? top->findChild<QWidget*>(name) : nullptr;
  if (found == nullptr) {
    ADD_FAILURE() << "no control named " << name.toStdString();
    return stand_in<QWidget>();
  }
  return found;
}

// A missing control or one of the wrong kind fails the test; the test then goes on with a hidden
// stand-in of the right kind instead of dereferencing null.
template <class W>
W* WindowFixture::stand_in() const {
  if (!standIns_) standIns_ = std::make_unique<QWidget>();
  for (QObject* child : standIns_->children()) {
    if (child->metaObject() == &W::staticMetaObject) return static_cast<W*>(child);
  }
  return new W(standIns_.get());
}

QLineEdit* WindowFixture::box(const QString& name) const {
  auto* w = qobject_cast<QLineEdit*>(control(name));
  if (w != nullptr) return w;
  ADD_FAILURE() << name.toStdString() << " is not a text box";
  return stand_in<QLineEdit>();
}

QTableWidget* WindowFixture::grid(const QString& name) const {
  auto* w = qobject_cast<QTableWidget*>(control(name));
  if (w != nullptr) return w;
  ADD_FAILURE() << name.toStdString() << " is not a grid";
  return stand_in<QTableWidget>();
}

QLabel* WindowFixture::label(const QString& name) const {
  auto* w = qobject_cast<QLabel*>(control(name));
  if (w != nullptr) return w;
  ADD_FAILURE() << name.toStdString() << " is not a label";
  return stand_in<QLabel>();
}

void WindowFixture::settle() {
  // Between two inputs of a user the event loop runs: deferred layouts (a grid's scroll range
  // after a reshape) and posted events are done before the next key or click arrives.
  QCoreApplication::processEvents();
}

QWidget* WindowFixture::focused() { return QApplication::focusWidget(); }

bool WindowFixture::hasFocus(const QString& name) const {
  QWidget* w = control(name);
  return w != nullptr && focused() == w;
}

void WindowFixture::typeText(const QString& text) {
  for (QChar ch : text) {
    settle();
    QWidget* target = focused();
    if (target == nullptr) {
      ADD_FAILURE() << "no widget has the focus to type into";
      return;
    }
    // Qt's key code of a character key is the code of its upper-case form ('a' and 'A' are Key_A).
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Click, target, key, QString(ch), Qt::NoModifier);
  }
}

void WindowFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  settle();
  QWidget* target = focused();
  if (target == nullptr) {
    ADD_FAILURE() << "no widget has the focus to press a key in";
    return;
  }
  if (key == Qt::Key_Enter) {
    // The keypad Enter key carries the same text as Return.
    QTest::sendKeyEvent(QTest::Click, target, key, QStringLiteral("\r"), modifiers | Qt::KeypadModifier);
    return;
  }
  QTest::keyClick(target, key, modifiers);
}

namespace {

// Delivers a click at a point of the window to the widget the window system would give it to:
// the topmost visible child under the point. A control covered by another one does not get it.
void clickAt(QWidget* top, QPoint inWindow) {
  QWidget* target = top->childAt(inWindow);
  if (target == nullptr) target = top;
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(top, inWindow));
}

}  // namespace

void WindowFixture::click(const QString& name) {
  settle();
  QWidget* w = control(name);
  if (!window()->isAncestorOf(w)) return;  // missing: already reported
  QPoint local = w->rect().center();
  // An option button reacts only on its indicator and caption, which start at its left edge.
  if (qobject_cast<QRadioButton*>(w) != nullptr) local.setX(std::min(8, w->width() / 2));
  clickAt(window(), w->mapTo(window(), local));
}

void WindowFixture::clickCell(const QString& gridName, int row, int col) {
  settle();
  QTableWidget* g = grid(gridName);
  if (!window()->isAncestorOf(g)) return;  // missing: already reported
  const QModelIndex index = g->model()->index(row, col);
  if (!index.isValid()) {
    ADD_FAILURE() << gridName.toStdString() << " has no cell (" << row << ", " << col << ")";
    return;
  }
  g->scrollTo(index);
  clickAt(window(), g->viewport()->mapTo(window(), g->visualRect(index).center()));
}

void WindowFixture::enterText(const QString& boxName, const QString& text) {
  click(boxName);
  if (!hasFocus(boxName)) {
    ADD_FAILURE() << boxName.toStdString() << " did not take the focus on a click";
    return;
  }
  press(Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    press(Qt::Key_Backspace);
  } else {
    typeText(text);
  }
}

void WindowFixture::setSize(const QString& boxName, const QString& text) {
  enterText(boxName, text);
  press(Qt::Key_Return);
}

void WindowFixture::editCell(const QString& gridName, int row, int col, const QString& text) {
  clickCell(gridName, row, col);
  typeText(text);
  press(Qt::Key_Return);
}

void WindowFixture::fillMatrix(const QString& gridName, const Table& values) {
  QTableWidget* g = grid(gridName);
  if (g == nullptr) return;
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = 0; j < values[i].size(); ++j) {
      const int r = static_cast<int>(i) + 1;
      const int c = static_cast<int>(j) + 1;
      if (QTableWidgetItem* item = g->item(r, c)) {
        item->setText(values[i][j]);
      } else {
        g->setItem(r, c, new QTableWidgetItem(values[i][j]));
      }
    }
  }
}

void WindowFixture::chooseMode(int operation) { click(QStringLiteral("Option%1").arg(operation)); }

void WindowFixture::pressEquals() { click(QStringLiteral("Command1")); }

Table WindowFixture::cells(const QString& gridName) const {
  Table table;
  QTableWidget* g = grid(gridName);
  if (g == nullptr) return table;
  for (int r = 0; r < g->rowCount(); ++r) {
    std::vector<QString> row;
    for (int c = 0; c < g->columnCount(); ++c) {
      const QTableWidgetItem* item = g->item(r, c);
      row.push_back(item != nullptr ? item->text() : QString());
    }
    table.push_back(std::move(row));
  }
  return table;
}

Table WindowFixture::matrix(const QString& gridName) const {
  Table all = cells(gridName);
  Table part;
  for (std::size_t r = 1; r < all.size(); ++r) part.emplace_back(all[r].begin() + 1, all[r].end());
  return part;
}

QRect WindowFixture::rectInWindow(const QWidget* widget) const {
  if (!window()->isAncestorOf(widget)) return {};
  return QRect(widget->mapTo(window(), QPoint(0, 0)), widget->size());
}

QRect WindowFixture::cellRectInWindow(const QString& gridName, int row, int col) const {
  QTableWidget* g = grid(gridName);
  if (!window()->isAncestorOf(g)) return {};
  const QRect inViewport = g->visualRect(g->model()->index(row, col));
  return inViewport.translated(g->viewport()->mapTo(window(), QPoint(0, 0)));
}

void WindowFixture::expectMessages(const std::function<void()>& action, const QStringList& texts) {
  const std::size_t before = seen_.size();
  expected_ = texts;
  action();
  // A box opened by the action has normally been answered before the action returned; wait for
  // the ones still to come, then a moment more, so that a second box of a re-entered handler
  // shows up in the list instead of slipping into the next step.
  (void)QTest::qWaitFor([&] { return seen_.size() - before >= std::size_t(texts.size()); }, kBoxWaitMs);
  QTest::qWait(20);
  expected_.clear();

  QStringList shown;
  for (std::size_t i = before; i < seen_.size(); ++i) {
    const SeenMessage& m = seen_[i];
    shown << m.text;
    EXPECT_EQ(m.title, QStringLiteral("Tolvane")) << "caption of the box " << m.text.toStdString();
    EXPECT_TRUE(m.noIcon) << "the box " << m.text.toStdString() << " shows an icon";
    EXPECT_TRUE(m.okOnly) << "the box " << m.text.toStdString() << " has buttons other than OK";
  }
  EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), texts.join(QStringLiteral(" | ")).toStdString())
      << "message boxes shown";
  reactivate();
}

void WindowFixture::watch() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (box != nullptr && box == answering_) return;  // its answer is on its way
  // A box that opens while another one is still on the screen or being answered stands over it:
  // a handler re-entered from the first box's events. It fails the test at once and is closed.
  if (box != nullptr && (answering_ != nullptr || visibleBoxes() > 1)) {
    ADD_FAILURE() << "message box \"" << box->text().toStdString() << "\" opened over the box \""
                  << (answering_ != nullptr ? answering_->text() : QStringLiteral("?")).toStdString() << '"';
    box->done(QMessageBox::Ok);
    return;
  }
  if (box != waiting_) {
    // A new box: it counts, and what it shows is taken at once.
    if (++boxes_ > kBoxesBeforeGivingUp) {
      std::fprintf(stderr, "window test: more than %d modal boxes opened; stopping\n", kBoxesBeforeGivingUp);
      std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
    if (box == nullptr) {
      ADD_FAILURE() << "an unexpected modal window " << modal->metaObject()->className() << " opened";
      modal->close();
      return;
    }
    SeenMessage seen;
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.noIcon = box->icon() == QMessageBox::NoIcon;
    seen.okOnly = box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr;
    if (QWidget* top = window()) {
      if (QWidget* f = top->focusWidget()) seen.focusInWindow = f->objectName();
    }
    if (!expected_.isEmpty()) {
      expected_.removeFirst();
    } else {
      ADD_FAILURE() << "unexpected message box: " << seen.text.toStdString();
    }
    seen_.push_back(seen);
    waiting_ = box;
    waitingSince_.start();
  }
  // A user answers a box once it is on the screen and active; under a window manager or a
  // compositor that comes a little after it is shown.
  const bool ready =
      box->windowHandle() != nullptr && box->windowHandle()->isExposed() && QApplication::activeWindow() == box;
  if (!ready && !waitingSince_.hasExpired(kBoxActivationWaitMs)) return;
  waiting_ = nullptr;
  // The answer runs outside this timer's slot: a box opened by it is then seen by the next tick
  // instead of waiting for a watchdog that is still busy with the first one.
  answering_ = box;
  QTimer::singleShot(0, box, [this, box] {
    const QPointer<QMessageBox> guarded(box);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
    if (guarded && guarded->isVisible()) guarded->done(QMessageBox::Ok);
    answering_ = nullptr;
  });
}

void WindowFixture::reactivate() {
  // A window manager gives the activation back to the window when its modal box closes; the
  // offscreen platform has none, so the fixture plays its part.
  QWidget* top = window();
  if (top == nullptr || QApplication::activeWindow() == top) return;
  top->activateWindow();
  (void)waitForActive(top, kActivationWaitMs);
}

}  // namespace tolvane::testing

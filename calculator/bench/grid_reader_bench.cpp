// What a size change costs while a screen reader is running: matrix A of the determinant mode goes
// from 181 x 181 to 3 x 3 and back to 181 x 181 through its size field, as a user types the sizes
// (or opens a 3 x 3 file and then the large one again).
//
//   rows_read: -1 without assistive technology; otherwise accessibility is switched on as a screen
//              reader switches it on, and before each change the cells of the first rows_read grid
//              rows of A (header row included, 182 cells a row) are read through the grid's table
//              interface, as a reader does when the user moves through the cells.
//
// The reading is not timed; the two size changes are, each until the window has handled every
// pending event. All variants should cost about the same.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "form1.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargest = 181;
constexpr int kSmall = 3;

void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

QPlatformAccessibility* platform_accessibility() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration ? integration->accessibility() : nullptr;
}

// Switches accessibility on for as long as it lives, as an assistive technology that registers does.
class ReaderRunning {
 public:
  explicit ReaderRunning(bool on) : on_(on) {
    if (on_ && platform_accessibility()) platform_accessibility()->setActive(true);
  }
  ~ReaderRunning() {
    if (on_ && platform_accessibility()) platform_accessibility()->setActive(false);
  }
  ReaderRunning(const ReaderRunning&) = delete;
  ReaderRunning& operator=(const ReaderRunning&) = delete;

 private:
  bool on_;
};

class Window {
 public:
  Window() {
    // A refusal would wait for its box: close it, and the shapes checked after each change fail.
    watchdog_.setInterval(20);
    QObject::connect(&watchdog_, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
    });
    watchdog_.start();
    form_ = std::make_unique<tolvane::Form1>();
    form_->show();
    top()->activateWindow();
    active_ = QTest::qWaitForWindowActive(top());
    settle();
  }
  QWidget* top() const { return form_->window(); }
  bool active() const { return active_; }
  template <class W>
  W* find(const char* name) const {
    return top()->findChild<W*>(QString::fromLatin1(name));
  }
  const tolvane::WindowState& state() const { return form_->state(); }

  void click(const char* name) {
    QWidget* w = find<QWidget>(name);
    QPoint local = w->rect().center();
    if (qobject_cast<QRadioButton*>(w) != nullptr) local.setX(std::min(8, w->width() / 2));
    const QPoint in_window = w->mapTo(top(), local);
    QWidget* target = top()->childAt(in_window);
    if (target == nullptr) target = top();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(top(), in_window));
    settle();
  }
  // The new size typed into the rows of A and confirmed with Enter.
  void set_rows(int size) {
    QLineEdit* box = find<QLineEdit>("TextN");
    if (QApplication::focusWidget() != box) click("TextN");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(size));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
  }

 private:
  QTimer watchdog_;
  std::unique_ptr<tolvane::Form1> form_;
  bool active_ = false;
};

// Reads the names of the cells in the first `rows` rows through the table interface, which makes Qt create and keep the
// cells' accessible interfaces.
long read_cells(QTableWidget& grid, int rows) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
  QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
  if (table == nullptr) return 0;
  long read = 0;
  for (int r = 0; r < std::min(rows, table->rowCount()); ++r) {
    for (int c = 0; c < table->columnCount(); ++c) {
      if (QAccessibleInterface* cell = table->cellAt(r, c); cell && !cell->text(QAccessible::Name).isEmpty()) ++read;
    }
  }
  return read;
}

void BM_ShrinkAndGrowWhileRead(benchmark::State& state) {
  const int rows_read = static_cast<int>(state.range(0));
  const bool reader = rows_read >= 0;
  if (reader && platform_accessibility() == nullptr) {
    state.SkipWithError("this platform has no accessibility to switch on");
    return;
  }
  Window w;
  if (!w.active()) {
    state.SkipWithError("the window did not become active");
    return;
  }
  w.click("Option4");
  w.set_rows(kLargest);
  auto* grid = w.find<QTableWidget>("Grid1");
  std::mt19937 random(5);
  std::uniform_int_distribution<int> element(-32768, 32767);
  for (int r = 1; r <= kLargest; ++r)
    for (int c = 1; c <= kLargest; ++c) grid->item(r, c)->setText(QString::number(element(random)));
  settle();
  // Switched on once the elements are in: a write of a single cell tells a running reader of it.
  ReaderRunning running(reader);

  long cells_read = 0;
  for (auto _ : state) {
    if (reader) cells_read += read_cells(*grid, rows_read);
    const Clock::time_point start = Clock::now();
    w.set_rows(kSmall);
    const bool small = grid->rowCount() == kSmall + 1 && grid->columnCount() == kSmall + 1;
    w.set_rows(kLargest);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!small || grid->rowCount() != kLargest + 1 || grid->columnCount() != kLargest + 1 || w.state().na != kLargest) {
      state.SkipWithError("the grid was not reshaped");
      return;
    }
  }
  state.counters["cells_read"] =
      benchmark::Counter(static_cast<double>(cells_read), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShrinkAndGrowWhileRead)
    ->ArgName("rows_read")
    ->Arg(-1)
    ->Arg(0)
    ->Arg(21)
    ->Arg(41)
    ->Arg(kLargest + 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

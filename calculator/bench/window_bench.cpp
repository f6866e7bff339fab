// What a user of the window waits for: one "=" press with the largest matrices,
// one new size in a size field, the two together, the determinant and inverse at
// the largest orders the window computes, and a size change while a screen reader
// has read the cells.
//
// Every benchmark drives a real, shown and active Form1 on the offscreen platform
// with Qt's key and mouse events, as a user would, and times from the event that
// starts the action until the window has handled every pending event, the repaint
// of the changed grids included (counter paints: grid repaints per action). The
// preparation between two actions (typing a text, putting new elements into a
// grid) is not timed.
//
// A message box that opens during a benchmark is closed by a watchdog and fails
// the benchmark with its text, so a refused input never hangs the run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#endif

#include "form1.h"
#include "order_bounds.h"
#include "undo_history.h"

namespace {

using Clock = std::chrono::steady_clock;
using tolvane::Form1;

constexpr int kLargest = 181;  // the largest size the size fields accept

// A matrix of whole numbers, row-major.
struct Matrix {
  int rows = 0, cols = 0;
  std::vector<int> v;
};

Matrix random_matrix(int rows, int cols, int low, int high, bool nonzero, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> element(low, high);
  Matrix m{rows, cols, std::vector<int>(static_cast<std::size_t>(rows) * cols)};
  for (int& x : m.v) {
    do x = element(random);
    while (nonzero && x == 0);
  }
  return m;
}

// Lets the window handle everything pending: posted events, then the repaints
// they scheduled.
void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Counts the repaints of the grids' cell areas.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// A shown and active window, and the user's actions on it.
class Window {
 public:
  Window() {
    watchdog_.setInterval(20);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { close_box(); });
    watchdog_.start();
    form_ = std::make_unique<Form1>();
    form_->show();
    top()->activateWindow();
    active_ = QTest::qWaitForWindowActive(top());
    for (const char* name : {"Grid1", "Grid2", "Grid3"}) grid(name)->viewport()->installEventFilter(&paints_);
    settle();
  }
  ~Window() {
    form_.reset();
    watchdog_.stop();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  QWidget* top() const { return form_->window(); }
  Form1& form() { return *form_; }
  bool active() const { return active_; }
  const tolvane::WindowState& state() const { return form_->state(); }
  int paints() const { return paints_.paints; }

  template <class W>
  W* find(const char* name) const {
    return top()->findChild<W*>(QString::fromLatin1(name));
  }
  QTableWidget* grid(const char* name) const { return find<QTableWidget>(name); }

  // A left click where the window system would deliver it: on the topmost
  // widget under the middle of the control (the left edge of an option button).
  void click(const char* name) {
    QWidget* w = find<QWidget>(name);
    QPoint local = w->rect().center();
    if (qobject_cast<QRadioButton*>(w) != nullptr) local.setX(std::min(8, w->width() / 2));
    const QPoint in_window = w->mapTo(top(), local);
    QWidget* target = top()->childAt(in_window);
    if (target == nullptr) target = top();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(top(), in_window));
  }

  // Clicks the size field (unless it has the focus) and replaces its text, without Enter.
  void type_size(const char* name, const QString& text) {
    QLineEdit* box = find<QLineEdit>(name);
    if (QApplication::focusWidget() != box) click(name);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    settle();
  }
  void press_enter(const char* name) { QTest::keyClick(find<QLineEdit>(name), Qt::Key_Return); }
  void set_size(const char* name, int size) {
    type_size(name, QString::number(size));
    press_enter(name);
    settle();
  }

  // Puts the elements straight into the grid's cells, as the cell editor would
  // leave them.
  void fill(const char* name, const Matrix& m) {
    QTableWidget* g = grid(name);
    for (int i = 0; i < m.rows; ++i) {
      for (int j = 0; j < m.cols; ++j) {
        if (QTableWidgetItem* cell = g->item(i + 1, j + 1)) cell->setText(QString::number(m.v[i * m.cols + j]));
      }
    }
    settle();
  }

  // The texts of the first messages boxes the watchdog had to close.
  const std::string& boxes() const { return boxes_; }

 private:
  void close_box() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (boxes_.size() < 200) boxes_.append(1, '"').append(box->text().toStdString()).append("\" ");
    box->done(QMessageBox::Ok);
  }

  QTimer watchdog_;
  std::unique_ptr<Form1> form_;
  PaintCounter paints_;
  std::string boxes_;
  bool active_ = false;
};

// Times one action up to the moment the window has handled all it caused.
template <class Action>
double timed(Action&& action) {
  const Clock::time_point start = Clock::now();
  action();
  settle();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool skip_on_box(benchmark::State& state, const Window& w) {
  if (!w.active()) {
    state.SkipWithError("the window did not become active");
    return true;
  }
  if (w.boxes().empty()) return false;
  state.SkipWithError(("a message box opened: " + w.boxes()).c_str());
  return true;
}

// One "=" press for the product of two 181 x 181 matrices. The two variants of A
// alternate, so every press writes every cell of the result grid anew.
//   range: 0 moderate elements (-99..99, results below ten million, shown as plain
//          integers), 1 the whole 16-bit range (results shown in the float form);
//   fresh: 1 when the result grid showed a 2 x 2 result before each press, so the
//          press also grows it to 181 x 181.
void BM_MultiplyPress(benchmark::State& state) {
  const bool full_range = state.range(0) != 0;
  const bool fresh = state.range(1) != 0;
  const int low = full_range ? -32768 : -99;
  const int high = full_range ? 32767 : 99;
  const Matrix a[2] = {random_matrix(kLargest, kLargest, low, high, false, 11),
                       random_matrix(kLargest, kLargest, low, high, false, 12)};
  const Matrix b = random_matrix(kLargest, kLargest, low, high, false, 13);

  Window w;
  w.click("Option3");
  w.set_size("TextN", kLargest);
  w.set_size("TextM", kLargest);
  w.set_size("TextM2", kLargest);
  const tolvane::WindowState& s = w.state();
  if (s.operation != tolvane::Operation::multiplication || s.na != kLargest || s.ma != kLargest || s.nb != kLargest ||
      s.mb != kLargest || s.nc != kLargest || s.mc != kLargest) {
    state.SkipWithError("the window did not take the sizes");
    return;
  }
  w.fill("Grid1", a[1]);
  w.fill("Grid2", b);
  w.click("Command1");  // the focus moves to "=" and stays there
  settle();

  QTableWidget* result = w.grid("Grid3");
  long pressed = 0;
  long paints = 0;
  for (auto _ : state) {
    w.fill("Grid1", a[pressed % 2]);
    if (fresh) {
      result->setRowCount(3);
      result->setColumnCount(3);
      settle();
    }
    const int before = w.paints();
    state.SetIterationTime(timed([&] { w.click("Command1"); }));
    if (w.paints() == before) {
      state.SkipWithError("the result grid was not repainted");
      break;
    }
    paints += w.paints() - before;
    ++pressed;
  }
  if (skip_on_box(state, w)) return;
  if (result->isHidden() || result->rowCount() != kLargest + 1 || result->columnCount() != kLargest + 1) {
    state.SkipWithError("the result is not shown as a 181 x 181 grid");
    return;
  }
  if (!full_range) {
    // Moderate elements give exact sums: check one element of the last product.
    const Matrix& last = a[(pressed - 1) % 2];
    long expected = 0;
    for (int k = 0; k < kLargest; ++k) expected += long{last.v[k]} * b.v[k * kLargest];
    if (result->item(1, 1)->text() != QString::number(expected)) {
      state.SkipWithError("the result grid shows a wrong product");
      return;
    }
  }
  state.counters["paints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MultiplyPress)
    ->ArgNames({"full_range", "fresh"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// "=" clicked straight after typing 181 into TextN (rows of A, which held 2)
// without Enter: leaving the field applies the size first (Grid1 grows to
// 181 x 181, Grid2 is shaped again), then the product is computed and shown.
// The user waits for both.
void BM_SizeThenPress(benchmark::State& state) {
  const Matrix a = random_matrix(kLargest, kLargest, -32768, 32767, false, 21);
  const Matrix b = random_matrix(kLargest, kLargest, -32768, 32767, false, 22);
  Window w;
  w.click("Option3");
  w.set_size("TextN", kLargest);
  w.set_size("TextM", kLargest);
  w.set_size("TextM2", kLargest);
  w.fill("Grid1", a);
  w.fill("Grid2", b);
  QTableWidget* result = w.grid("Grid3");
  for (auto _ : state) {
    w.set_size("TextN", 2);
    w.type_size("TextN", QString::number(kLargest));
    state.SetIterationTime(timed([&] { w.click("Command1"); }));
    if (w.state().na != kLargest || result->isHidden() || result->rowCount() != kLargest + 1) {
      state.SkipWithError("the size was not applied before the product");
      return;
    }
  }
  skip_on_box(state, w);
}
BENCHMARK(BM_SizeThenPress)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new size in TextN, confirmed with Enter, in Addition with 181 columns: the
// rows of both input grids go from 2 to 181 (grow, 2 x 179 x 182 cells to create)
// or from 181 to 2 (shrink). Every iteration makes both changes and times one.
void BM_SizeField(benchmark::State& state) {
  const bool grow = state.range(0) != 0;
  Window w;
  w.set_size("TextM", kLargest);
  w.set_size("TextN", 2);
  if (w.state().na != 2 || w.state().ma != kLargest || w.state().nb != 2 || w.state().mb != kLargest) {
    state.SkipWithError("the window did not take the sizes");
    return;
  }
  QTableWidget* a = w.grid("Grid1");
  QTableWidget* b = w.grid("Grid2");
  long paints = 0;
  for (auto _ : state) {
    for (const int size : {kLargest, 2}) {
      w.type_size("TextN", QString::number(size));
      const int before = w.paints();
      const double seconds = timed([&] { w.press_enter("TextN"); });
      if ((size == kLargest) == grow) {
        state.SetIterationTime(seconds);
        paints += w.paints() - before;
      }
      if (w.state().na != size || a->rowCount() != size + 1 || b->rowCount() != size + 1) {
        state.SkipWithError("the grids were not reshaped");
        return;
      }
    }
  }
  if (skip_on_box(state, w)) return;
  state.counters["paints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SizeField)->ArgName("grow")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ctrl+Z and Ctrl+Y on A after its rows went from 181 to 2 in Addition with 181 columns, with
// elements of the whole 16-bit range: the undo grows both grids back and writes the 2 x 179 x 181
// values that were cut, the redo cuts them again. Every iteration does both and times one.
// Counter step_bytes: what the one step takes in the history.
void BM_UndoShrink(benchmark::State& state) {
  const bool undo = state.range(0) != 0;
  Window w;
  w.set_size("TextM", kLargest);
  w.set_size("TextN", kLargest);
  w.fill("Grid1", random_matrix(kLargest, kLargest, -32768, 32767, false, 101u));
  w.fill("Grid2", random_matrix(kLargest, kLargest, -32768, 32767, false, 103u));
  w.set_size("TextN", 2);
  tolvane::UndoHistory& history = w.form().history();
  if (w.state().na != 2 || history.count() != 3) {
    state.SkipWithError("the window did not take the sizes");
    return;
  }
  QTableWidget* a = w.grid("Grid1");
  const double bytes = static_cast<double>(history.bytes());
  for (auto _ : state) {
    for (const bool undoing : {true, false}) {
      const double seconds = timed([&] { QTest::keyClick(a, undoing ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier); });
      if (undoing == undo) state.SetIterationTime(seconds);
      if (w.state().na != (undoing ? kLargest : 2) || w.state().nb != w.state().na) {
        state.SkipWithError("the step was not undone and redone");
        return;
      }
    }
  }
  if (skip_on_box(state, w)) return;
  state.counters["step_bytes"] = bytes;
}
BENCHMARK(BM_UndoShrink)->ArgName("undo")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// "=" in Determinant or Inverse at the largest order the window computes, on a
// dense matrix of elements -9..9 without zeros: the library does its full work
// (no zero shortcuts, no early overflow), the determinant stays finite and the
// matrix has an inverse, so the inverse is shown in the result grid.
void order_bound_press(benchmark::State& state, tolvane::Operation operation, int order) {
  const Matrix a = random_matrix(order, order, -9, 9, true, 7919u * static_cast<std::uint32_t>(order) + 17u);
  Window w;
  w.click(operation == tolvane::Operation::determinant ? "Option4" : "Option5");
  w.set_size("TextN", order);
  if (w.state().operation != operation || w.state().na != order || w.state().ma != order) {
    state.SkipWithError("the window did not take the order");
    return;
  }
  w.fill("Grid1", a);
  for (auto _ : state) state.SetIterationTime(timed([&] { w.click("Command1"); }));
  if (skip_on_box(state, w)) return;
  const bool det_shown = !w.find<QWidget>("FrameDet")->isHidden() && w.grid("Grid3")->isHidden();
  const bool inverse_shown = !w.grid("Grid3")->isHidden() && w.find<QWidget>("FrameObrat")->isHidden() &&
                             w.grid("Grid3")->rowCount() == order + 1;
  if (operation == tolvane::Operation::determinant ? !det_shown : !inverse_shown)
    state.SkipWithError("no result is shown");
  state.counters["order"] = order;
}

void BM_DeterminantPress(benchmark::State& state) {
  order_bound_press(state, tolvane::Operation::determinant, tolvane::kMaxDeterminantOrder);
}
void BM_InversePress(benchmark::State& state) {
  order_bound_press(state, tolvane::Operation::inverse, tolvane::kMaxInverseOrder);
}
BENCHMARK(BM_DeterminantPress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InversePress)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE

QPlatformAccessibility* platform_accessibility() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration ? integration->accessibility() : nullptr;
}

// Switches accessibility on for as long as it lives, as an assistive technology that registers does.
class ReaderRunning {
 public:
  explicit ReaderRunning(bool on) : on_(on && platform_accessibility() != nullptr) {
    if (on_) platform_accessibility()->setActive(true);
  }
  ~ReaderRunning() {
    if (on_) platform_accessibility()->setActive(false);
  }
  ReaderRunning(const ReaderRunning&) = delete;
  ReaderRunning& operator=(const ReaderRunning&) = delete;

 private:
  bool on_;
};

// Reads the names of the cells in the first `rows` rows through the grid's table interface, which
// makes Qt create and keep the cells' accessible interfaces, as a screen reader's reading does.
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

// Matrix A of the determinant mode from 181 x 181 to 3 x 3 and back to 181 x 181 through its size
// field, as a user types the sizes (or opens a 3 x 3 file and then the large one again), with a
// screen reader running.
//   rows_read: -1 without assistive technology; otherwise accessibility is switched on as a screen
//              reader switches it on, and before each change the cells of the first rows_read grid
//              rows of A (header row included, 182 cells a row) are read through the grid's table
//              interface, as a reader does when the user moves through the cells.
// The reading is not timed; the two size changes are. All variants should cost about the same.
void BM_ShrinkAndGrowWhileRead(benchmark::State& state) {
  const int rows_read = static_cast<int>(state.range(0));
  const bool reader = rows_read >= 0;
  if (reader && platform_accessibility() == nullptr) {
    state.SkipWithError("this platform has no accessibility to switch on");
    return;
  }
  const Matrix a = random_matrix(kLargest, kLargest, -32768, 32767, false, 5);
  Window w;
  w.click("Option4");
  w.set_size("TextN", kLargest);
  w.fill("Grid1", a);
  // Switched on once the elements are in: a write of a single cell tells a running reader of it.
  ReaderRunning running(reader);
  QTableWidget* grid = w.grid("Grid1");
  long cells_read = 0;
  for (auto _ : state) {
    if (reader) cells_read += read_cells(*grid, rows_read);
    bool small = false;
    state.SetIterationTime(timed([&] {
      w.set_size("TextN", 3);
      small = grid->rowCount() == 4 && grid->columnCount() == 4;
      w.set_size("TextN", kLargest);
    }));
    if (!small || grid->rowCount() != kLargest + 1 || grid->columnCount() != kLargest + 1) {
      state.SkipWithError("the grid was not reshaped");
      return;
    }
  }
  if (skip_on_box(state, w)) return;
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

#endif  // TOLVANE_HAVE_QT_GUI_PRIVATE

}  // namespace

int main(int argc, char** argv) {
  // A window needs a platform; without a display the offscreen one serves.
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

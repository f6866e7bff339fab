// A seeded random walk over the real window: characters, keys and clicks on every control, sizes
// typed into the size fields, cells edited, "=" pressed, every message box answered as a user
// would answer it. After each action, once the window is idle, the window's consistency is
// checked: the sizes and the mode's rules, the grids' shape and cell texts, what is shown and
// enabled, the editors and the focus, the time the action took and the message boxes it opened.
//
// Replay: TOLVANE_MONKEY_SEED=<n> (the seed printed at the start), TOLVANE_MONKEY_ACTIONS=<n> to
// stop after n actions, TOLVANE_MONKEY_TRACE=1 to print every action as it runs and the focus and
// the open cell editor's text after it,
// TOLVANE_MONKEY_PAUSE_MS=<n> to let the window's own timers run for n ms before each action, as
// between a user's keystrokes (a walk that differs with the pace shows behaviour that hangs on time).
//
// A walk that fails also writes every action it ran, with the time each took, and the failure to a
// file of its own, tolvane_monkey-<locale>-<time>-<process id>.log in TOLVANE_MONKEY_LOG_DIR (the
// working directory when unset), which a later run does not overwrite. While the walk runs, that
// file holds every action as it starts, so that a crash or a kill (a test runner's time-out) leaves
// the walk up to its last action; a walk that ends by itself without a failure removes it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "form1.h"
#include "platform/conversions.h"

namespace tolvane::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with the two macros tested here, Clang through __has_feature. That
// call sits in a nested #if because a preprocessor without __has_feature could not parse it, even
// behind a defined() test on the same line. The result selects the time limit in kSlowActionMs.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The base seed of both tests when TOLVANE_MONKEY_SEED gives none. The walk draws its choices from
// this number, so changing it replaces the whole sequence of actions that a default run covers.
constexpr std::uint64_t kDefaultSeed = 20240611;
// act() drops the oldest line once the log is longer than this, so a failure report shows the last
// 30 actions, the failing one included.
constexpr int kLogLength = 30;
// The longest a user waits for one action; a sanitized build runs several times slower.
constexpr qint64 kSlowActionMs = kSanitized ? 10000 : 1000;
// An action that has not returned after this long hangs: the process stops with its log.
constexpr int kHangSeconds = 60;
// More boxes than this from one action means a handler keeps re-entering itself.
constexpr int kBoxesPerAction = 3;
// The largest size check() accepts for na, ma, nb, mb, nc and mc, and the bound step() uses to
// tell whether the text in a focused size field needs correcting. It has to agree with the limit
// named in kOutOfRange.
constexpr int kMaxSize = 181;
// The operations by the numbers of their option buttons (Option1..Option6), as the walk counts them.
constexpr int Addition = static_cast<int>(Operation::addition);
constexpr int Subtraction = static_cast<int>(Operation::subtraction);
constexpr int Multiplication = static_cast<int>(Operation::multiplication);
constexpr int Determinant = static_cast<int>(Operation::determinant);
constexpr int Inverse = static_cast<int>(Operation::inverse);
constexpr int Expression = static_cast<int>(Operation::expression);

// box_shown() compares the text of each box with these strings as a whole, so a message whose
// wording changes by one character is reported as an unknown box. kNotANumber is the exception: it
// is also accepted when " Строка " and further text follow it.
const QString kNotPositive = QStringLiteral("Введите число, большее нуля!");
const QString kOutOfRange = QStringLiteral("Введите число от 1 до 181!");
const QString kNotANumber = QStringLiteral("Введите число!");
const QString kBadExpression = QStringLiteral("Ошибка в выражении!");
const QString kBadDimensions = QStringLiteral("Ошибка размерности!");
const QString kOverflow = QStringLiteral("Переполнение!");
const QString kComputeFailed = QStringLiteral("Ошибка вычисления!");
// This message is accepted in the Determinant mode alone and the next one in the Inverse mode
// alone; either of them in another mode fails the walk.
const QString kDeterminantTooLarge =
    QStringLiteral("Порядок матрицы слишком велик! Определитель вычисляется до порядка 25.");
const QString kInverseTooLarge =
    QStringLiteral("Порядок матрицы слишком велик! Обратная матрица вычисляется до порядка 21.");

std::string str(const QString& s) { return s.toStdString(); }

// Gives no value for a variable that is unset, empty or not wholly a decimal number, so "12abc"
// counts as absent and the caller falls back to its default instead of using the leading 12.
std::optional<long long> env_number(const char* name) {
  const QByteArray value = qgetenv(name);
  if (value.isEmpty()) return std::nullopt;
  bool ok = false;
  const long long n = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// splitmix64: the same sequence from the same seed with every compiler and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state moves by a fixed odd constant and wraps modulo 2^64, so it passes through all 2^64
  // values before it repeats. The shifts and multiplications mix a copy, and their result is not
  // fed back into the state.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Returns 0 to n - 1. For n of 1 or less it returns 0 without drawing, so such a call does not
  // advance the sequence and a modulo by zero cannot happen.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Both ends are included: between(1, 4) adds below(4), which is 0 to 3, to 1. A range with hi
  // below lo yields lo.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // percent(25) is true for the draws 0 to 24 out of 0 to 99. It uses one draw whatever the
  // answer, so adding a call shifts all later choices of the walk.
  bool percent(int p) { return below(100) < p; }
  // An index chosen with the given weights.
  int weighted(std::initializer_list<int> weights) {
    // One draw over the sum of the weights is walked down the list. With {20, 30, 25, 12, 8, 5}
    // the total is 100; a draw of 60 loses 20, then 30, and the remaining 10 is below 25, so the
    // index is 2. The weights need not add up to 100.
    int total = 0;
    for (int w : weights) total += w;
    int r = below(total);
    int i = 0;
    for (int w : weights) {
      if (r < w) return i;
      r -= w;
      ++i;
    }
    // Reached when the list is empty or its weights are all zero; otherwise the draw is below the
    // total and the loop returns.
    return 0;
  }
  // The list must not be empty: below(0) gives 0 and items[0] would then lie outside it. The
  // returned reference points into the caller's vector and lives no longer than that vector.
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }

 private:
  std::uint64_t state_;
};

// Qt warnings that name a failed handler of the program (see platform/handler.cpp).
std::atomic<int> g_handler_failures{0};
// Set by MonkeyTest::SetUp() when it installs message_handler, which passes on to it the messages
// it does not filter out. TearDown() installs it again.
QtMessageHandler g_previous_handler = nullptr;
// A message is counted before the filter below can drop it, and act() compares the counter before
// and after an action. The counter is atomic because Qt calls a message handler on whichever
// thread issued the message.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QStringLiteral("tolvane:"))) ++g_handler_failures;
  // The offscreen platform says this for every message box.
  if (text.contains(QStringLiteral("propagateSizeHints"))) return;
  if (g_previous_handler != nullptr) g_previous_handler(type, context, text);
}

// Monkey contains a BoxWatcher by value, so BoxWatcher has to be a complete type first and can
// know Monkey only by this declaration. For the same reason eventFilter() is defined after Monkey,
// where its methods can be called.
class Monkey;

// Answers every message box when it shows, from a timer of its own event loop.
class BoxWatcher : public QObject {
 public:
  // Stores the reference and calls nothing on it: the Monkey passed in is still being constructed
  // when its member watcher_ is initialized.
  explicit BoxWatcher(Monkey& monkey) : monkey_(monkey) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Monkey& monkey_;
};

class Monkey {
 public:
  // The walk follows seed ^ salt; the seed alone is what TOLVANE_MONKEY_SEED gives to replay it.
  Monkey(std::uint64_t seed, std::uint64_t salt, const QLocale& locale, std::string name)
      : rng_(seed ^ salt), seed_(seed), locale_(locale), name_(std::move(name)), watcher_(*this) {}

  ~Monkey() {
    {
      // stop_ changes under the mutex so that the guard thread cannot test it, find it false and
      // then miss the notification on its way into the wait.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    // The thread reads members of this object, so it must have ended before they are destroyed. It
    // is not joinable when run() was not called or returned early because the window did not
    // become active.
    if (hang_guard_.joinable()) hang_guard_.join();
    // Taken off before the windows are destroyed, so the hide events of their teardown no longer
    // reach the watcher.
    qApp->removeEventFilter(&watcher_);
    other_.reset();
    form_.reset();
  }

  // Runs `count` actions; false after the first inconsistency (reported with its log).
  bool run(int count);

  // Called by the watcher.
  void box_shown(QMessageBox* box);
  void box_hidden(QMessageBox* box);

 private:
  // --- the window
  template <class W>
  W* find(const char* name) {
    // The lookup needs both the object name and the type to match, so a control renamed in the
    // window or replaced by another widget class ends up in the branch below.
    W* w = form_->window()->findChild<W*>(QString::fromLatin1(name));
    if (w == nullptr) {
      ADD_FAILURE() << "no control " << name;
      // The whole walk works through these pointers, so a missing control ends the process at
      // once. _Exit runs no destructors and no exit handlers.
      std::_Exit(EXIT_FAILURE);
    }
    return w;
  }
  QWidget* win() const { return form_->window(); }
  const WindowState& st() const { return form_->state(); }
  // The index order TextN, TextM, TextN2, TextM2 must match na, ma, nb, mb in size_value():
  // check() and shrink_sizes() use one index for a field and for the size it shows.
  QLineEdit* size_box(int i) const { return std::array{TextN, TextM, TextN2, TextM2}[static_cast<std::size_t>(i)]; }
  std::int16_t size_value(int i) const {
    return std::array{st().na, st().ma, st().nb, st().mb}[static_cast<std::size_t>(i)];
  }

  // --- actions
  void step();
  // The single gate for touching the window. An action performed outside act() would be missing
  // from the log, the time limit, the hang guard and the consistency check.
  void act(const std::string& what, const std::function<void()>& action);
  void settle();
  void ensure_active();
  QWidget* focus_target() const;
  void send_char(QChar ch, bool keypad = false);
  void send_text(const QString& text);
  void send_key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void click_at(QPoint in_window, bool twice = false);
  void click_widget(QWidget* w);
  bool click_cell(QTableWidget* grid, int row, int col, bool twice = false);
  std::string key_name(Qt::Key key) const;

  void type_random_char();
  void press_random_key();
  void press_control_key();
  void click_option(int k);
  void click_random_cell(bool twice);
  void click_equals();
  void click_random_point();
  void type_size();
  void shrink_sizes();
  void edit_cell();
  void type_expression();
  void set_clipboard();
  void scroll_grid();
  void leave_window();
  void finish_entry(bool in_grid, QTableWidget* grid);

  QString random_size_text();
  QString random_cell_text();

  // --- checks
  std::string check();
  std::string check_grid(const QTableWidget* g, int n, int m, bool input) const;
  std::string check_result(int op, const std::vector<std::vector<double>>& a,
                           const std::vector<std::vector<double>>& b);
  std::vector<std::vector<double>> read(const QTableWidget* g, int n, int m) const;
  void fail(const std::string& why);
  void print_log(std::FILE* out);
  // Writes the whole walk and its failure to a file of its own; called with mutex_ held.
  void keep_log(const std::string& why);
  QString log_path() const;
  void open_journal();
  void close_journal();
  void hang_guard();

  // Also drawn from in box_shown(), one draw per box, so the boxes an action opens influence the
  // choices that follow.
  Random rng_;
  std::uint64_t seed_;
  QLocale locale_;
  std::string name_;
  BoxWatcher watcher_;
  std::unique_ptr<Form1> form_;
  std::unique_ptr<QWidget> other_;  // another program's window

  // Looked up once in run() by object name. The window owns these controls, so the pointers are
  // good until form_ is reset.
  QLineEdit *TextN = nullptr, *TextM = nullptr, *TextN2 = nullptr, *TextM2 = nullptr, *TextExpr = nullptr;
  QLineEdit *Text1 = nullptr, *Text2 = nullptr;
  QTableWidget *Grid1 = nullptr, *Grid2 = nullptr, *Grid3 = nullptr;
  // The button OptionK sits at index K - 1, which is why users of this array subtract one from the
  // mode number.
  std::array<QRadioButton*, 6> Option{};
  QPushButton* Command1 = nullptr;
  QLabel *Label2 = nullptr, *LabelX2 = nullptr, *LabelDet = nullptr;
  QWidget *FrameDet = nullptr, *FrameObrat = nullptr;

  // Progress, for the log and the report.
  int actions_ = 0;
  int limit_ = 0;
  bool failed_ = false;
  std::string failure_;
  bool trace_ = false;
  int pause_ms_ = 0;
  std::map<std::string, int> boxes_by_text_;
  // Findings about boxes are collected here because box_shown() runs deep inside the handler that
  // opened the box. act() turns the first of them into a failure after the action has returned.
  std::vector<std::string> box_problems_;
  int boxes_this_action_ = 0;
  // Boxes shown and not yet hidden. settle() waits for it to reach zero, and act() fails the walk
  // if it does not.
  int boxes_open_ = 0;
  int reactivations_ = 0;
  int oracle_checks_ = 0;
  // Starts below zero so that even a first action measured at 0 ms is recorded as the slowest so
  // far.
  qint64 slowest_ms_ = -1;
  std::string slowest_;
  int biggest_size_ = 0;
  // Indexed directly by the mode number 1 to 6. Entry 0 takes an operation below that range, which
  // act() clamps instead of indexing outside the array.
  std::array<int, 7> mode_actions_{};

  // The last actions, also read by the hang guard's thread.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> log_;
  std::vector<std::string> walk_;  // every action, with the time it took once it has returned
  // Every action as it starts, on disk at once: what is left of a walk that a crash, a kill or an
  // exit ended before it could keep its log. Removed when the walk ends by itself.
  std::FILE* journal_ = nullptr;
  QString journal_path_;
  // The start of the running action on the now_ms() clock, or 0 while none runs. act() writes it
  // and the guard thread reads it without the mutex, hence the atomic.
  std::atomic<long long> action_started_ms_{0};
  // Guarded by mutex_, like log_.
  bool stop_ = false;
  std::thread hang_guard_;
};

// The filter is installed on the application, so it sees the events of all its objects. The cheap
// test of the event type comes first and the cast to QMessageBox after it.
bool BoxWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      if (event->type() == QEvent::Show) {
        monkey_.box_shown(box);
      } else {
        monkey_.box_hidden(box);
      }
    }
  }
  // False lets the event continue to its receiver; the watcher observes and swallows nothing, so a
  // box is still shown and hidden normally.
  return false;
}

// Names a control in the log by its object name. Widgets without one, such as the inner parts of a
// grid, appear by their class name.
std::string focus_name(QWidget* w) {
  if (w == nullptr) return "nothing";
  const QString name = w->objectName();
  return name.isEmpty() ? std::string(w->metaObject()->className()) : str(name);
}

// A monotonic clock, so a change of the system time during a run cannot look like a hang. Its zero
// point is arbitrary and only differences of two readings mean anything.
long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Monkey::run(int count) {
  limit_ = count;
  trace_ = !qEnvironmentVariableIsEmpty("TOLVANE_MONKEY_TRACE");
  pause_ms_ = static_cast<int>(std::clamp<long long>(env_number("TOLVANE_MONKEY_PAUSE_MS").value_or(0), 0, 60000));
  QLocale::setDefault(locale_);
  std::fprintf(stderr, "monkey %s: seed %llu, %d actions (replay with TOLVANE_MONKEY_SEED=%llu)\n", name_.c_str(),
               static_cast<unsigned long long>(seed_), count, static_cast<unsigned long long>(seed_));
  qApp->installEventFilter(&watcher_);
  open_journal();
  form_ = std::make_unique<Form1>();
  TextN = find<QLineEdit>("TextN");
  TextM = find<QLineEdit>("TextM");
  TextN2 = find<QLineEdit>("TextN2");
  TextM2 = find<QLineEdit>("TextM2");
  TextExpr = find<QLineEdit>("TextExpr");
  Text1 = find<QLineEdit>("Text1");
  Text2 = find<QLineEdit>("Text2");
  Grid1 = find<QTableWidget>("Grid1");
  Grid2 = find<QTableWidget>("Grid2");
  Grid3 = find<QTableWidget>("Grid3");
  for (int k = 0; k < 6; ++k)
    Option[static_cast<std::size_t>(k)] = find<QRadioButton>(("Option" + std::to_string(k + 1)).c_str());
  Command1 = find<QPushButton>("Command1");
  Label2 = find<QLabel>("Label2");
  LabelX2 = find<QLabel>("LabelX2");
  LabelDet = find<QLabel>("LabelDet");
  FrameDet = find<QWidget>("FrameDet");
  FrameObrat = find<QWidget>("FrameObrat");

  form_->show();
  win()->activateWindow();
  if (!QTest::qWaitForWindowActive(win())) {
    // Kept like any other failure: a run that fails here otherwise leaves nothing to read later.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      keep_log("the window did not become active");
    }
    ADD_FAILURE() << "monkey " << name_ << ": the window did not become active";
    return false;
  }
  hang_guard_ = std::thread([this] { hang_guard(); });

  const std::string first = check();
  if (!first.empty()) fail("at start-up: " + first);

  QElapsedTimer clock;
  clock.start();
  while (actions_ < limit_ && !failed_) step();
  const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;

  std::fprintf(stderr,
               "monkey %s: %d actions in %.1f s; slowest %lld ms (%s); %d oracle checks of \"=\"; %d window "
               "reactivations; largest size %d\n",
               name_.c_str(), actions_, seconds, static_cast<long long>(slowest_ms_), slowest_.c_str(), oracle_checks_,
               reactivations_, biggest_size_);
  std::fprintf(stderr, "monkey %s: actions per mode:", name_.c_str());
  for (int k = 1; k <= 6; ++k) std::fprintf(stderr, " %d:%d", k, mode_actions_[static_cast<std::size_t>(k)]);
  std::fprintf(stderr, "\nmonkey %s: message boxes:", name_.c_str());
  for (const auto& [text, n] : boxes_by_text_) std::fprintf(stderr, " \"%s\" x%d;", text.c_str(), n);
  std::fprintf(stderr, "\n");
  if (failed_) {
    std::fprintf(stderr, "monkey %s: FAILED at action #%d (seed %llu): %s\n", name_.c_str(), actions_,
                 static_cast<unsigned long long>(seed_), failure_.c_str());
    print_log(stderr);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      keep_log(failure_);
    }
    ADD_FAILURE() << "monkey " << name_ << " failed at action #" << actions_ << " with seed " << seed_ << ": "
                  << failure_;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    close_journal();
  }
  std::fflush(stderr);
  return !failed_;
}

void Monkey::print_log(std::FILE* out) {
  // The caller must not hold mutex_, which is not recursive.
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(out, "monkey %s: the last %zu actions:\n", name_.c_str(), log_.size());
  for (const std::string& line : log_) std::fprintf(out, "  %s\n", line.c_str());
  std::fflush(out);
}

QString Monkey::log_path() const {
  const QString dir = qEnvironmentVariableIsEmpty("TOLVANE_MONKEY_LOG_DIR")
                          ? QDir::currentPath()
                          : qEnvironmentVariable("TOLVANE_MONKEY_LOG_DIR");
  return QDir(dir).filePath(QStringLiteral("tolvane_monkey-%1-%2-%3.log")
                                .arg(QString::fromStdString(name_),
                                     QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                .arg(QCoreApplication::applicationPid()));
}

void Monkey::open_journal() {
  journal_path_ = log_path();
  journal_ = std::fopen(QFile::encodeName(journal_path_).constData(), "w");
  if (journal_ == nullptr) {
    std::fprintf(stderr, "monkey %s: could not open the walk's journal %s\n", name_.c_str(),
                 journal_path_.toLocal8Bit().constData());
    return;
  }
  std::fprintf(journal_,
               "monkey %s: seed %llu (replay with TOLVANE_MONKEY_SEED=%llu); the walk did not end by itself, its "
               "last action is the last line\n",
               name_.c_str(), static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_));
  std::fflush(journal_);
}

// A walk that ended by itself needs no journal: a failed one keeps its whole log through keep_log.
// Called with mutex_ held.
void Monkey::close_journal() {
  if (journal_ == nullptr) return;
  std::fclose(journal_);
  journal_ = nullptr;
  QFile::remove(journal_path_);
}

// Called with mutex_ held.
void Monkey::keep_log(const std::string& why) {
  close_journal();  // the whole log replaces it, possibly under the same name
  const QString path = log_path();
  std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "monkey %s: could not keep the log in %s\n", name_.c_str(), path.toLocal8Bit().constData());
    return;
  }
  std::fprintf(out, "monkey %s: seed %llu (replay with TOLVANE_MONKEY_SEED=%llu TOLVANE_MONKEY_ACTIONS=%d)\n",
               name_.c_str(), static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(seed_), actions_);
  std::fprintf(out, "monkey %s: FAILED at action #%d: %s\n", name_.c_str(), actions_, why.c_str());
  for (const std::string& line : walk_) std::fprintf(out, "%s\n", line.c_str());
  std::fclose(out);
  std::fprintf(stderr, "monkey %s: the whole walk is kept in %s\n", name_.c_str(), path.toLocal8Bit().constData());
}

void Monkey::hang_guard() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, std::chrono::milliseconds(500));
    const long long started = action_started_ms_.load();
    if (stop_ || started == 0 || now_ms() - started < kHangSeconds * 1000LL) continue;
    std::fprintf(stderr, "monkey %s: action #%d has not returned after %d s (seed %llu); the last actions:\n",
                 name_.c_str(), actions_, kHangSeconds, static_cast<unsigned long long>(seed_));
    for (const std::string& line : log_) std::fprintf(stderr, "  %s\n", line.c_str());
    keep_log("action #" + std::to_string(actions_) + " has not returned after " + std::to_string(kHangSeconds) + " s");
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

void Monkey::fail(const std::string& why) {
  // The first reason is kept. Later ones are usually consequences of it and would hide the cause.
  if (failed_) return;
  failed_ = true;
  failure_ = why;
}

// ----------------------------------------------------------------------------------------------
// Message boxes

void Monkey::box_shown(QMessageBox* box) {
  ++boxes_this_action_;
  const std::string text = str(box->text());
  ++boxes_by_text_[text];
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!log_.empty()) log_.back() += "  [box: " + text + "]";
    if (!walk_.empty()) walk_.back() += "  [box: " + text + "]";
  }
  if (trace_) std::fprintf(stderr, "    box: %s\n", text.c_str());
  if (boxes_open_ > 0) box_problems_.push_back("a second message box opened while one was open: " + text);
  ++boxes_open_;
  if (boxes_this_action_ > kBoxesPerAction)
    box_problems_.push_back("more than " + std::to_string(kBoxesPerAction) + " message boxes from one action");
  if (boxes_this_action_ > 50) {
    std::fprintf(stderr, "monkey %s: action #%d keeps opening message boxes (seed %llu)\n", name_.c_str(), actions_,
                 static_cast<unsigned long long>(seed_));
    print_log(stderr);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      keep_log("action #" + std::to_string(actions_) + " keeps opening message boxes");
    }
    std::_Exit(EXIT_FAILURE);
  }

  // What the box looks like, and whether its message fits the window's state.
  if (box->windowTitle() != QStringLiteral("Tolvane")) box_problems_.push_back("box titled " + str(box->windowTitle()));
  if (box->icon() != QMessageBox::NoIcon) box_problems_.push_back("box with an icon: " + text);
  if (box->buttons().size() != 1 || box->button(QMessageBox::Ok) == nullptr)
    box_problems_.push_back("box without a lone OK button: " + text);
  const QString t = box->text();
  QWidget* focus = win()->focusWidget();
  const bool editor_open = !Text1->isHidden() || !Text2->isHidden();
  const int op = static_cast<int>(st().operation);
  if (t == kNotPositive || t == kOutOfRange) {
    bool in_size_box = false;
    for (int i = 0; i < 4; ++i) in_size_box = in_size_box || focus == size_box(i);
    if (!in_size_box) box_problems_.push_back("size message while the focus is not in a size field: " + text);
  } else if (t == kNotANumber || t.startsWith(kNotANumber + QStringLiteral(" Строка "))) {
    // A refused cell entry, or a refused paste on an input grid.
    if (!editor_open && focus != Grid1 && focus != Grid2)
      box_problems_.push_back("\"" + text + "\" with no cell editor open and no input grid focused");
  } else if (t == kBadExpression || t == kBadDimensions) {
    if (op != Expression) box_problems_.push_back("expression message outside the expression mode: " + text);
  } else if (t == kDeterminantTooLarge || t == kInverseTooLarge) {
    if (op != (t == kDeterminantTooLarge ? Determinant : Inverse))
      box_problems_.push_back("order message in mode " + std::to_string(op) + ": " + text);
  } else if (t != kOverflow && t != kComputeFailed) {
    box_problems_.push_back("unknown message box: " + text);
  }

  // Answer as a user would, once the box's own event loop runs: OK clicked, or Enter, Escape or
  // the space bar on the button.
  const int how = rng_.below(4);
  QPointer<QMessageBox> guarded(box);
  QTimer::singleShot(1, box, [this, guarded, how, text] {
    if (!guarded || !guarded->isVisible()) return;
    // Under a window manager the box is laid out, mapped and activated a little later, and its
    // OK button has no height until then; a user answers a box only once it is on the screen.
    (void)QTest::qWaitFor(
        [guarded] {
          return !guarded || !guarded->isVisible() ||
                 (guarded->windowHandle() != nullptr && guarded->windowHandle()->isExposed() &&
                  QApplication::activeWindow() == guarded.data());
        },
        2000);
    if (!guarded || !guarded->isVisible()) return;
    QAbstractButton* ok = guarded->button(QMessageBox::Ok);
    switch (how) {
      case 0:
        if (ok != nullptr) QTest::mouseClick(ok, Qt::LeftButton);
        break;
      case 1: QTest::keyClick(guarded.data(), Qt::Key_Return); break;
      case 2: QTest::keyClick(guarded.data(), Qt::Key_Escape); break;
      default:
        if (ok != nullptr) QTest::keyClick(ok, Qt::Key_Space);
        break;
    }
    // A box that did not close on its answer fails the walk; it is closed so that the run can end.
    if (guarded && guarded->isVisible()) {
      box_problems_.push_back("the box did not close on its answer: " + text);
      QTimer::singleShot(200, guarded.data(), [guarded] {
        if (guarded && guarded->isVisible()) guarded->done(QMessageBox::Ok);
      });
    }
  });
}

void Monkey::box_hidden(QMessageBox*) {
  // A Hide that had no counted Show before it must not push the count below zero, since settle()
  // and act() wait for exactly zero.
  if (boxes_open_ > 0) --boxes_open_;
}

// ----------------------------------------------------------------------------------------------
// Driving the window

void Monkey::ensure_active() {
  if (QApplication::activeWindow() == win()) return;
  // The offscreen platform has no window manager to give the activation back when a box closes.
  ++reactivations_;
  win()->activateWindow();
  (void)QTest::qWaitForWindowActive(win(), 2000);
}

void Monkey::settle() {
  // Handling one event can post others, such as a delayed layout or a queued signal, so a single
  // pass may leave work behind. Three passes are a fixed bound, so events that keep posting new
  // ones cannot hold the walk here.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // A box whose answer is still on its way.
  (void)QTest::qWaitFor([this] { return boxes_open_ == 0 && QApplication::activeModalWidget() == nullptr; }, 3000);
  // A step view a double click or F9 opened is a window of its own, which the walk does not drive:
  // it is closed, and the activation goes back to the window.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // The window itself is excluded, and the object name limits the closing to step views; message
    // boxes and the window of leave_window() are left alone.
    if (top != win() && top->isVisible() && top->objectName() == QLatin1String("stepWindow")) {
      top->close();
      ensure_active();
    }
  }
  // Under a window manager the activation comes back to the window asynchronously once a box has
  // closed, and until it does no widget has the focus. A user does not outpace the window manager,
  // so the checks wait for it; a window that stays inactive still fails them.
  if (QApplication::activeWindow() != win())
    (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == win(); }, 2000);
}

void Monkey::act(const std::string& what, const std::function<void()>& action) {
  if (failed_ || actions_ >= limit_) return;
  if (pause_ms_ > 0) QTest::qWait(pause_ms_);
  ensure_active();
  ++actions_;
  ++mode_actions_[static_cast<std::size_t>(std::clamp<int>(static_cast<int>(st().operation), 0, 6))];
  std::string line = "#" + std::to_string(actions_) + " [mode " + std::to_string(static_cast<int>(st().operation)) +
                     " A " + std::to_string(st().na) + "x" + std::to_string(st().ma) + " B " + std::to_string(st().nb) +
                     "x" + std::to_string(st().mb) + "] " + what;
  if (trace_) std::fprintf(stderr, "%s\n", line.c_str());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (journal_ != nullptr) {
      std::fprintf(journal_, "%s\n", line.c_str());
      std::fflush(journal_);
    }
    walk_.push_back(line);
    log_.push_back(std::move(line));
    while (log_.size() > kLogLength) log_.pop_front();
  }
  boxes_this_action_ = 0;
  box_problems_.clear();
  const int handler_failures_before = g_handler_failures.load();

  QElapsedTimer timer;
  timer.start();
  action_started_ms_ = now_ms();
  action();
  settle();
  action_started_ms_ = 0;
  const qint64 ms = timer.elapsed();
  if (trace_) {
    std::fprintf(stderr, "    -> focus %s", focus_name(QApplication::focusWidget()).c_str());
    for (QLineEdit* editor : {Text1, Text2})
      if (!editor->isHidden())
        std::fprintf(stderr, "; %s \"%s\" selected \"%s\" cursor %d", str(editor->objectName()).c_str(),
                     str(editor->text()).c_str(), str(editor->selectedText()).c_str(), editor->cursorPosition());
    std::fprintf(stderr, "\n");
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    walk_.back() += "  (" + std::to_string(ms) + " ms)";
  }

  if (ms > slowest_ms_) {
    slowest_ms_ = ms;
    slowest_ = "#" + std::to_string(actions_) + " " + what;
  }
  if (!box_problems_.empty()) return fail(box_problems_.front());
  if (g_handler_failures.load() != handler_failures_before) return fail("a handler failed (see the warning above)");
  if (boxes_open_ != 0 || QApplication::activeModalWidget() != nullptr) return fail("a message box is still open");
  if (ms > kSlowActionMs) return fail("the action took " + std::to_string(ms) + " ms");
  const std::string why = check();
  if (!why.empty()) fail(why);
}

// Falls back to the window when no widget has the focus, so a key event has a receiver in any
// case.
QWidget* Monkey::focus_target() const {
  QWidget* f = QApplication::focusWidget();
  return f != nullptr ? f : win();
}

void Monkey::send_char(QChar ch, bool keypad) {
  // Qt's key codes for digits and Latin letters equal the upper-case character codes. So 'a' is
  // sent as Key_A with the text "a": the code tells which key was pressed and the text which
  // character it produced.
  const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
  QTest::sendKeyEvent(QTest::Click, focus_target(), key, QString(ch), keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

void Monkey::send_text(const QString& text) {
  // send_char() looks up the focus anew for each character. That matters when the first character
  // typed on a grid opens a cell editor: the rest must go to the editor.
  for (QChar ch : text) send_char(ch);
}

void Monkey::send_key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = focus_target();
  // The keypad Enter is sent with its "\r" text and the keypad modifier added, so that it arrives
  // as a key of the keypad and stays distinct from Return.
  if (key == Qt::Key_Enter) {
    QTest::sendKeyEvent(QTest::Click, target, key, QStringLiteral("\r"), modifiers | Qt::KeypadModifier);
  } else {
    QTest::keyClick(target, key, modifiers);
  }
}

// A click goes to the topmost visible control under the point, as the window system gives it.
void Monkey::click_at(QPoint in_window, bool twice) {
  QWidget* target = win()->childAt(in_window);
  // No child at the point means the bare background of the window, which then receives the click
  // itself.
  if (target == nullptr) target = win();
  const QPoint local = target->mapFrom(win(), in_window);
  if (twice) {
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, local);
  } else {
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
  }
}

void Monkey::click_widget(QWidget* w) {
  // The click is aimed at a place and not at the widget: click_at() looks up again what lies
  // there. If another control covers the point, or this one is hidden, the click goes elsewhere,
  // as it would for a user.
  QPoint local = w->rect().center();
  // An option button reacts on its indicator and caption, which start at its left edge.
  if (qobject_cast<QRadioButton*>(w) != nullptr) local.setX(std::min(8, w->width() / 2));
  click_at(w->mapTo(win(), local));
}

// Row and column 0 are the headers, so matrix elements start at (1, 1). Returns false without
// clicking when the cell does not exist or cannot be brought into view.
bool Monkey::click_cell(QTableWidget* grid, int row, int col, bool twice) {
  const QModelIndex index = grid->model()->index(row, col);
  if (!index.isValid()) return false;
  // Has to come before visualRect(), whose answer depends on the scroll position.
  grid->scrollTo(index);
  const QRect r = grid->visualRect(index);
  if (r.isEmpty()) return false;
  const QPoint p = grid->viewport()->mapTo(win(), r.center());
  // Only a point inside the grid's visible area is where a user can click the cell.
  if (!grid->viewport()->rect().contains(r.center())) return false;
  click_at(p, twice);
  return true;
}

std::string Monkey::key_name(Qt::Key key) const {
  switch (key) {
    case Qt::Key_Return: return "Return";
    case Qt::Key_Enter: return "keypad Enter";
    case Qt::Key_Escape: return "Escape";
    case Qt::Key_Tab: return "Tab";
    case Qt::Key_Backtab: return "Shift+Tab";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Down: return "Down";
    case Qt::Key_Left: return "Left";
    case Qt::Key_Right: return "Right";
    case Qt::Key_Backspace: return "Backspace";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Home: return "Home";
    case Qt::Key_End: return "End";
    case Qt::Key_PageUp: return "Page Up";
    case Qt::Key_PageDown: return "Page Down";
    default: return "key " + std::to_string(static_cast<int>(key));
  }
}

void Monkey::type_random_char() {
  static const QString kLatin = QStringLiteral("abcdefxyzABEXeE");
  static const QString kCyrillic = QStringLiteral("абвгджзийклмнопрстуфхцчшщъыьэюяАБВЖЯёЁ");
  static const QString kPunctuation = QStringLiteral("+*()/=;'\"_!?№");
  QChar ch;
  bool keypad = false;
  // The weights add up to 100 and read as percentages: 45 for a digit, 8 for '-', 6 each for ','
  // and '.'. A draw of 55 loses 45, then 8, and the remaining 2 falls below 6, so the index is 2,
  // the comma. Another 8 percent are digits sent as keypad keys.
  switch (rng_.weighted({45, 8, 6, 6, 8, 6, 5, 8, 8})) {
    case 0: ch = QChar(u'0' + rng_.below(10)); break;
    case 1: ch = u'-'; break;
    case 2: ch = u','; break;
    case 3: ch = u'.'; break;
    case 4: ch = kLatin.at(rng_.below(static_cast<int>(kLatin.size()))); break;
    case 5: ch = kCyrillic.at(rng_.below(static_cast<int>(kCyrillic.size()))); break;
    case 6: ch = u' '; break;
    case 7: ch = kPunctuation.at(rng_.below(static_cast<int>(kPunctuation.size()))); break;
    default:
      ch = QChar(u'0' + rng_.below(10));
      keypad = true;
      break;
  }
  act("type '" + str(QString(ch)) + "'" + (keypad ? " on the keypad" : "") + " into " +
          focus_name(QApplication::focusWidget()),
      [this, ch, keypad] { send_char(ch, keypad); });
}

void Monkey::press_random_key() {
  // Repeated entries are the weights: Return and Tab stand here three times among 23 entries,
  // Delete once.
  static const std::vector<Qt::Key> keys = {
      Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Enter,   Qt::Key_Escape,    Qt::Key_Escape,
      Qt::Key_Tab,    Qt::Key_Tab,    Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Up,        Qt::Key_Up,
      Qt::Key_Down,   Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right,   Qt::Key_Backspace, Qt::Key_Backspace,
      Qt::Key_Delete, Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageUp,  Qt::Key_PageDown};
  const Qt::Key key = rng_.pick(keys);
  // Shift+Tab reaches a program as Backtab with the Shift modifier still set, so it is sent that
  // way.
  const Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
  act("press " + key_name(key) + " in " + focus_name(QApplication::focusWidget()),
      [this, key, mods] { send_key(key, mods); });
}

void Monkey::press_control_key() {
  static const std::vector<Qt::Key> keys = {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z};
  // Draws 0 to 6 for five Latin keys: 0 to 4 select one of them, 5 and 6 the two Cyrillic letters
  // handled below.
  const int i = rng_.below(static_cast<int>(keys.size()) + 2);
  if (i >= static_cast<int>(keys.size())) {
    // Copy and paste on a Russian keyboard layout: Ctrl with the Cyrillic letters on C and V.
    const char16_t letter = i == static_cast<int>(keys.size()) ? u'\u0421' : u'\u041C';
    return act("press Ctrl+" + str(QString(QChar(letter))) + " in " + focus_name(QApplication::focusWidget()),
               [this, letter] {
                 // The text is empty because a key pressed with Ctrl types no character. The key
                 // code carries the Cyrillic letter, which is what distinguishes this from Ctrl+C
                 // and Ctrl+V.
                 QTest::sendKeyEvent(QTest::Click, focus_target(), static_cast<Qt::Key>(letter), QString(),
                                     Qt::ControlModifier);
               });
  }
  const Qt::Key key = keys[static_cast<std::size_t>(i)];
  act("press Ctrl+" + std::string(1, static_cast<char>(key)) + " in " + focus_name(QApplication::focusWidget()),
      [this, key] { send_key(key, Qt::ControlModifier); });
}

void Monkey::click_option(int k) {
  // k runs from 1 to 6. The click goes through act() like a user's, so an open entry with an
  // unreadable text may refuse it and leave the mode as it was.
  act("click Option" + std::to_string(k), [this, k] { click_widget(Option[static_cast<std::size_t>(k - 1)]); });
}

void Monkey::click_random_cell(bool twice) {
  std::vector<QTableWidget*> grids;
  for (QTableWidget* g : {Grid1, Grid2, Grid3})
    if (g->isVisible()) grids.push_back(g);
  if (grids.empty()) return;
  QTableWidget* g = rng_.pick(grids);
  // Mostly matrix cells, sometimes a header.
  const int row = rng_.percent(90) ? rng_.between(1, std::max(1, g->rowCount() - 1)) : 0;
  // Row and column are drawn independently, so about 81 percent of the clicks hit a matrix cell,
  // 18 percent a row or column header and 1 percent the corner. The max() above and here keeps the
  // range valid for a grid that has nothing but headers.
  const int col = rng_.percent(90) ? rng_.between(1, std::max(1, g->columnCount() - 1)) : 0;
  act(std::string(twice ? "double-click " : "click ") + str(g->objectName()) + " cell (" + std::to_string(row) + "," +
          std::to_string(col) + ")",
      [this, g, row, col, twice] { click_cell(g, row, col, twice); });
}

// Reads a shown matrix as numbers; an unreadable cell reads as NaN.
std::vector<std::vector<double>> Monkey::read(const QTableWidget* g, int n, int m) const {
  // The result is n x m without the headers, which is why the cell is taken from (i + 1, j + 1). A
  // NaN from an unreadable cell cannot pass the comparison in check_result(), so it surfaces as a
  // wrong result.
  std::vector<std::vector<double>> a(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(m)));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const QTableWidgetItem* item = g->item(i + 1, j + 1);
      bool ok = false;
      const double v = item != nullptr ? locale_.toDouble(item->text(), &ok) : 0;
      a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = ok ? v : std::nan("");
    }
  }
  return a;
}

void Monkey::click_equals() {
  const int before = actions_;
  act("click Command1", [this] { click_widget(Command1); });
  // A press that no refusal stopped (a refusal shows its box) has computed the grids as they are
  // now, an entry left on the way included; the sum, difference, product and small determinants
  // are compared with a direct computation. A walk that ended before the press (its last action the
  // one before) has no result of these grids to compare.
  if (actions_ == before || failed_ || boxes_this_action_ != 0) return;
  const auto as_integers = [](const QTableWidget* g, int n, int m) {
    std::vector<std::vector<double>> v(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(m)));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) {
        const QTableWidgetItem* item = g->item(i + 1, j + 1);
        const auto x = item != nullptr ? platform::text_to_integer(item->text()) : std::nullopt;
        v[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = x ? *x : std::nan("");
      }
    return v;
  };
  const std::string why = check_result(static_cast<int>(st().operation), as_integers(Grid1, st().na, st().ma),
                                       as_integers(Grid2, st().nb, st().mb));
  if (!why.empty()) fail(why);
}

// Returns an empty string for a correct result and also where nothing is compared: the inverse,
// expressions, determinants above order 3 and determinants with large elements.
std::string Monkey::check_result(int op, const std::vector<std::vector<double>>& a,
                                 const std::vector<std::vector<double>>& b) {
  const int na = st().na, ma = st().ma, mb = st().mb;
  if (op == Determinant && na <= 3) {
    double biggest = 0;
    for (const auto& row : a)
      for (double x : row) biggest = std::max(biggest, std::fabs(x));
    // With elements up to 100, an order 3 determinant is a sum of six products of at most
    // 1,000,000, so it stays within 6,000,000. That is exact in a double and, being below 2^24, in
    // the float used for the expected text too.
    if (biggest > 100) return {};
    double det = 0;
    // Orders 1 and 2 are written out and order 3 is expanded along the first row. For {{1, 2}, {3,
    // 4}} this gives 1 * 4 - 2 * 3 = -2, expected in the label in its integer form.
    if (na == 1) det = a[0][0];
    if (na == 2) det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    if (na == 3)
      det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    ++oracle_checks_;
    // The determinant panel and the result grid exclude each other after a determinant, so both
    // are tested before the text.
    if (!FrameDet->isVisible() || Grid3->isVisible()) return "the determinant panel is not shown after \"=\"";
    // A determinant beyond the 16-bit range shows in the float form of the result grid.
    const QString expected = std::fabs(det) <= 32767 ? platform::integer_to_text(static_cast<std::int16_t>(det))
                                                     : platform::float_to_text(static_cast<float>(det));
    if (LabelDet->text() != expected)
      return "determinant shown as " + str(LabelDet->text()) + ", expected " + str(expected);
    return {};
  }
  if (op != Addition && op != Subtraction && op != Multiplication) return {};
  ++oracle_checks_;
  const int n = na;
  // A product has the rows of A and the columns of B: 2 x 3 times 3 x 5 is 2 x 5. A sum or
  // difference has the shape of A.
  const int m = op == Multiplication ? mb : ma;
  if (!Grid3->isVisible()) return "the result grid is not shown after \"=\"";
  // The header row and column add one to each dimension. The shape is tested before read() goes
  // through the cells.
  if (Grid3->rowCount() != n + 1 || Grid3->columnCount() != m + 1)
    return "the result grid has " + std::to_string(Grid3->rowCount()) + "x" + std::to_string(Grid3->columnCount()) +
           " cells for a " + std::to_string(n) + "x" + std::to_string(m) + " result";
  const auto c = read(Grid3, n, m);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const auto si = static_cast<std::size_t>(i);
      const auto sj = static_cast<std::size_t>(j);
      // Computed in double, where sums and products of 16-bit numbers stay exact. For a product,
      // row (1, 2) of A and column (3, 4) of B give 3 + 8 = 11.
      double expected = 0;
      if (op == Addition) expected = a[si][sj] + b[si][sj];
      if (op == Subtraction) expected = a[si][sj] - b[si][sj];
      if (op == Multiplication)
        for (int k = 0; k < ma; ++k)
          expected += a[si][static_cast<std::size_t>(k)] * b[static_cast<std::size_t>(k)][sj];
      const double shown = c[si][sj];
      // The tolerance is relative, for results shown in the float form, plus a tiny absolute part
      // for an expected zero. For 40000 it is about 0.04. The comparison is written as a negated
      // "<=" so that a NaN, for which any such comparison is false, counts as a difference.
      if (!(std::fabs(shown - expected) <= 1e-6 * std::fabs(expected) + 1e-9))
        return "result cell (" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ") shows " +
               str(Grid3->item(i + 1, j + 1)->text()) + ", expected " + std::to_string(expected);
    }
  }
  return {};
}

void Monkey::click_random_point() {
  const int x = rng_.below(win()->width());
  const int y = rng_.below(win()->height());
  // Looked up for the log line only; click_at() finds the target again when the action runs.
  QWidget* under = win()->childAt(QPoint(x, y));
  act("click the window at (" + std::to_string(x) + "," + std::to_string(y) + ") on " + focus_name(under),
      [this, x, y] { click_at(QPoint(x, y)); });
}

QString Monkey::random_size_text() {
  // Both sides of the upper limit (181 and 182) and of zero, the ends of the 16-bit range,
  // fractions with a comma and with a point, blanks, an exponent, a non-Latin digit and plain
  // words.
  static const std::vector<QString> odd = {
      QStringLiteral("0"),     QStringLiteral("-1"),    QStringLiteral("181"),    QStringLiteral("182"),
      QStringLiteral("40000"), QStringLiteral(""),      QStringLiteral("два"),    QStringLiteral("abc"),
      QStringLiteral("2x"),    QStringLiteral("2,5"),   QStringLiteral("2.5"),    QStringLiteral("3,5"),
      QStringLiteral("2,7"),   QStringLiteral("05"),    QStringLiteral(" 3 "),    QStringLiteral("+4"),
      QStringLiteral("1e1"),   QStringLiteral("32767"), QStringLiteral("-32768"), QStringLiteral("7"),
      QStringLiteral("12"),    QStringLiteral("17"),    QStringLiteral("0,4"),    QStringLiteral("-0"),
      QStringLiteral("1 0"),   QStringLiteral("١")};
  // 78 percent are ordinary sizes. The weighted index 0 to 5 plus one gives 1 to 6, with 2 the
  // most frequent, so most matrices stay small and the actions quick.
  if (rng_.percent(78)) return QString::number(rng_.weighted({20, 30, 25, 12, 8, 5}) + 1);
  return rng_.pick(odd);
}

QString Monkey::random_cell_text() {
  // Cell texts are built with the decimal mark of the locale and, less often, with the other of
  // the two marks, so that both spellings are typed in both test runs.
  const QChar sep = locale_.decimalPoint().at(0);
  const QChar other = sep == u',' ? u'.' : u',';
  switch (rng_.weighted({55, 10, 5, 10, 8, 5, 4, 3})) {
    case 0: return QString::number(rng_.between(-99, 99));
    case 1: return QString::number(rng_.between(0, 9)) + sep + QString::number(rng_.between(0, 9));
    case 2: return QString::number(rng_.between(0, 9)) + other + QString::number(rng_.between(0, 9));
    case 3: {
      // Values at the ends of the 16-bit range and just beyond them, and two in exponent form.
      static const std::vector<QString> big = {QStringLiteral("32767"), QStringLiteral("-32768"),
                                               QStringLiteral("40000"), QStringLiteral("32768"),
                                               QStringLiteral("1e4"),   QStringLiteral("-1E+04")};
      return rng_.pick(big);
    }
    case 4: {
      static const std::vector<QString> words = {QStringLiteral("x"), QStringLiteral("ж"),  QStringLiteral("abc"),
                                                 QStringLiteral("-"), QStringLiteral("Ф1"), QStringLiteral("1-")};
      return rng_.pick(words);
    }
    case 5: return QStringLiteral(" ") + QString::number(rng_.between(0, 9)) + QStringLiteral(" ");
    // Half a unit beyond the largest 16-bit integer, and in the default case beyond the smallest,
    // where rounding and the range test meet.
    case 6: return QStringLiteral("32767") + sep + QStringLiteral("5");
    default: return QStringLiteral("-32768") + sep + QStringLiteral("5");
  }
}

// Leaves an entry the way users do: Enter, Tab, a click elsewhere, or not at all.
void Monkey::finish_entry(bool in_grid, QTableWidget* grid) {
  if (in_grid) {
    // Up and Down are among the ways to leave a cell entry; in a size field the other branch uses
    // "=" instead. A click on an option leaves the entry by way of a mode switch, so applying the
    // text and reshaping the grids meet in one action.
    switch (rng_.weighted({40, 10, 10, 10, 10, 10, 10})) {
      case 0: act("press Return", [this] { send_key(Qt::Key_Return); }); break;
      case 1: act("press Escape", [this] { send_key(Qt::Key_Escape); }); break;
      case 2: act("press Up", [this] { send_key(Qt::Key_Up); }); break;
      case 3: act("press Down", [this] { send_key(Qt::Key_Down); }); break;
      case 4: act("press Tab", [this] { send_key(Qt::Key_Tab); }); break;
      case 5: click_random_cell(false); break;
      default: click_option(rng_.between(1, 6)); break;
    }
    return;
  }
  (void)grid;
  switch (rng_.weighted({50, 20, 10, 10, 10})) {
    case 0: act("press Return", [this] { send_key(Qt::Key_Return); }); break;
    case 1: act("press Tab", [this] { send_key(Qt::Key_Tab); }); break;
    case 2: click_random_cell(false); break;
    case 3: click_equals(); break;
    // The text stays in the focused field without being applied. check() allows that for the field
    // with the focus, and the following steps meet the unfinished entry.
    default: break;
  }
}

void Monkey::type_size() {
  // Only fields a user could type into are candidates. Which ones these are depends on the mode:
  // in the Determinant mode, for example, the fields of B are hidden and TextM is disabled.
  std::vector<int> boxes;
  for (int i = 0; i < 4; ++i)
    if (size_box(i)->isVisible() && size_box(i)->isEnabled()) boxes.push_back(i);
  const int i = rng_.pick(boxes);
  QLineEdit* box = size_box(i);
  const QString text = random_size_text();
  act("click " + str(box->objectName()), [this, box] { click_widget(box); });
  if (QApplication::focusWidget() != box) return;  // the click was refused: another entry holds the focus
  act("press Ctrl+A", [this] { send_key(Qt::Key_A, Qt::ControlModifier); });
  act("type \"" + str(text) + "\"", [this, text] {
    // Typing an empty text would send no key and leave the old one in place. Ctrl+A has selected
    // it, so one Backspace clears the field.
    if (text.isEmpty()) {
      send_key(Qt::Key_Backspace);
    } else {
      send_text(text);
    }
  });
  finish_entry(false, nullptr);
}

// Brings sizes above a dozen back down soon, so that the walk stays quick.
void Monkey::shrink_sizes() {
  for (int i = 0; i < 4; ++i) {
    // Handles the first size above 12 and returns, so one call corrects at most one size. step()
    // comes back here while a large one remains.
    if (size_value(i) <= 12) continue;
    QLineEdit* box = size_box(i);
    if (!box->isVisible() || !box->isEnabled()) {
      click_option(Expression);  // every size field is open there
      return;
    }
    const QString text = QString::number(rng_.between(1, 4));
    act("click " + str(box->objectName()), [this, box] { click_widget(box); });
    // The click did not give the field the focus, for instance because a refused entry kept it.
    // Typing now would land in that entry.
    if (QApplication::focusWidget() != box) return;
    act("press Ctrl+A", [this] { send_key(Qt::Key_A, Qt::ControlModifier); });
    act("type \"" + str(text) + "\"", [this, text] { send_text(text); });
    act("press Return", [this] { send_key(Qt::Key_Return); });
    return;
  }
}

void Monkey::edit_cell() {
  std::vector<QTableWidget*> grids;
  for (QTableWidget* g : {Grid1, Grid2})
    if (g->isVisible()) grids.push_back(g);
  QTableWidget* g = rng_.pick(grids);
  const int row = rng_.between(1, std::max(1, g->rowCount() - 1));
  const int col = rng_.between(1, std::max(1, g->columnCount() - 1));
  const QString text = random_cell_text();
  act("click " + str(g->objectName()) + " cell (" + std::to_string(row) + "," + std::to_string(col) + ")",
      [this, g, row, col] { click_cell(g, row, col); });
  // Without the focus on the grid the text would go to some other control, so the entry is given
  // up after the click.
  if (QApplication::focusWidget() != g) return;
  // Typed straight onto the grid, without a double click, so the first character is the one that
  // opens the editor.
  act("type \"" + str(text) + "\"", [this, text] { send_text(text); });
  finish_entry(true, g);
}

void Monkey::type_expression() {
  // Correct expressions beside empty, unfinished, unbalanced, lower-case and space-padded ones,
  // one with Cyrillic letters that look like A and B, and two of 29 and 30 characters, about the
  // length the field holds.
  static const std::vector<QString> expressions = {QStringLiteral("A+B"),
                                                   QStringLiteral("A*B"),
                                                   QStringLiteral("A-B*A"),
                                                   QStringLiteral("(A+B)*A"),
                                                   QStringLiteral("A+B*A-B"),
                                                   QStringLiteral(""),
                                                   QStringLiteral("A+"),
                                                   QStringLiteral("AB"),
                                                   QStringLiteral("a+b"),
                                                   QStringLiteral("((A)"),
                                                   QStringLiteral("А+В"),
                                                   QStringLiteral("B*B*B"),
                                                   QStringLiteral("A*A*A*A*A*A*A*A*A*A*A*A*A*A*A"),
                                                   QStringLiteral("-A"),
                                                   QStringLiteral("(((((A)))))"),
                                                   QStringLiteral("A+B+A+B+A+B+A+B+A+B+A+B+A+B+A+"),
                                                   QStringLiteral(" A + B "),
                                                   QStringLiteral("A*(B-A)")};
  QString text;
  if (rng_.percent(80)) {
    text = rng_.pick(expressions);
  } else {
    static const QString alphabet = QStringLiteral("AB+-*()ab  AB*+жC1");
    // Up to 34 characters, so some texts run past the 30 the field accepts. Characters that stand
    // in the alphabet more than once, such as A, B and the blank, are drawn more often.
    const int length = rng_.between(1, 34);
    for (int i = 0; i < length; ++i) text += alphabet.at(rng_.below(static_cast<int>(alphabet.size())));
  }
  act("click TextExpr", [this] { click_widget(TextExpr); });
  if (QApplication::focusWidget() != TextExpr) return;
  act("press Ctrl+A", [this] { send_key(Qt::Key_A, Qt::ControlModifier); });
  act("type \"" + str(text) + "\"", [this, text] {
    if (text.isEmpty()) {
      send_key(Qt::Key_Backspace);
    } else {
      send_text(text);
    }
  });
  // The press of "=" follows in the same step, so a faulty expression meets its evaluation before
  // another action can replace it.
  click_equals();
}

void Monkey::set_clipboard() {
  // Single values, a 2 x 2 block with tabs and line breaks, a column, a value beyond 16 bits,
  // words and an expression. They are pasted later, when press_control_key() draws a paste, into
  // whatever has the focus then.
  static const std::vector<QString> texts = {
      QStringLiteral("5"),   QStringLiteral("абв"),     QStringLiteral("1\t2\n3\t4"),
      QStringLiteral(""),    QStringLiteral("99999"),   QStringLiteral("-0,5"),
      QStringLiteral("2.5"), QStringLiteral("7\n8\n9"), QStringLiteral("A*B")};
  const QString text = rng_.pick(texts);
  act("another program copies \"" + str(text) + "\"", [text] { QGuiApplication::clipboard()->setText(text); });
}

// The mouse wheel over a shown grid, which scrolls it without taking the focus, or a click on one
// of its scroll bars, which pages it (and gives the grid the focus).
void Monkey::scroll_grid() {
  std::vector<QTableWidget*> grids;
  for (QTableWidget* g : {Grid1, Grid2, Grid3})
    if (g->isVisible()) grids.push_back(g);
  QTableWidget* g = rng_.pick(grids);
  std::vector<QScrollBar*> bars;
  // A scroll bar is visible only while the matrix does not fit its grid, so for small matrices the
  // list stays empty and the wheel is used.
  for (QScrollBar* bar : {g->horizontalScrollBar(), g->verticalScrollBar()})
    if (bar->isVisible()) bars.push_back(bar);
  if (!bars.empty() && rng_.percent(30)) {
    QScrollBar* bar = rng_.pick(bars);
    const QPoint at(rng_.below(bar->width()), rng_.below(bar->height()));
    act("click the " + std::string(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal") + " scroll bar of " +
            str(g->objectName()) + " at (" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ")",
        [this, bar, at] { click_at(bar->mapTo(win(), at)); });
    return;
  }
  // One notch of an ordinary mouse wheel is 120 units in Qt, positive when turned away from the
  // user.
  const int delta = rng_.percent(50) ? 120 : -120;
  const bool sideways = rng_.percent(30);
  act(std::string("turn the wheel ") + (delta > 0 ? "up" : "down") + (sideways ? " with Alt" : "") + " over " +
          str(g->objectName()),
      [g, delta, sideways] {
        QWidget* port = g->viewport();
        const QPointF local = port->rect().center();
        const QPointF global = port->mapToGlobal(local);
        const Qt::KeyboardModifiers mods = sideways ? Qt::AltModifier : Qt::NoModifier;
        // Sent to the viewport, the widget that lies under the pointer in a scroll area. The pixel
        // delta is left empty, as it is for a wheel that reports only whole notches.
        QWheelEvent wheel(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
      });
}

// Another program takes the activation, then the window manager gives it back to the window.
void Monkey::leave_window() {
  act("another program takes the activation and gives it back", [this] {
    // Created on first use and then kept, hidden between uses, until the destructor resets it.
    if (!other_) {
      other_ = std::make_unique<QWidget>();
      other_->setObjectName(QStringLiteral("OtherProgram"));
      other_->resize(100, 100);
    }
    other_->show();
    other_->activateWindow();
    (void)QTest::qWaitForWindowActive(other_.get(), 2000);
    // Hidden before the window is activated again, within the same action, so that settle() and
    // check() see the window active and the other one gone.
    other_->hide();
    win()->activateWindow();
    (void)QTest::qWaitForWindowActive(win(), 2000);
  });
}

void Monkey::step() {
  // The choice goes by priority: shrink large sizes, correct a refused cell entry, correct a
  // refused size, and otherwise draw from the weighted list. One step may perform several actions,
  // so the loop in run() counts actions and not steps.
  int biggest = 0;
  for (int i = 0; i < 4; ++i) biggest = std::max<int>(biggest, size_value(i));
  if (biggest > 12 && rng_.percent(60)) return shrink_sizes();
  // A user whose entry was refused soon corrects it or gives it up.
  for (QLineEdit* editor : {Text1, Text2}) {
    // Passes over an editor that is closed or holds a readable number. For a refused text the
    // correction comes in one step out of four, so the walk also tries the other actions while the
    // refusal stands.
    if (editor->isHidden() || platform::text_to_integer(editor->text()) || !rng_.percent(25)) continue;
    if (rng_.percent(50)) return act("press Escape", [this] { send_key(Qt::Key_Escape); });
    const QString text = QString::number(rng_.between(-9, 9));
    act("press Ctrl+A", [this] { send_key(Qt::Key_A, Qt::ControlModifier); });
    act("type \"" + str(text) + "\"", [this, text] { send_text(text); });
    return act("press Return", [this] { send_key(Qt::Key_Return); });
  }
  for (int i = 0; i < 4; ++i) {
    QLineEdit* box = size_box(i);
    if (QApplication::focusWidget() != box || !rng_.percent(25)) continue;
    const std::optional<std::int16_t> v = platform::text_to_integer(box->text());
    // A readable size within the limits needs no correction even if it has not been applied yet;
    // it is left to the ordinary actions.
    if (v && *v >= 1 && *v <= kMaxSize) continue;
    const QString text = QString::number(rng_.between(1, 4));
    act("press Ctrl+A", [this] { send_key(Qt::Key_A, Qt::ControlModifier); });
    act("type \"" + str(text) + "\"", [this, text] { send_text(text); });
    return act("press Return", [this] { send_key(Qt::Key_Return); });
  }

  // These weights add up to 107, so they are shares and not percentages. Single characters and
  // keys, 24 and 22, make up over two fifths; the rare cases such as a double click, the clipboard
  // and the loss of activation have 1 each.
  switch (rng_.weighted({24, 22, 2, 7, 10, 1, 4, 2, 8, 2, 8, 9, 3, 1, 3, 1})) {
    case 0: return type_random_char();
    case 1: return press_random_key();
    case 2: return press_control_key();
    case 3: return click_option(rng_.between(1, 6));
    case 4: return click_random_cell(false);
    case 5: return click_random_cell(true);
    case 6: {
      // The field is drawn from all four, shown or not. For a hidden one the click falls on
      // whatever lies at its place.
      QLineEdit* box = size_box(rng_.below(4));
      return act("click " + str(box->objectName()), [this, box] { click_widget(box); });
    }
    case 7: return act("click TextExpr", [this] { click_widget(TextExpr); });
    case 8: return click_equals();
    case 9: return click_random_point();
    case 10: return type_size();
    case 11: return edit_cell();
    case 12:
      // The expression field is shown in this mode alone. In the other modes the draw sometimes
      // switches to it and otherwise presses "=".
      if (static_cast<int>(st().operation) == Expression) return type_expression();
      if (rng_.percent(30)) return click_option(Expression);
      return click_equals();
    case 13: return set_clipboard();
    case 14: return scroll_grid();
    default: return leave_window();
  }
}

// ----------------------------------------------------------------------------------------------
// Consistency

std::string Monkey::check_grid(const QTableWidget* g, int n, int m, bool input) const {
  const std::string name = str(g->objectName());
  // One row and one column more than the matrix, for the headers. This is tested first, since the
  // loops below rely on the shape.
  if (g->rowCount() != n + 1 || g->columnCount() != m + 1)
    return name + " has " + std::to_string(g->rowCount()) + "x" + std::to_string(g->columnCount()) + " cells for a " +
           std::to_string(n) + "x" + std::to_string(m) + " matrix";
  // A cell without an item reads as an empty text, so a missing cell is reported by the same
  // messages as an empty one.
  const auto text = [g](int r, int c) {
    const QTableWidgetItem* item = g->item(r, c);
    return item != nullptr ? item->text() : QString();
  };
  if (!text(0, 0).isEmpty()) return name + " cell (0,0) holds " + str(text(0, 0));
  for (int i = 1; i <= n; ++i)
    if (text(i, 0) != QString::number(i))
      return name + " row header " + std::to_string(i) + " shows " + str(text(i, 0));
  for (int j = 1; j <= m; ++j)
    if (text(0, j) != QString::number(j))
      return name + " column header " + std::to_string(j) + " shows " + str(text(0, j));
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= m; ++j) {
      const QString t = text(i, j);
      // An input cell must convert to a 16-bit integer. A result cell only has to hold some text,
      // because results may also appear in the float form.
      if (input ? !platform::text_to_integer(t).has_value() : t.isEmpty())
        return name + " cell (" + std::to_string(i) + "," + std::to_string(j) + ") holds \"" + str(t) + "\"";
    }
  }
  // A current row of -1 means that the grid has no current cell, which is allowed. A header must
  // not be current, since an entry would then be written over it.
  if (input && g->currentRow() >= 0 && (g->currentRow() < 1 || g->currentColumn() < 1))
    return name + " has the header cell (" + std::to_string(g->currentRow()) + "," +
           std::to_string(g->currentColumn()) + ") as its current cell";
  return {};
}

// Returns the first inconsistency, or an empty string for none. It must run while the window is
// idle. The operation and the ranges of the sizes are tested first, because the later rules select
// and compare by them.
std::string Monkey::check() {
  const WindowState& s = st();
  const int op = static_cast<int>(s.operation);
  if (op < 1 || op > 6) return "operation " + std::to_string(op);
  for (const auto& [name, v] : std::initializer_list<std::pair<const char*, int>>{
           {"na", s.na}, {"ma", s.ma}, {"nb", s.nb}, {"mb", s.mb}, {"nc", s.nc}, {"mc", s.mc}}) {
    if (v < 1 || v > kMaxSize) return std::string(name) + " = " + std::to_string(v);
    // Kept for the closing summary, which tells how large the matrices of this walk became.
    biggest_size_ = std::max<int>(biggest_size_, v);
  }

  // The mode's size rules. A refused text changes no size, so they hold at every idle moment,
  // also while a refused size field still holds the focus.
  const auto sizes = [&s] {
    return " (na " + std::to_string(s.na) + " ma " + std::to_string(s.ma) + " nb " + std::to_string(s.nb) + " mb " +
           std::to_string(s.mb) + " nc " + std::to_string(s.nc) + " mc " + std::to_string(s.mc) + ")";
  };
  switch (op) {
    case Addition:
    case Subtraction:
      // B has the shape of A and so has the result: with A 2 x 3, B and C are 2 x 3 too.
      if (s.nb != s.na || s.mb != s.ma || s.nc != s.na || s.mc != s.ma) return "sizes break the sum's rules" + sizes();
      break;
    case Multiplication:
      // With A 2 x 3 and five columns in B, B must be 3 x 5 and C 2 x 5. The columns of B are
      // free, as the enabled field TextM2 below reflects.
      if (s.nb != s.ma || s.nc != s.na || s.mc != s.mb) return "sizes break the product's rules" + sizes();
      break;
    case Determinant:
      // Only A matters here. B keeps the sizes it had and C is not used, since the result is a
      // single number, so neither is tested.
      if (s.ma != s.na) return "A is not square in the determinant mode" + sizes();
      break;
    case Inverse:
      if (s.ma != s.na || s.nc != s.na || s.mc != s.na) return "sizes break the inverse's rules" + sizes();
      break;
    // In the Expression mode the sizes of A and B are independent of each other.
    default: break;
  }

  // The option buttons show the mode.
  for (int k = 1; k <= 6; ++k) {
    // Testing all six buttons against the mode finds both a second selected button and the case
    // that none is selected.
    if (Option[static_cast<std::size_t>(k - 1)]->isChecked() != (k == op))
      return "Option" + std::to_string(k) +
             (k == op ? " is not selected in its mode" : " is selected in mode " + std::to_string(op));
  }

  // What the mode shows and enables.
  const bool uses_b = op < 4 || op == 6;
  // The flag is the expected visibility in the first loop and the expected enabled state in the
  // second, where the name visible stands for both.
  struct Expect {
    QWidget* w;
    bool visible;
  };
  for (const Expect& e : {Expect{Label2, uses_b && op != 6}, Expect{Grid2, uses_b}, Expect{TextN2, uses_b},
                          Expect{TextM2, uses_b}, Expect{LabelX2, uses_b}, Expect{TextExpr, op == 6}}) {
    if (e.w->isVisible() != e.visible)
      return str(e.w->objectName()) + (e.visible ? " is hidden" : " is shown") + " in mode " + std::to_string(op);
  }
  for (const Expect& e :
       {Expect{TextN2, op == 6}, Expect{TextM2, op == 3 || op == 6}, Expect{TextM, uses_b}, Expect{TextN, true}}) {
    if (e.w->isEnabled() != e.visible)
      return str(e.w->objectName()) + (e.visible ? " is disabled" : " is enabled") + " in mode " + std::to_string(op);
  }
  // Label2 is hidden in the other modes and may keep the caption of an earlier one, so its text is
  // tested only where it is shown.
  if (op <= 3) {
    const QString sign = op == 1 ? QStringLiteral("+") : op == 2 ? QStringLiteral("-") : QStringLiteral("x");
    if (Label2->text() != sign) return "the sign shows " + str(Label2->text()) + " in mode " + std::to_string(op);
  }

  // The size fields show the sizes: a field that setoper rewrites shows exactly the size, any
  // other one a text that reads as it. The field that holds the focus may hold a text not yet
  // applied (or refused), which is the user's to finish.
  QWidget* focus = QApplication::focusWidget();
  for (int i = 0; i < 4; ++i) {
    QLineEdit* box = size_box(i);
    if (box == focus) continue;
    const std::int16_t v = size_value(i);
    // Shown but disabled means that the user cannot have typed the text, so the program wrote it
    // and it must match the size literally. Another field may keep the spelling the user gave it.
    const bool rewritten = box->isVisible() && !box->isEnabled();
    if (rewritten ? box->text() != platform::integer_to_text(v) : platform::text_to_integer(box->text()) != v)
      return str(box->objectName()) + " shows \"" + str(box->text()) + "\" for the size " + std::to_string(v);
  }

  // The grids have the state's shape and every input cell holds a number.
  if (std::string why = check_grid(Grid1, s.na, s.ma, true); !why.empty()) return why;
  // Tested also in the modes that hide Grid2: it has to follow nb and mb all the time, as it comes
  // back with its contents on the next mode switch.
  if (std::string why = check_grid(Grid2, s.nb, s.mb, true); !why.empty()) return why;
  if (Grid3->isVisible()) {
    // The result stays on the screen when the mode or the sizes change, so its shape is not
    // compared with nc and mc. Passing its own dimensions leaves the headers and the non-empty
    // cells to be tested.
    if (std::string why = check_grid(Grid3, Grid3->rowCount() - 1, Grid3->columnCount() - 1, false); !why.empty())
      return why;
  }
  if (FrameDet->isVisible() && FrameObrat->isVisible()) return "both result panels are shown";
  if (FrameDet->isVisible() && LabelDet->text().isEmpty()) return "the determinant panel shows no value";

  // An open editor holds the focus over a cell of its own shown grid.
  for (const auto& [editor, grid, row, col] :
       {std::tuple{Text1, Grid1, s.edit1.row, s.edit1.col}, std::tuple{Text2, Grid2, s.edit2.row, s.edit2.col}}) {
    if (editor->isHidden()) continue;
    // An open editor without the focus would be an entry that the next key no longer reaches, so
    // the two must go together.
    if (focus != editor) return str(editor->objectName()) + " is open but the focus is in " + focus_name(focus);
    if (!grid->isVisible()) return str(editor->objectName()) + " is open over the hidden " + str(grid->objectName());
    // Row and column 0 are headers. The test also finds an editor left open over a cell that a
    // smaller size has removed.
    if (row < 1 || row >= grid->rowCount() || col < 1 || col >= grid->columnCount())
      return str(editor->objectName()) + " edits the cell (" + std::to_string(row) + "," + std::to_string(col) +
             ") outside " + str(grid->objectName());
    // It covers exactly the cell its text is written into, however the grid was scrolled meanwhile.
    const QRect cell =
        grid->visualRect(grid->model()->index(row, col)).translated(grid->viewport()->mapTo(win(), QPoint(0, 0)));
    // The cell rectangle was moved from viewport to window coordinates above, so the editor's
    // position is compared in the coordinates of the window. Each of the four values may differ by
    // one pixel: an editor at x 121 over a cell at 120 passes, one at 122 does not.
    const QRect box = editor->geometry();
    if (std::abs(box.x() - cell.x()) > 1 || std::abs(box.y() - cell.y()) > 1 ||
        std::abs(box.width() - cell.width()) > 1 || std::abs(box.height() - cell.height()) > 1)
      return str(editor->objectName()) + " lies at (" + std::to_string(box.x()) + "," + std::to_string(box.y()) + ") " +
             std::to_string(box.width()) + "x" + std::to_string(box.height()) + " but its cell (" +
             std::to_string(row) + "," + std::to_string(col) + ") at (" + std::to_string(cell.x()) + "," +
             std::to_string(cell.y()) + ") " + std::to_string(cell.width()) + "x" + std::to_string(cell.height());
  }

  // The focus is on a control the user can reach.
  if (focus != nullptr) {
    // No focus at all passes; a focus in a different top-level window does not, because keys would
    // then go past the window.
    if (focus->window() != win()) return "the focus is outside the window, in " + focus_name(focus);
    if (!focus->isVisible() || !focus->isEnabled())
      return "the focus is in the hidden or disabled " + focus_name(focus);
  }
  return {};
}

std::uint64_t seed_from_environment(std::uint64_t fallback) {
  // An unset or unreadable variable leaves the fallback. The variable is read as a signed number
  // and converted to unsigned, so a negative value wraps around modulo 2^64.
  const std::optional<long long> seed = env_number("TOLVANE_MONKEY_SEED");
  return seed ? static_cast<std::uint64_t>(*seed) : fallback;
}

int actions_from_environment(int fallback) {
  const std::optional<long long> n = env_number("TOLVANE_MONKEY_ACTIONS");
  // Zero and negative counts mean the default. The cap of ten million is applied while the number
  // is still a long long, so the conversion to int cannot overflow.
  return n && *n > 0 ? static_cast<int>(std::min<long long>(*n, 10'000'000)) : fallback;
}

class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = QLocale();
    g_previous_handler = qInstallMessageHandler(message_handler);
    // The walk runs a thousand actions a second, and its pace varies with the machine's load. A line
    // edit takes a click that follows its double click within the double-click interval, measured on
    // the clock, as a triple click that selects its whole text: with Qt's interval, whether a later
    // click selects or places the cursor, and so the whole walk from there on, depended on how fast it
    // ran. With no interval every action comes after it, as a user's next action does, and the walk
    // is the same at every pace.
    previous_double_click_ms_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
  }
  void TearDown() override {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(previous_double_click_ms_);
    qInstallMessageHandler(g_previous_handler);
    QLocale::setDefault(previous_);
  }

 private:
  QLocale previous_;
  int previous_double_click_ms_ = 0;
};

TEST_F(MonkeyTest, RussianLocale) {
  Monkey monkey(seed_from_environment(kDefaultSeed), 0, QLocale(QLocale::Russian, QLocale::Russia), "ru");
  EXPECT_TRUE(monkey.run(actions_from_environment(20000)));
}

TEST_F(MonkeyTest, EnglishLocale) {
  Monkey monkey(seed_from_environment(kDefaultSeed), 0x5EEDULL, QLocale(QLocale::English, QLocale::UnitedStates), "en");
  EXPECT_TRUE(monkey.run(actions_from_environment(5000)));
}

}  // namespace
}  // namespace tolvane::testing

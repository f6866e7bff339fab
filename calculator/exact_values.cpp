#include "exact_values.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <mutex>
#include <thread>
#include <utility>

#include "quorril/quorril.h"
#include "steps/step_model.h"

namespace tolvane {

namespace {

// The translation context "Tolvane" of the window's texts, in a form that lupdate reads.
class Tolvane {
  Q_DECLARE_TR_FUNCTIONS(Tolvane)
};

quorril::FlatMatrix flat(const MatrixValues& m) { return quorril::FlatMatrix(m.values); }

// A digit string (with its sign) as the screen shows it, shortened as the step view shows it.
QString digits_on_screen(const std::string& digits) { return steps::exact_digits_on_screen(digits, QLocale()); }

}  // namespace

ExactInput exact_input(const PressRecord& press) {
  ExactInput input;
  input.shown = press.shown;
  input.operation = press.operation;
  input.a = press.a;
  input.b = press.b;
  input.result = press.result;
  input.determinant = press.determinant;
  input.expression = press.expression.toStdU16String();
  return input;
}

ExactOutcome compute_exact(const ExactInput& press) {
  ExactOutcome out;
  quorril::MatrClass matr;
  quorril::FlatMatrix a = flat(press.a), b = flat(press.b);
  quorril::ExactMatrix c;
  quorril::Status status = quorril::Status::ok;
  if (press.shown == PressRecord::Shown::determinant) {
    quorril::ExactNumber d;
    if (matr.exact_det(a, press.a.rows, d) != quorril::Status::ok) return out;
    out.kind = ExactOutcome::Kind::determinant;
    out.rows = out.cols = 1;
    out.values = {d};
    out.rounded = {press.determinant};
    return out;
  }
  if (press.shown != PressRecord::Shown::matrix) return out;
  switch (press.operation) {
    case Operation::addition: status = matr.exact_sum_matr(a, b, press.a.rows, press.a.cols, c); break;
    case Operation::subtraction: status = matr.exact_razn_matr(a, b, press.a.rows, press.a.cols, c); break;
    case Operation::multiplication:
      status = matr.exact_umn_matr(a, b, press.a.rows, press.a.cols, press.b.cols, c);
      break;
    case Operation::inverse: {
      std::int16_t r = 0;
      status = matr.exact_inverse(a, press.a.rows, c, r);
      if (status == quorril::Status::ok && r != 1) {
        out.kind = ExactOutcome::Kind::singular;
        out.rows = press.result.rows;
        out.cols = press.result.cols;
        return out;
      }
      break;
    }
    case Operation::expression: {
      std::u16string text = press.expression, postfix;
      std::int16_t parsed = 0, r = 0;
      std::vector<quorril::ExactMatrix> steps;
      status = matr.StrToPost(text, postfix, parsed);
      if (status == quorril::Status::ok && parsed == 1) {
        status =
            matr.exact_calc_post(postfix, a, b, press.a.rows, press.a.cols, press.b.rows, press.b.cols, c, steps, r);
      }
      if (parsed != 1 || r != 1) return out;
      break;
    }
    case Operation::determinant:
    case Operation::none: return out;
  }
  if (status != quorril::Status::ok || c.rows != press.result.rows || c.cols != press.result.cols ||
      c.values.size() != press.result.values.size())
    return out;
  out.kind = ExactOutcome::Kind::matrix;
  out.rows = c.rows;
  out.cols = c.cols;
  out.values = std::move(c.values);
  out.rounded = press.result.values;
  return out;
}

void add_tool_tips(ExactOutcome& outcome) {
  outcome.tips.clear();
  if (outcome.kind == ExactOutcome::Kind::singular) {
    outcome.tips << singular_tool_tip();
    return;
  }
  outcome.tips.reserve(static_cast<qsizetype>(outcome.values.size()));
  for (std::size_t k = 0; k < outcome.values.size() && k < outcome.rounded.size(); ++k)
    outcome.tips << exact_tool_tip(outcome.values[k], outcome.rounded[k]);
}

QString exact_on_screen(const quorril::ExactNumber& value) {
  if (value.whole()) return digits_on_screen(value.numerator());
  return digits_on_screen(value.numerator()) + u'/' + digits_on_screen(value.denominator());
}

QString exact_tool_tip(const quorril::ExactNumber& exact, float rounded) {
  const QString value = Tolvane::tr("Точное значение: %1").arg(exact_on_screen(exact));
  quorril::RoundingError error;
  if (quorril::rounding_error(exact, rounded, error) != quorril::Status::ok) return value;
  if (error.difference.sign() == 0) return value + u'\n' + Tolvane::tr("Показано без округления");
  if (exact.sign() == 0)
    return value + u'\n' + Tolvane::tr("Погрешность округления: %1").arg(exact_on_screen(error.difference));
  return value + u'\n' +
         Tolvane::tr("Относительная погрешность округления: %1").arg(QLocale().toString(error.relative, 'E', 1));
}

QString exact_copy_entry() { return Tolvane::tr("Копировать точно"); }

QString singular_tool_tip() {
  return Tolvane::tr(
      "Точный определитель равен 0: точной обратной матрицы нет, показана обратная к "
      "округлённому определителю");
}

QString exact_copy_text(const ExactOutcome& outcome) {
  QString text;
  for (int r = 0; r < outcome.rows; ++r) {
    if (r > 0) text += u'\n';
    for (int c = 0; c < outcome.cols; ++c) {
      if (c > 0) text += u'\t';
      const std::size_t k = static_cast<std::size_t>(r) * outcome.cols + c;
      if (k < outcome.values.size()) text += QString::fromStdString(outcome.values[k].text());
    }
  }
  return text;
}

// The place where a worker thread leaves its outcome: the worker's address while it lives. The
// thread posts under the lock, so the worker cannot go away between the test and the post.
struct ExactWorker::Mailbox {
  std::mutex mutex;
  ExactWorker* worker = nullptr;
};

ExactWorker::ExactWorker(std::function<void(const ExactOutcome&)> ready)
    : ready_(std::move(ready)), mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->worker = this;
}

ExactWorker::~ExactWorker() {
  // A computation still running ends on its own (the library holds nothing of the window) and
  // finds no one to hand its outcome to.
  std::lock_guard<std::mutex> lock(mailbox_->mutex);
  mailbox_->worker = nullptr;
}

void ExactWorker::start(const PressRecord& press) {
  ++generation_;
  outcome_.reset();
  if (running_) {
    waiting_ = exact_input(press);
    return;
  }
  launch(exact_input(press), generation_);
}

void ExactWorker::launch(ExactInput input, unsigned generation) {
  running_ = true;
  // The thread runs on its own: the library's part needs nothing of the window or of Qt, and the
  // texts are made under the mailbox's lock only while the worker, and with it the application,
  // lives (its destructor waits for them). A thread still in the library when the program ends is
  // harmless.
  std::thread([mailbox = mailbox_, input = std::move(input), generation]() mutable {
    ExactOutcome outcome = compute_exact(input);
    std::lock_guard<std::mutex> lock(mailbox->mutex);
    if (mailbox->worker == nullptr) return;
    add_tool_tips(outcome);
    ExactWorker* worker = mailbox->worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, outcome = std::move(outcome), generation]() mutable {
          worker->finished(std::move(outcome), generation);
        },
        Qt::QueuedConnection);
  }).detach();
}

void ExactWorker::finished(ExactOutcome outcome, unsigned generation) {
  running_ = false;
  if (waiting_) {
    ExactInput next = std::move(*waiting_);
    waiting_.reset();
    launch(std::move(next), generation_);
  }
  if (generation != generation_) return;
  outcome_ = std::move(outcome);
  ready_(*outcome_);
}

}  // namespace tolvane

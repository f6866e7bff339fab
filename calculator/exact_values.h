#pragma once

// The exact values beside the shown result: the library's exact arithmetic over the matrices of a
// press, the texts that show them (tool tips, screen readers' descriptions, "Копировать точно"), and
// the worker that computes them off the user-interface thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "press_record.h"
#include "quorril/exact.h"

namespace tolvane {

// What the exact arithmetic gives for the result a press shows.
struct ExactOutcome {
  enum class Kind {
    none,         // nothing shown, or the library refused the exact computation
    matrix,       // values: the result matrix, row by row, beside press.result
    determinant,  // values: one, beside press.determinant
    singular,     // the window shows an inverse of the rounded determinant; the exact determinant is 0
  };
  Kind kind = Kind::none;
  std::int16_t rows = 0, cols = 0;
  std::vector<quorril::ExactNumber> values;
  std::vector<float> rounded;  // the shown values, one per exact value
  QStringList tips;            // the tool tip of each shown value (one for all of a singular inverse)
};

// What the exact computation needs of a press, in standard types alone, so that a thread can work on
// it without Qt.
struct ExactInput {
  PressRecord::Shown shown = PressRecord::Shown::nothing;
  Operation operation = Operation::none;
  MatrixValues a, b, result;
  float determinant = 0;
  std::u16string expression;
};
ExactInput exact_input(const PressRecord& press);

// The exact values of what the press shows (a matrix or a determinant), without their tool tips; runs
// on any thread and uses nothing of Qt.
ExactOutcome compute_exact(const ExactInput& input);
// Fills in the outcome's tool tips (Qt's texts: only while the application lives).
void add_tool_tips(ExactOutcome& outcome);

// An exact value as the screen shows it: whole numbers and fractions in full up to 20 digits a part,
// longer parts shortened ("1,234567…E+99 (цифр: 100)"), the locale's decimal separator.
QString exact_on_screen(const quorril::ExactNumber& value);
// The tool tip of a shown value: its exact value and the rounding's relative error.
QString exact_tool_tip(const quorril::ExactNumber& exact, float rounded);
// The menu entry "Копировать точно" of the result grid and the determinant panel.
QString exact_copy_entry();
// The tool tip of an inverse whose exact determinant is 0.
QString singular_tool_tip();
// What "Копировать точно" copies: every value in full, p/q for fractions, a tab between the values
// of a row and a newline between rows, as the grid's copy.
QString exact_copy_text(const ExactOutcome& outcome);

// Computes the exact values of each shown press on a thread of its own and hands them to `ready` on
// the user-interface thread. At most one computation runs; a press made meanwhile waits for it, and
// a later one replaces the waiting one. A result of a press that is no longer shown is dropped.
class ExactWorker : public QObject {
 public:
  explicit ExactWorker(std::function<void(const ExactOutcome&)> ready);
  ~ExactWorker() override;

  // Starts on the press's exact values (or queues them); the outcome shown so far is forgotten.
  void start(const PressRecord& press);
  // The outcome of the last press started, once it is ready.
  const std::optional<ExactOutcome>& outcome() const { return outcome_; }

 private:
  struct Mailbox;
  void launch(ExactInput input, unsigned generation);
  void finished(ExactOutcome outcome, unsigned generation);

  std::function<void(const ExactOutcome&)> ready_;
  std::shared_ptr<Mailbox> mailbox_;
  unsigned generation_ = 0;
  bool running_ = false;
  std::optional<ExactInput> waiting_;
  std::optional<ExactOutcome> outcome_;
};

}  // namespace tolvane

#pragma once

// The non-modal window "Ход решения": the outline of the steps of one press of "=", built level by
// level off the user-interface thread, with copies as text and LaTeX and saving as .txt, .tex or .html.

#include <QByteArray>
#include <QPersistentModelIndex>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "steps/step_export.h"
#include "steps/step_model.h"
#include "steps/step_tree_model.h"

class QTreeView;

namespace tolvane::steps {

// Where the window keeps its size and place between runs, chosen by the caller: load gives what
// store was last given (empty the first time). Either may be empty, and then nothing is kept.
struct WindowPlace {
  std::function<QByteArray()> load;
  std::function<void(const QByteArray&)> store;
};

// Opens (or brings up) the step window of parent and fills it with the steps of input; focus, a result
// element (row, column from 0), opens the steps at that element where the operation has one. A new
// window takes its size and place from place.
void show_steps(const StepInput& input, QWidget* parent, std::optional<std::pair<int, int>> focus = std::nullopt,
                const WindowPlace& place = {});
// Tells parent's open step window, if any, that its steps are of an earlier press.
void mark_steps_stale(QWidget* parent);

class StepWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StepWindow(QWidget* parent = nullptr, WindowPlace place = {});
  ~StepWindow() override;

  void set_input(const StepInput& input, std::optional<std::pair<int, int>> focus);
  void mark_stale();
  [[nodiscard]] bool stale() const { return stale_; }

  [[nodiscard]] StepTreeModel* model() const { return model_; }
  [[nodiscard]] QTreeView* tree() const { return tree_; }
  [[nodiscard]] ExportDocument document() const;

  void copy_text();
  void copy_latex();
  // Asks for a file name and writes the chosen format; a failure is shown with its reason.
  void save();
  // Writes by the file name's suffix (.txt, .tex, .html); returns the reason of a failure.
  std::optional<QString> save_to(const QString& path) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void level_ready(const QModelIndex& parent);
  void reveal();
  void update_title();

  StepTreeModel* model_;
  QTreeView* tree_;
  WindowPlace place_;
  QString subject_;  // what the steps are of ("det A", "A · B", ...)
  Operation operation_ = Operation::determinant;
  std::optional<std::pair<int, int>> focus_;
  QPersistentModelIndex reveal_;  // the element asked for, until its terms are in view
  bool stale_ = false;
  bool relayout_pending_ = false;  // a layout of the lines for a new width is on its way
};

}  // namespace tolvane::steps

#pragma once

// The non-modal window "Ход решения": the outline of the steps of one press of "=", built level by
// level off the user-interface thread, with copies as text and LaTeX and saving as .txt, .tex or .html.

#include <QAbstractItemModel>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "steps/step_export.h"
#include "steps/step_model.h"

class QTimer;
class QTreeView;
class QPushButton;

namespace tolvane::steps {

// Opens (or brings up) the step window of parent and fills it with the steps of input; focus, a result
// element (row, column from 0), opens the steps at that element where the operation has one.
void show_steps(const StepInput& input, QWidget* parent, std::optional<std::pair<int, int>> focus = std::nullopt);
// Tells parent's open step window, if any, that its steps are of an earlier press.
void mark_steps_stale(QWidget* parent);

// The outline as a lazy tree: a line's children are built when the view opens it and dropped when it
// closes, so only open lines are held.
class StepTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  static constexpr int MatrixRole = Qt::UserRole + 1;   // QVariant of a StepMatrix pointer (const StepMatrix*)
  static constexpr int RefusalRole = Qt::UserRole + 2;  // bool
  static constexpr int ComputingRole = Qt::UserRole + 3;

  explicit StepTreeModel(QObject* parent = nullptr);
  ~StepTreeModel() override;

  // Drops everything and starts building the first level of input.
  void reset(const StepInput& input, const QLocale& locale);
  // Drops everything, and all work.
  void clear();
  // Builds the children of index (off the user-interface thread); no effect when open or a leaf.
  void open(const QModelIndex& index);
  // Drops the children of index and any work on them.
  void close(const QModelIndex& index);
  // Blocks until no work is pending (tests and the benchmark).
  bool wait_idle(int timeout_ms);
  [[nodiscard]] bool is_open(const QModelIndex& index) const;
  [[nodiscard]] const StepLine* line(const QModelIndex& index) const;

  // The open part of the outline, for the exports.
  [[nodiscard]] std::vector<ExportNode> export_nodes() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  // The children of parent have arrived.
  void level_ready(const QModelIndex& parent);

 private:
  struct Job;
  struct Node;
  Node* node(const QModelIndex& index) const;
  QModelIndex index_of(Node* n) const;
  void start(Node* n, ChildBuilder builder);
  void poll();
  void cancel_all(Node* n);

  std::unique_ptr<Node> root_;
  QTimer* poll_timer_;
  QLocale locale_;
};

class StepWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StepWindow(QWidget* parent = nullptr);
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
  void update_title();

  StepTreeModel* model_;
  QTreeView* tree_;
  QString subject_;  // what the steps are of ("det A", "A · B", ...)
  Operation operation_ = Operation::determinant;
  std::optional<std::pair<int, int>> focus_;
  bool stale_ = false;
};

}  // namespace tolvane::steps

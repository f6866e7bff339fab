#pragma once

// The outline of the steps as a lazy tree model: a line's children are built when the view opens it,
// on a small pool of worker threads shared by all step windows, and arrive by signal; closing a line
// drops its children and any work still pending on them, so only open lines are held.

#include <QAbstractItemModel>
#include <QLocale>
#include <memory>

#include "steps/step_export.h"
#include "steps/step_model.h"

namespace tolvane::steps {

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
  // Runs the event loop until no work is pending or the time is up (tests and the benchmark); true
  // when nothing is pending.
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
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  // The children of parent have arrived.
  void level_ready(const QModelIndex& parent);
  // The last pending work has arrived or been dropped.
  void idle();

 private:
  struct Job;
  struct Node;
  Node* node(const QModelIndex& index) const;
  QModelIndex index_of(Node* n) const;
  void start(Node* n, ChildBuilder builder);
  void deliver(Node* n, const std::shared_ptr<Job>& job);
  void drop(Node* n);
  void drop_all(Node* n);

  std::unique_ptr<Node> root_;
  QLocale locale_;
  int pending_ = 0;  // jobs started and neither delivered nor dropped
};

}  // namespace tolvane::steps

#include "steps/step_tree_model.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>

#include "steps/step_delegate.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {


// The worker threads of all step windows: a few, since the library runs threads of its own inside a
// call. The pool belongs to the application, whose end waits for the work still running (every
// model cancels its work when it goes, so that is at most one library call each).
QThreadPool* step_pool() {
  static QPointer<QThreadPool> pool;
  if (pool.isNull()) {
    pool = new QThreadPool(QCoreApplication::instance());
    pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
  }
  return pool;
}

// A line as the outline shows it: its text, then its exact value on the same line, so that lines keep
// their height.
QString shown_text(const StepLine& line) {
  return line.exact.isEmpty() ? line.text : line.text + QStringLiteral("   \u2016   ") + line.exact;
}

QString matrix_accessible_text(const StepMatrix& m, const QLocale& locale) {
  QStringList rows;
  const int shown = std::min(m.rows, kShownRows);
  for (int r = 0; r < shown; ++r) {
    QStringList cells;
    for (int c = 0; c < std::min(m.cols, kShownCols); ++c) cells << cell_text(m.at(r, c), locale);
    rows << wording::matrix_row(r + 1, cells.join(QStringLiteral("; ")));
  }
  QStringList part;
  if (m.rows > kShownRows) part << wording::rows_read(kShownRows, m.rows);
  if (m.cols > kShownCols) part << wording::columns_read(kShownCols, m.cols);
  const QString read = part.isEmpty() ? QString() : QStringLiteral(". ") + part.join(QStringLiteral(", "));
  return wording::matrix_size(m.rows, m.cols) + rows.join(QStringLiteral(". ")) + read;
}

}  // namespace

// The work on one node's children: its cancel flag, read by the builder, and the watcher that
// delivers its result on the user-interface thread.
struct StepTreeModel::Job {
  std::atomic<bool> cancel{false};
  QFutureWatcher<StepLines>* watcher = nullptr;
};

struct StepTreeModel::Node {
  StepLine line;
  Node* parent = nullptr;
  int row = 0;
  std::vector<std::unique_ptr<Node>> kids;
  bool placeholder = false;  // the "вычисляется…" line
  std::shared_ptr<Job> job;  // while the children are being built
  bool open = false;
};

StepTreeModel::StepTreeModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {}

StepTreeModel::~StepTreeModel() { drop_all(root_.get()); }

void StepTreeModel::drop(Node* n) {
  if (!n->job) return;
  n->job->cancel = true;
  if (QFutureWatcher<StepLines>* w = n->job->watcher) {
    w->disconnect(this);
    w->deleteLater();
  }
  n->job.reset();
  --pending_;
}

void StepTreeModel::drop_all(Node* n) {
  drop(n);
  for (auto& k : n->kids) drop_all(k.get());
}

void StepTreeModel::clear() {
  beginResetModel();
  drop_all(root_.get());
  root_ = std::make_unique<Node>();
  endResetModel();
  if (pending_ == 0) emit idle();
}

void StepTreeModel::reset(const StepInput& input, const QLocale& locale) {
  clear();
  locale_ = locale;
  start(root_.get(), [input, locale](const std::atomic<bool>& cancel) { return first_level(input, locale, cancel); });
}

StepTreeModel::Node* StepTreeModel::node(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex StepTreeModel::index_of(Node* n) const {
  return n == root_.get() || n == nullptr ? QModelIndex() : createIndex(n->row, 0, n);
}

void StepTreeModel::start(Node* n, ChildBuilder builder) {
  auto job = std::make_shared<Job>();
  n->job = job;
  n->open = true;
  ++pending_;
  const QModelIndex parent = index_of(n);
  beginInsertRows(parent, 0, 0);
  auto wait = std::make_unique<Node>();
  wait->parent = n;
  wait->placeholder = true;
  wait->line.text = wording::computing();
  n->kids.push_back(std::move(wait));
  endInsertRows();

  auto promise = std::make_shared<QPromise<StepLines>>();
  job->watcher = new QFutureWatcher<StepLines>(this);
  connect(job->watcher, &QFutureWatcherBase::finished, this, [this, n, job] { deliver(n, job); });
  job->watcher->setFuture(promise->future());
  promise->start();
  // The task holds only what the work touches; a dropped job's task returns at once if it has not
  // begun, and its result is never read.
  step_pool()->start([promise, job, builder = std::move(builder)] {
    if (!job->cancel.load()) promise->addResult(builder(job->cancel));
    promise->finish();
  });
}

void StepTreeModel::deliver(Node* n, const std::shared_ptr<Job>& job) {
  if (n->job != job) return;
  QFuture<StepLines> future = job->watcher->future();
  StepLines lines = future.resultCount() > 0 ? future.takeResult() : StepLines{};
  job->watcher->deleteLater();
  job->watcher = nullptr;
  n->job.reset();
  --pending_;
  const QModelIndex parent = index_of(n);
  beginRemoveRows(parent, 0, static_cast<int>(n->kids.size()) - 1);
  n->kids.clear();
  endRemoveRows();
  if (!lines.empty()) {
    beginInsertRows(parent, 0, static_cast<int>(lines.size()) - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto k = std::make_unique<Node>();
      k->line = std::move(lines[i]);
      k->parent = n;
      k->row = static_cast<int>(i);
      n->kids.push_back(std::move(k));
    }
    endInsertRows();
  }
  emit level_ready(parent);  // its receivers may open more
  if (pending_ == 0) emit idle();
}

bool StepTreeModel::wait_idle(int timeout_ms) {
  if (pending_ == 0) return true;
  QEventLoop loop;
  connect(this, &StepTreeModel::idle, &loop, &QEventLoop::quit);
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  loop.exec();
  return pending_ == 0;
}

void StepTreeModel::open(const QModelIndex& index) {
  Node* n = node(index);
  if (!n || n->open || n->placeholder || !n->line.children) return;
  start(n, n->line.children);
}

void StepTreeModel::close(const QModelIndex& index) {
  Node* n = node(index);
  if (!n || !n->open || n == root_.get()) return;
  const int before = pending_;
  drop_all(n);
  n->open = false;
  if (!n->kids.empty()) {
    beginRemoveRows(index, 0, static_cast<int>(n->kids.size()) - 1);
    n->kids.clear();
    endRemoveRows();
  }
  if (before > 0 && pending_ == 0) emit idle();
}

bool StepTreeModel::is_open(const QModelIndex& index) const { return node(index)->open; }

const StepLine* StepTreeModel::line(const QModelIndex& index) const {
  const Node* n = node(index);
  return n && n != root_.get() ? &n->line : nullptr;
}

QModelIndex StepTreeModel::index(int row, int column, const QModelIndex& parent) const {
  Node* p = node(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(p->kids.size())) return {};
  return createIndex(row, 0, p->kids[static_cast<std::size_t>(row)].get());
}

QModelIndex StepTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return index_of(static_cast<Node*>(child.internalPointer())->parent);
}

int StepTreeModel::rowCount(const QModelIndex& parent) const { return static_cast<int>(node(parent)->kids.size()); }
int StepTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool StepTreeModel::hasChildren(const QModelIndex& parent) const {
  const Node* n = node(parent);
  return !n->kids.empty() || (!n->placeholder && static_cast<bool>(n->line.children));
}

bool StepTreeModel::canFetchMore(const QModelIndex& parent) const {
  const Node* n = node(parent);
  return parent.isValid() && !n->open && !n->placeholder && static_cast<bool>(n->line.children);
}

void StepTreeModel::fetchMore(const QModelIndex& parent) { open(parent); }

// The outline has no column header to read: the view hides it, and a screen reader would otherwise
// announce Qt's default section number "1" with every line.
QVariant StepTreeModel::headerData(int, Qt::Orientation, int) const { return {}; }

QVariant StepTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* n = node(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return shown_text(n->line);
    case Qt::AccessibleTextRole:
      return n->line.matrix
                 ? shown_text(n->line) + QStringLiteral(". ") + matrix_accessible_text(*n->line.matrix, locale_)
                 : shown_text(n->line);
    // The line's depth in the outline: the tree reaches a screen reader as a table of its shown
    // lines, which says nothing of their nesting.
    case Qt::AccessibleDescriptionRole: {
      int depth = 0;
      for (const Node* p = n; p->parent; p = p->parent) ++depth;
      return wording::level(depth);
    }
    case MatrixRole:
      return n->line.matrix ? QVariant::fromValue(static_cast<const void*>(&*n->line.matrix)) : QVariant();
    case RefusalRole: return n->line.refusal;
    case ComputingRole: return n->placeholder;
    default: return {};
  }
}

std::vector<ExportNode> StepTreeModel::export_nodes() const {
  std::vector<ExportNode> out;
  std::function<void(const Node*, std::vector<ExportNode>&)> walk = [&](const Node* n, std::vector<ExportNode>& into) {
    for (const auto& k : n->kids) {
      ExportNode e;
      e.text = k->line.text;
      e.latex = k->line.latex;
      e.exact = k->line.exact_full.isEmpty() ? k->line.exact : k->line.exact_full;
      e.exact_latex = k->line.exact_latex;
      e.matrix = k->line.matrix;
      e.refusal = k->line.refusal;
      e.closed = !k->open && static_cast<bool>(k->line.children);
      if (k->open) walk(k.get(), e.children);
      into.push_back(std::move(e));
    }
  };
  walk(root_.get(), out);
  return out;
}

}  // namespace tolvane::steps

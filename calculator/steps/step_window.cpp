/*
 * Shows a calculation's steps as an outline tree whose levels are computed on worker threads as
 * the user expands them. Expanding a line makes the model start a job and insert a waiting line. A
 * timer on the user-interface thread then collects the finished job, swaps the waiting line for
 * the real children and signals the window, which may expand further towards a requested element.
 * Collapsing or closing cancels the jobs and drops the nodes, so exports contain just what is
 * open. Tree nodes are touched on the user-interface thread alone; a worker shares nothing with
 * them but its job.
 */
#include "steps/step_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <thread>

#include "settings.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

// Matrices larger than this are drawn in part, with an ellipsis; the exports hold them whole.
constexpr int kShownRows = 10;
constexpr int kShownCols = 10;

// Gives the whole size first, then at most ten rows of ten cells, so a reader hears the true
// dimensions even when the values are cut. Rows are numbered from 1: a 2 by 2 matrix reads as its
// size, then "строка 1: a; b. строка 2: c; d".
QString matrix_accessible_text(const StepMatrix& m, const QLocale& locale) {
  QStringList rows;
  const int shown = std::min(m.rows, kShownRows);
  for (int r = 0; r < shown; ++r) {
    QStringList cells;
    for (int c = 0; c < std::min(m.cols, kShownCols); ++c) cells << cell_text(m.at(r, c), locale);
    rows << StepView::tr("строка %1: %2").arg(r + 1).arg(cells.join(QStringLiteral("; ")));
  }
  return StepView::tr("матрица %1 на %2. ").arg(m.rows).arg(m.cols) + rows.join(QStringLiteral(". "));
}

// Draws a line's text and, under it, its matrix as a small grid of right-aligned cells.
class StepDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Must reserve the same space that paint() fills, so both use the same row limit, line height
  // and column widths. For 14 rows and a font height of 16 it adds 11 lines (ten rows and the
  // ellipsis line) of 18 pixels plus 6, which is 204.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (const StepMatrix* m = matrix(index)) {
      const QFontMetrics fm(option.font);
      const int rows = std::min(m->rows, kShownRows) + (m->rows > kShownRows ? 1 : 0);
      size.setHeight(size.height() + rows * (fm.height() + 2) + 6);
      size.setWidth(std::max(size.width(), grid_width(*m, fm) + 24));
    }
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const StepMatrix* m = matrix(index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The colour goes into the palette because the base class's paint() takes the text colour from
    // there; the matrix cells below use the same palette entry.
    if (index.data(StepTreeModel::RefusalRole).toBool()) opt.palette.setColor(QPalette::Text, QColor(176, 0, 0));
    if (!m) {
      QStyledItemDelegate::paint(painter, opt, index);
      return;
    }
    const QFontMetrics fm(opt.font);
    // The qualified call asks the base class for the height of the text line alone; the override
    // in this class would include the matrix and push the grid out of the item.
    const int text_height = QStyledItemDelegate::sizeHint(option, index).height();
    QStyleOptionViewItem head = opt;
    head.rect.setHeight(text_height);
    // The background of the whole item first, then the text line.
    QStyleOptionViewItem back = opt;
    // With the text cleared, the style draws the selection and background over the full height.
    // Otherwise the text would also be drawn centred in the tall item, behind the grid.
    back.text.clear();
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &back, painter, opt.widget);
    QStyledItemDelegate::paint(painter, head, index);
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QLocale locale;
    const int rows = std::min(m->rows, kShownRows), cols = std::min(m->cols, kShownCols);
    const std::vector<int> widths = column_widths(*m, fm);
    int y = opt.rect.top() + text_height + 2;
    const int x0 = opt.rect.left() + 16;
    const int line = fm.height() + 2;
    const int total = frame_width(widths);
    const QRect frame(x0, y, total, (rows + (m->rows > kShownRows ? 1 : 0)) * line + 2);
    painter->setPen(QPen(opt.palette.color(QPalette::Mid)));
    painter->drawLine(frame.topLeft(), frame.bottomLeft());
    painter->drawLine(frame.topLeft(), frame.topLeft() + QPoint(4, 0));
    painter->drawLine(frame.bottomLeft(), frame.bottomLeft() + QPoint(4, 0));
    painter->drawLine(frame.topRight(), frame.bottomRight());
    painter->drawLine(frame.topRight(), frame.topRight() - QPoint(4, 0));
    painter->drawLine(frame.bottomRight(), frame.bottomRight() - QPoint(4, 0));
    // The brackets were drawn in the Mid colour, so the text pen has to be set again before the
    // cells.
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    for (int r = 0; r < rows; ++r) {
      int x = x0 + 8;
      for (int c = 0; c < cols; ++c) {
        painter->drawText(QRect(x, y + r * line, widths[c], line), Qt::AlignRight | Qt::AlignVCenter,
                          cell_text(m->at(r, c), locale));
        x += widths[c] + 12;
      }
      // After the inner loop x stands at the eleventh column, whose width column_widths() appended
      // as the last entry exactly when columns are cut.
      if (m->cols > kShownCols)
        painter->drawText(QRect(x, y + r * line, widths.back(), line), Qt::AlignLeft, QStringLiteral("\u2026"));
    }
    if (m->rows > kShownRows)
      painter->drawText(QRect(x0 + 8, y + rows * line, total, line), Qt::AlignLeft,
                        StepView::tr("\u22ee (показано %1 из %2 строк)").arg(rows).arg(m->rows));
    painter->restore();
  }

 private:
  // For a line without a matrix data() returns an invalid QVariant, which converts to a null
  // pointer; callers use that null to choose plain text drawing.
  static const StepMatrix* matrix(const QModelIndex& index) {
    return static_cast<const StepMatrix*>(index.data(StepTreeModel::MatrixRole).value<const void*>());
  }
  // Each width is the widest shown cell of its column, and at least that of an ellipsis. A matrix
  // of 12 columns gives 11 entries: ten for cells and one for the ellipsis column.
  static std::vector<int> column_widths(const StepMatrix& m, const QFontMetrics& fm) {
    const QLocale locale;
    std::vector<int> widths(static_cast<std::size_t>(std::min(m.cols, kShownCols) + (m.cols > kShownCols ? 1 : 0)),
                            fm.horizontalAdvance(QStringLiteral("\u2026")));
    for (int c = 0; c < std::min(m.cols, kShownCols); ++c)
      for (int r = 0; r < std::min(m.rows, kShownRows); ++r)
        widths[c] = std::max(widths[c], fm.horizontalAdvance(cell_text(m.at(r, c), locale)));
    return widths;
  }
  // The bracketed grid of columns this wide: a margin, and each column with its gap.
  static int frame_width(const std::vector<int>& widths) {
    // The 8 is the left margin and 12 the gap after each column, matching the steps of x in
    // paint(). Widths of 20 and 30 give 8 + 32 + 42 = 82.
    int total = 8;
    for (int w : widths) total += w + 12;
    return total;
  }
  static int grid_width(const StepMatrix& m, const QFontMetrics& fm) { return frame_width(column_widths(m, fm)) + 16; }
};

}  // namespace

// --- The model ---------------------------------------------------------------------------------

struct StepTreeModel::Job {
  // Set on the user-interface thread while the builder may be reading it on the worker without the
  // lock, hence atomic.
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  // Guarded by mutex together with result: once done is seen true under the lock, result is
  // complete.
  bool done = false;
  StepLines result;
};

namespace {

// The worker threads of all step windows. Finished ones are joined when the next one starts; at the
// program's end every job is cancelled and joined, so none is left running while the program's
// statics are torn down.
class Workers {
 public:
  // A template because StepTreeModel::Job is a private type that cannot be named here; the
  // argument's type is deduced instead.
  template <typename Job>
  void start(std::shared_ptr<Job> job, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      // The flag is set as the thread's last step, so this join hardly waits. Joining a thread
      // still at work would block the user interface for as long as it computes.
      if (it->finished->load()) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The flag is shared by the thread and its entry, so it stays at the same address when entries
    // move within the vector. The cancel closure also keeps the job alive until the entry is
    // erased.
    Entry entry{std::thread([work = std::move(work), finished] {
                  work();
                  *finished = true;
                }),
                finished, [job] { job->cancel = true; }};
    threads_.push_back(std::move(entry));
  }
  ~Workers() {
    std::lock_guard<std::mutex> lock(mutex_);
    // All jobs are told to stop before the first join, so they wind down side by side instead of
    // one after another.
    for (Entry& e : threads_) e.cancel();
    for (Entry& e : threads_) e.thread.join();
  }

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
    std::function<void()> cancel;
  };
  std::mutex mutex_;
  std::vector<Entry> threads_;
};

// The instance is built on the first call and destroyed at program exit, which is when the joining
// destructor runs.
Workers& workers() {
  static Workers instance;
  return instance;
}

}  // namespace

// One line of the tree. Nodes are owned through unique_ptr by their parent's kids, so their
// addresses stay fixed while the vector grows; model indexes carry these addresses, and an index
// must not be used after its node is dropped.
struct StepTreeModel::Node {
  StepLine line;
  Node* parent = nullptr;
  // Equals the node's position in its parent's kids; index_of() relies on it. A waiting line keeps
  // 0 because it is the sole child.
  int row = 0;
  std::vector<std::unique_ptr<Node>> kids;
  bool placeholder = false;  // the "вычисляется…" line
  std::shared_ptr<Job> job;  // while the children are being built
  // Set when building starts, not when it ends, and kept even if the builder returns no lines, so
  // an empty level is not built again and again.
  bool open = false;
};

StepTreeModel::StepTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()), poll_timer_(new QTimer(this)) {
  poll_timer_->setInterval(15);
  connect(poll_timer_, &QTimer::timeout, this, &StepTreeModel::poll);
}

// Jobs are only told to stop here, not waited for: each worker holds its own reference to its job
// and never touches the model.
StepTreeModel::~StepTreeModel() { cancel_all(root_.get()); }

void StepTreeModel::cancel_all(Node* n) {
  if (n->job) n->job->cancel = true;
  for (auto& k : n->kids) cancel_all(k.get());
}

void StepTreeModel::clear() {
  beginResetModel();
  // The jobs have to be cancelled while the old nodes still exist, since their pointers go with
  // them. The timer may still run; its next poll() finds no job and stops it.
  cancel_all(root_.get());
  root_ = std::make_unique<Node>();
  endResetModel();
}

void StepTreeModel::reset(const StepInput& input, const QLocale& locale) {
  clear();
  locale_ = locale;
  // The input and locale are captured by value because the builder runs on another thread after
  // this call has returned.
  start(root_.get(), [input, locale](const std::atomic<bool>& cancel) { return first_level(input, locale, cancel); });
}

// An invalid index stands for the invisible root, as usual in Qt models; index_of() is the
// inverse.
StepTreeModel::Node* StepTreeModel::node(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex StepTreeModel::index_of(Node* n) const {
  return n == root_.get() || n == nullptr ? QModelIndex() : createIndex(n->row, 0, n);
}

// Expects n to have no children: reset() calls it on a fresh root, and open() on a closed node
// whose children were dropped.
void StepTreeModel::start(Node* n, ChildBuilder builder) {
  auto job = std::make_shared<Job>();
  n->job = job;
  // Set before the rows are inserted, because the view may query the model during the insertion;
  // canFetchMore() then already says no and no second job is started.
  n->open = true;
  const QModelIndex parent = index_of(n);
  beginInsertRows(parent, 0, 0);
  auto wait = std::make_unique<Node>();
  wait->parent = n;
  wait->placeholder = true;
  wait->line.text = StepView::tr("вычисляется\u2026");
  n->kids.push_back(std::move(wait));
  endInsertRows();
  // The job owns all the work touches; a cancelled job's result is simply never read.
  workers().start(job, [job, builder = std::move(builder)] {
    // The builder runs without the lock, which is held just to hand over the result, so poll()
    // never waits for a computation.
    StepLines lines = builder(job->cancel);
    std::lock_guard<std::mutex> lock(job->mutex);
    job->result = std::move(lines);
    job->done = true;
  });
  poll_timer_->start();
}

void StepTreeModel::poll() {
  // Breadth-first over the open part: every node with a finished job gets its children.
  std::vector<Node*> todo{root_.get()};
  bool pending = false;
  while (!todo.empty()) {
    Node* n = todo.back();
    todo.pop_back();
    if (n->job) {
      bool done = false;
      StepLines lines;
      {
        std::lock_guard<std::mutex> lock(n->job->mutex);
        done = n->job->done;
        if (done) lines = std::move(n->job->result);
      }
      if (!done) {
        pending = true;
        // A node still being built has just its waiting line below it, so there is nothing deeper
        // to look at.
        continue;
      }
      // Cleared before any signal goes out, so that the same result cannot be delivered twice if a
      // receiver leads back here.
      n->job.reset();
      const QModelIndex parent = index_of(n);
      // The waiting line is the one child at this point, so this removes row 0. Removal and
      // insertion are announced separately because the row count may change, say from 1 to 5 or to
      // 0.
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
      // Sent after the insertion is complete, so receivers can index the new rows; it is sent for
      // an empty level too.
      emit level_ready(parent);
      return;  // the signal's receivers may have opened more; look again on the next tick
    }
    for (auto& k : n->kids)
      if (k->open) todo.push_back(k.get());
  }
  // Reached only when a whole walk delivered nothing, so the timer outlives the last delivery by
  // at least one tick. wait_idle() takes the stopped timer as its sign of rest.
  if (!pending) poll_timer_->stop();
}

// Calls poll() itself, since sleeping here keeps the event loop from firing the timer. Returns
// false when time runs out; a timeout of 0 gives false without polling.
bool StepTreeModel::wait_idle(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    poll();
    if (!poll_timer_->isActive()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void StepTreeModel::open(const QModelIndex& index) {
  Node* n = node(index);
  // The view can get here twice for one expansion, through the expanded signal and fetchMore();
  // the open flag makes the second call harmless.
  if (!n || n->open || n->placeholder || !n->line.children) return;
  // The builder is passed as a copy and stays in the line, so a closed line can be built again
  // later.
  start(n, n->line.children);
}

void StepTreeModel::close(const QModelIndex& index) {
  Node* n = node(index);
  // The root cannot be closed this way; its level is dropped by clear() alone.
  if (!n || !n->open || n == root_.get()) return;
  // Covers jobs deeper in the branch as well as the node's own, before the children that refer to
  // them are destroyed.
  cancel_all(n);
  n->job.reset();
  n->open = false;
  if (!n->kids.empty()) {
    beginRemoveRows(index, 0, static_cast<int>(n->kids.size()) - 1);
    n->kids.clear();
    endRemoveRows();
  }
}

bool StepTreeModel::is_open(const QModelIndex& index) const { return node(index)->open; }

// Null for an invalid index. The pointer is good only until the line's parent is closed or the
// model is reset.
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

// True for an unopened line that has a builder, so the view offers to expand it before any child
// exists. A waiting line is a leaf.
bool StepTreeModel::hasChildren(const QModelIndex& parent) const {
  const Node* n = node(parent);
  return !n->kids.empty() || (!n->placeholder && static_cast<bool>(n->line.children));
}

// The top level is excluded by the validity test, because reset() starts it without being asked by
// the view.
bool StepTreeModel::canFetchMore(const QModelIndex& parent) const {
  const Node* n = node(parent);
  return parent.isValid() && !n->open && !n->placeholder && static_cast<bool>(n->line.children);
}

void StepTreeModel::fetchMore(const QModelIndex& parent) { open(parent); }

QVariant StepTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* n = node(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return n->line.text;
    case Qt::AccessibleTextRole:
      return n->line.matrix ? n->line.text + QStringLiteral(". ") + matrix_accessible_text(*n->line.matrix, locale_)
                            : n->line.text;
    case MatrixRole:
      // Points into the node itself and copies nothing, so the delegate has to use it at once and
      // not keep it.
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
      e.matrix = k->line.matrix;
      e.refusal = k->line.refusal;
      // Marks a line that has steps the user has not opened, so the exports can tell it from a
      // true leaf.
      e.closed = !k->open && static_cast<bool>(k->line.children);
      if (k->open) walk(k.get(), e.children);
      into.push_back(std::move(e));
    }
  };
  walk(root_.get(), out);
  return out;
}

// --- The window --------------------------------------------------------------------------------

namespace {
const char* kGeometryKey = "StepView/geometry";
QString subject_of(const StepInput& in) {
  switch (in.operation) {
    case Operation::sum: return QStringLiteral("A + B");
    case Operation::difference: return QStringLiteral("A \u2212 B");
    case Operation::product: return QStringLiteral("A \u00b7 B");
    case Operation::determinant: return QStringLiteral("det A");
    case Operation::inverse: return QStringLiteral("A\u207b\u00b9");
    case Operation::expression: return in.expression;
  }
  return {};
}
}  // namespace

StepWindow::StepWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), model_(new StepTreeModel(this)), tree_(new QTreeView(this)) {
  setObjectName(QStringLiteral("stepWindow"));
  // Closing just hides the window; show_steps() finds the same object again and refills it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* copy_text_button = new QPushButton(StepView::tr("Копировать как текст"), this);
  auto* copy_latex_button = new QPushButton(StepView::tr("Копировать как LaTeX"), this);
  auto* save_button = new QPushButton(StepView::tr("Сохранить\u2026"), this);
  for (QPushButton* b : {copy_text_button, copy_latex_button, save_button}) {
    b->setAutoDefault(false);
    b->setAccessibleName(b->text());
    buttons->addWidget(b);
  }
  buttons->addStretch();
  connect(copy_text_button, &QPushButton::clicked, this, &StepWindow::copy_text);
  connect(copy_latex_button, &QPushButton::clicked, this, &StepWindow::copy_latex);
  connect(save_button, &QPushButton::clicked, this, &StepWindow::save);
  layout->addLayout(buttons);
  tree_->setModel(model_);
  tree_->setHeaderHidden(true);
  tree_->setItemDelegate(new StepDelegate(tree_));
  // Lines with a matrix are taller than plain ones, so the view has to ask for each height.
  tree_->setUniformRowHeights(false);
  tree_->setExpandsOnDoubleClick(true);
  tree_->setAccessibleName(StepView::tr("Ход решения"));
  // The column follows its content and is not stretched, so a wide matrix can be reached by
  // scrolling sideways.
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(false);
  // Lets eventFilter() see Enter and Escape before the tree handles them itself.
  tree_->installEventFilter(this);
  layout->addWidget(tree_);
  connect(tree_, &QTreeView::collapsed, model_, &StepTreeModel::close);
  connect(tree_, &QTreeView::expanded, model_, &StepTreeModel::open);
  connect(model_, &StepTreeModel::level_ready, this, &StepWindow::level_ready);
  resize(720, 520);
  // Comes after resize(): with nothing stored yet, the byte array is empty, restoring fails and
  // the 720 by 520 size stays.
  restoreGeometry(settings().value(QLatin1String(kGeometryKey)).toByteArray());
}

StepWindow::~StepWindow() = default;

void StepWindow::set_input(const StepInput& input, std::optional<std::pair<int, int>> focus) {
  operation_ = input.operation;
  subject_ = subject_of(input);
  // Kept as a pending goal, since no level exists yet; level_ready() uses it up as levels arrive.
  focus_ = focus;
  stale_ = false;
  model_->reset(input, QLocale());
  update_title();
}

void StepWindow::mark_stale() {
  stale_ = true;
  update_title();
}

void StepWindow::update_title() {
  QString title = StepView::tr("Ход решения");
  if (stale_)
    title +=
        QStringLiteral(" \u2014 ") + StepView::tr("шаги предыдущего нажатия «=»; новые появятся после следующего «=»");
  setWindowTitle(title);
}

// Runs once per delivered level. Each expansion made here starts a job whose delivery calls it
// again, so the way to the focused element is walked one level at a time.
void StepWindow::level_ready(const QModelIndex& parent) {
  const int rows = model_->rowCount(parent);
  if (!parent.isValid() && rows > 0 && !tree_->currentIndex().isValid()) tree_->setCurrentIndex(model_->index(0, 0));
  if (focus_) {
    for (int r = 0; r < rows; ++r) {
      const QModelIndex i = model_->index(r, 0, parent);
      const StepLine* l = model_->line(i);
      // Row and column both count from 0. Once the element is found the focus is cleared, so later
      // levels opened by the user do not move the selection.
      if (l->row == focus_->first && l->col == focus_->second) {
        // The element's own steps (a product element's terms) are what was asked for: open them too.
        tree_->setCurrentIndex(i);
        if (l->children) tree_->expand(i);
        tree_->scrollTo(i);
        focus_.reset();
        return;
      }
      // A line that leads to the element but is not it: either of the same row, or with row -1,
      // which is accepted for any row. With focus (2, 1), a line of row 2 is expanded and its
      // children are searched on the next call; the focus is kept until then.
      if (l->holds_elements && l->children && (l->row == focus_->first || l->row == -1)) {
        tree_->expand(i);
        return;
      }
    }
  }
  // The determinant's expansion is what its steps are about: open it with the first level.
  if (!parent.isValid() && operation_ == Operation::determinant) {
    for (int r = 0; r < rows; ++r) {
      const QModelIndex i = model_->index(r, 0);
      if (model_->line(i)->children) {
        tree_->expand(i);
        break;
      }
    }
  }
}

ExportDocument StepWindow::document() const {
  ExportDocument doc;
  doc.title = StepView::tr("Ход решения: %1").arg(subject_);
  // The title of a copy or file says that the steps are of an earlier press, as the window's title
  // does.
  if (stale_) doc.title += QStringLiteral(" (") + StepView::tr("шаги предыдущего нажатия «=»") + QStringLiteral(")");
  doc.lines = model_->export_nodes();
  return doc;
}

void StepWindow::copy_text() { QGuiApplication::clipboard()->setText(export_text(document(), QLocale())); }
void StepWindow::copy_latex() { QGuiApplication::clipboard()->setText(export_latex(document(), QLocale())); }

// The suffix is compared in lower case, so "A.TEX" is written as LaTeX. A name with an unlisted
// suffix is written as plain text. An empty result means success.
std::optional<QString> StepWindow::save_to(const QString& path) const {
  const ExportDocument doc = document();
  const QString lower = path.toLower();
  if (lower.endsWith(QStringLiteral(".tex"))) return save_export(path, export_latex_document(doc, QLocale()));
  if (lower.endsWith(QStringLiteral(".html")) || lower.endsWith(QStringLiteral(".htm")))
    return save_export(path, export_html(doc, QLocale()));
  return save_export(path, export_text(doc, QLocale()));
}

void StepWindow::save() {
  QString filter;
  const QString path =
      QFileDialog::getSaveFileName(this, StepView::tr("Сохранить ход решения"), QString(),
                                   StepView::tr("Текст (*.txt);;LaTeX (*.tex);;HTML (*.html)"), &filter);
  if (path.isEmpty()) return;
  QString target = path;
  // The chosen filter matters just for a name without a suffix: "steps" with the LaTeX filter
  // becomes "steps.tex". "steps.v2" already has the suffix "v2", stays as it is and is saved as
  // text.
  if (QFileInfo(target).suffix().isEmpty()) {
    if (filter.contains(QStringLiteral("*.tex"))) target += QStringLiteral(".tex");
    else if (filter.contains(QStringLiteral("*.html"))) target += QStringLiteral(".html");
    else target += QStringLiteral(".txt");
  }
  if (const std::optional<QString> why = save_to(target))
    QMessageBox::warning(this, StepView::tr("Ход решения"), StepView::tr("Файл не сохранён: %1").arg(*why));
}

void StepWindow::closeEvent(QCloseEvent* event) {
  settings().setValue(QLatin1String(kGeometryKey), saveGeometry());
  // Closing drops all work: the steps are rebuilt when the window is opened again.
  model_->clear();
  QWidget::closeEvent(event);
}

void StepWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Enter toggles the current line and Escape closes the window. Returning true keeps the key from
// the tree; Enter is consumed even on a leaf.
bool StepWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const QModelIndex i = tree_->currentIndex();
      if (i.isValid() && model_->hasChildren(i)) tree_->setExpanded(i, !tree_->isExpanded(i));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void show_steps(const StepInput& input, QWidget* parent, std::optional<std::pair<int, int>> focus) {
  // The empty name matches a child of any name, so a parent's existing window is reused and its
  // steps are replaced.
  auto* window = parent ? parent->findChild<StepWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!window) window = new StepWindow(parent);
  window->set_input(input, focus);
  window->show();
  window->raise();
  window->activateWindow();
}

void mark_steps_stale(QWidget* parent) {
  if (!parent) return;
  if (auto* window = parent->findChild<StepWindow*>(QString(), Qt::FindDirectChildrenOnly))
    if (window->isVisible()) window->mark_stale();
}

}  // namespace tolvane::steps

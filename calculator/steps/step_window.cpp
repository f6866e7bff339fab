#include "steps/step_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "steps/step_delegate.h"
#include "steps/step_texts.h"

namespace tolvane::steps {

// --- The window --------------------------------------------------------------------------------

namespace {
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

StepWindow::StepWindow(QWidget* parent, WindowPlace place)
    // A tool window of the main window, as a find dialog is: it stays above it while both are open.
    : QWidget(parent, parent ? Qt::Tool : Qt::Window),
      model_(new StepTreeModel(this)),
      tree_(new QTreeView(this)),
      place_(std::move(place)) {
  setObjectName(QStringLiteral("stepWindow"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* copy_text_button = new QPushButton(wording::copy_text_button(), this);
  auto* copy_latex_button = new QPushButton(wording::copy_latex_button(), this);
  auto* save_button = new QPushButton(wording::save_button(), this);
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
  tree_->setUniformRowHeights(false);
  // By pixels: lines differ in height (a matrix line is many text lines high), and scrolling by
  // items takes the page for as many items as fit at the bottom, so a line asked for near the top
  // would count as shown while it is not.
  tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  tree_->setExpandsOnDoubleClick(true);
  tree_->setAccessibleName(wording::window_title());
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(false);
  tree_->installEventFilter(this);
  layout->addWidget(tree_);
  connect(tree_, &QTreeView::collapsed, model_, &StepTreeModel::close);
  connect(tree_, &QTreeView::expanded, model_, &StepTreeModel::open);
  connect(model_, &StepTreeModel::level_ready, this, &StepWindow::level_ready);
  resize(720, 520);
  if (place_.load) restoreGeometry(place_.load());
}

StepWindow::~StepWindow() = default;

void StepWindow::set_input(const StepInput& input, std::optional<std::pair<int, int>> focus) {
  operation_ = input.operation;
  subject_ = subject_of(input);
  focus_ = focus;
  reveal_ = QPersistentModelIndex();
  stale_ = false;
  model_->reset(input, QLocale());
  update_title();
}

void StepWindow::mark_stale() {
  stale_ = true;
  update_title();
}

void StepWindow::update_title() {
  QString title = wording::window_title();
  if (stale_) title += QStringLiteral(" \u2014 ") + wording::stale_title_note();
  setWindowTitle(title);
}

// Brings the element asked for into view with its terms: the last term first, then the element
// itself if that pushed it off the top. Run once the view has laid out the rows just inserted.
void StepWindow::reveal() {
  if (!reveal_.isValid()) return;
  const QModelIndex element = reveal_;
  const int kids = model_->rowCount(element);
  if (kids > 0) tree_->scrollTo(model_->index(kids - 1, 0, element));
  tree_->scrollTo(element);
}

void StepWindow::level_ready(const QModelIndex& parent) {
  const int rows = model_->rowCount(parent);
  if (reveal_.isValid() && parent == reveal_) {
    QTimer::singleShot(0, this, [this] {
      reveal();
      reveal_ = QPersistentModelIndex();
    });
    return;
  }
  if (!parent.isValid() && rows > 0 && !tree_->currentIndex().isValid()) tree_->setCurrentIndex(model_->index(0, 0));
  if (focus_) {
    for (int r = 0; r < rows; ++r) {
      const QModelIndex i = model_->index(r, 0, parent);
      const StepLine* l = model_->line(i);
      if (l->row == focus_->first && l->col == focus_->second) {
        // The element's own steps (a product element's terms) are what was asked for: open them too.
        tree_->setCurrentIndex(i);
        reveal_ = i;
        if (l->children) tree_->expand(i);
        QTimer::singleShot(0, this, [this] {
          reveal();
          if (reveal_.isValid() && !model_->line(reveal_)->children) reveal_ = QPersistentModelIndex();
        });
        focus_.reset();
        return;
      }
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
  doc.title = wording::document_title(subject_);
  if (stale_) doc.title += QStringLiteral(" (") + wording::stale_note() + QStringLiteral(")");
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
      QFileDialog::getSaveFileName(this, wording::save_title(), QString(), wording::save_filter(), &filter);
  if (path.isEmpty()) return;
  QString target = path;
  if (QFileInfo(target).suffix().isEmpty()) {
    if (filter.contains(QStringLiteral("*.tex"))) target += QStringLiteral(".tex");
    else if (filter.contains(QStringLiteral("*.html"))) target += QStringLiteral(".html");
    else target += QStringLiteral(".txt");
  }
  if (const std::optional<QString> why = save_to(target))
    QMessageBox::warning(this, wording::window_title(), wording::not_saved(*why));
}

void StepWindow::closeEvent(QCloseEvent* event) {
  if (place_.store) place_.store(saveGeometry());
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

bool StepWindow::eventFilter(QObject* watched, QEvent* event) {
  // The lines wrap at the view's width: a new width lays them out again, once the resizing settles
  // into the next turn of the event loop.
  if (watched == tree_ && event->type() == QEvent::Resize &&
      static_cast<QResizeEvent*>(event)->oldSize().width() != tree_->width() && !relayout_pending_) {
    relayout_pending_ = true;
    QTimer::singleShot(0, this, [this] {
      relayout_pending_ = false;
      tree_->doItemsLayout();
    });
  }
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

void show_steps(const StepInput& input, QWidget* parent, std::optional<std::pair<int, int>> focus,
                const WindowPlace& place) {
  auto* window = parent ? parent->findChild<StepWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!window) window = new StepWindow(parent, place);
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

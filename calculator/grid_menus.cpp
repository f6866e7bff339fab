/*
 * Turns menu choices, keys and file drops on three grids into commands carried out by the
 * callbacks in actions_. An event filter looks up the watched object in watched_, recognises the
 * event and starts the matching command through platform::fire; menu entries take the same route.
 * Commands that touch a grid ask for its focus first and stop if that is refused. Opening and
 * saving then get a path from the replaceable dialogs_, or from the drop, and the folder goes into
 * the settings only after the callback reports success, so the next dialog starts there.
 */
#include "grid_menus.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>
#include <algorithm>
#include <array>

#include "file_texts.h"
#include "platform/flex_grid.h"
#include "platform/focus_tracker.h"
#include "platform/handler.h"
#include "platform/message_box.h"
#include "settings.h"
#include "texts.h"

namespace tolvane {

using files::MatrixFileFormat;

namespace {

// The letters on the O and S keys of the Russian layout.
constexpr int kCyrillicShcha = 0x0429;  // Щ
constexpr int kCyrillicYeru = 0x042B;   // Ы

// The modifiers are compared for equality, so Ctrl with key 0x0429 opens, while Ctrl+Shift with
// the same key does not. The standard binding alone would miss the Cyrillic letter that key()
// reports on that layout.
bool is_open_key(const QKeyEvent& key) {
  return key.matches(QKeySequence::Open) || (key.modifiers() == Qt::ControlModifier && key.key() == kCyrillicShcha);
}

bool is_save_key(const QKeyEvent& key) {
  return key.matches(QKeySequence::Save) || (key.modifiers() == Qt::ControlModifier && key.key() == kCyrillicYeru);
}

// The letters on the Z and Y keys of the Russian layout.
constexpr int kCyrillicYa = 0x042F;  // Я
constexpr int kCyrillicEn = 0x041D;  // Н

// These two sequences are only displayed beside the menu entries; the key presses themselves are
// recognised by is_undo_key and is_redo_key, so a change of binding has to be made in both places.
const QKeySequence kUndoKey(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedoKey(Qt::CTRL | Qt::Key_Y);

// Ctrl+Z; and on the Russian layout Ctrl+Я.
bool is_undo_key(const QKeyEvent& key) {
  return key.modifiers() == Qt::ControlModifier && (key.key() == Qt::Key_Z || key.key() == kCyrillicYa);
}

// Ctrl+Y and Ctrl+Shift+Z; and on the Russian layout Ctrl+Н and Ctrl+Shift+Я.
bool is_redo_key(const QKeyEvent& key) {
  const bool control = key.modifiers() == Qt::ControlModifier;
  const bool control_shift = key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  // Ctrl+Shift+Y matches neither half: the Y keys need Ctrl alone and the Z keys need Shift as
  // well. That exactness also keeps Ctrl+Shift+Z from being taken for an undo.
  return (control && (key.key() == Qt::Key_Y || key.key() == kCyrillicEn)) ||
         (control_shift && (key.key() == Qt::Key_Z || key.key() == kCyrillicYa));
}

// F10 needs exactly Shift, while the Menu key counts with whatever modifiers are held.
bool is_menu_key(const QKeyEvent& key) {
  return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// The one local file a drag carries, or nothing.
QString dragged_file(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return QString();
  const QList<QUrl> urls = data->urls();
  // The size test counts every URL, so two files give an empty string here; the drop handler then
  // uses dragged_files to tell that case from a drag with no file.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
  return urls.front().toLocalFile();
}

// How many local files a drag carries.
qsizetype dragged_files(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return 0;
  const QList<QUrl> urls = data->urls();
  return std::count_if(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

const QString kFolderKey = QStringLiteral("files/lastFolder");

// Keeps the directory and not the file: a path ending in data/m.csv stores the absolute path of
// data.
void remember_folder(const QString& path) { settings().setValue(kFolderKey, QFileInfo(path).absolutePath()); }

// The save dialog's filters, each with its format and the suffix it gives a name without one.
struct SaveFilter {
  QString filter;
  MatrixFileFormat format;
  const char* suffix;
};

// The order matters: ask_save_path takes the first element as its default format and suffix. Two
// formats share the suffix csv, so a format cannot be recovered from a file name and has to travel
// with the filter.
std::array<SaveFilter, 4> save_filters() {
  return {{
      {texts::csv_filter(), MatrixFileFormat::csv, "csv"},
      {texts::spreadsheet_csv_filter(), MatrixFileFormat::spreadsheet_csv, "csv"},
      {texts::tab_separated_filter(), MatrixFileFormat::tab_separated, "txt"},
      {texts::matrix_market_filter(), MatrixFileFormat::matrix_market, "mtx"},
  }};
}

QString ask_open_path(QWidget& parent, const QString& folder) {
  // Two semicolons are Qt's separator between filters in one string.
  const QString filters = texts::matrix_files_filter() + QStringLiteral(";;") + texts::all_files_filter();
  return QFileDialog::getOpenFileName(&parent, texts::open_title(), folder, filters);
}

std::optional<std::pair<QString, MatrixFileFormat>> ask_save_path(QWidget& parent, const QString& folder) {
  const std::array<SaveFilter, 4> filters = save_filters();
  QStringList names;
  for (const SaveFilter& f : filters) names << f.filter;
  QFileDialog dialog(&parent, texts::save_title(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(names);
  // filterSelected fires only when the user picks a filter, so the suffix for the initial one has
  // to be set by hand.
  dialog.setDefaultSuffix(QString::fromLatin1(filters[0].suffix));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters](const QString& chosen) {
    for (const SaveFilter& f : filters) {
      if (f.filter == chosen) dialog.setDefaultSuffix(QString::fromLatin1(f.suffix));
    }
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Starts from the first format, which stands if the selected filter's text equals none of the
  // table's. The filter decides and not the typed suffix: with the first filter chosen, a name
  // ending in .txt is still saved as csv.
  MatrixFileFormat format = filters[0].format;
  for (const SaveFilter& f : filters) {
    if (f.filter == dialog.selectedNameFilter()) format = f.format;
  }
  return std::make_pair(dialog.selectedFiles().front(), format);
}

}  // namespace

// The window becomes the QObject parent and so deletes this object. The grids are held by
// reference and must outlive any command. The real file dialogs are installed here, and
// set_dialogs can replace them.
GridMenus::GridMenus(QWidget& window, platform::FlexGrid& a, platform::FlexGrid& b, platform::FlexGrid& result,
                     GridActions actions)
    : QObject(&window),
      window_(window),
      a_(a),
      b_(b),
      result_(result),
      actions_(std::move(actions)),
      dialogs_{ask_open_path, ask_save_path} {
  watch(MatrixId::a, true);
  watch(MatrixId::b, true);
  watch(MatrixId::result, false);
}

void GridMenus::watch(MatrixId which, bool accepts_files) {
  platform::FlexGrid& grid = this->grid(which);
  // Both objects are registered because a Qt item view gets its mouse and drag events at the
  // viewport but its keys at the view itself.
  watched_.emplace_back(&grid, which);
  watched_.emplace_back(grid.viewport(), which);
  grid.installEventFilter(this);
  grid.viewport()->installEventFilter(this);
  if (accepts_files) {
    grid.setAcceptDrops(true);
    grid.viewport()->setAcceptDrops(true);
  }
}

void GridMenus::watch_editor(QWidget& editor, MatrixId which) {
  // The editor is registered under its grid's id, so eventFilter resolves it to that grid;
  // comparing the watched object with the grid then tells the two apart.
  watched_.emplace_back(&editor, which);
  editor.installEventFilter(this);
}

void GridMenus::set_dialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

QString GridMenus::last_folder() {
  const QString folder = settings().value(kFolderKey).toString();
  // The stored folder may have been removed or never set; either way the dialogs start in the home
  // directory.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

platform::FlexGrid& GridMenus::grid(MatrixId which) const {
  switch (which) {
    case MatrixId::a: return a_;
    case MatrixId::b: return b_;
    case MatrixId::result: break;
  }
  return result_;
}

std::optional<MatrixId> GridMenus::which_of(QObject* watched) const {
  for (const auto& [object, which] : watched_) {
    if (object == watched) return which;
  }
  return std::nullopt;
}

bool GridMenus::take_focus(MatrixId which) { return platform::take_focus_as_click(grid(which)); }

void show_shortcut(QAction& action, const QKeySequence& key) {
  action.setShortcut(key);
  action.setShortcutContext(Qt::WidgetShortcut);
  action.setShortcutVisibleInContextMenu(true);
}

void GridMenus::add_result_entry(const QString& text, std::function<void()> run, std::function<bool()> enabled,
                                 const QKeySequence& shortcut) {
  // Only stored here. The enabled function is asked anew each time fill_menu builds the result
  // menu, so its answer is current.
  result_entries_.push_back({text, std::move(run), std::move(enabled), shortcut});
}

void GridMenus::fill_menu(MatrixId which, QMenu& menu) {
  // Each entry runs through the handlers' safety net, after the menu has closed.
  const auto add = [&menu](const QString& text, std::function<void()> run, bool enabled = true) {
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, [run = std::move(run)] { platform::fire(run); });
    return action;
  };
  const bool input = which != MatrixId::result;
  if (input) {
    // A missing callback and an empty name are treated alike: the entry is still added, but
    // disabled and with the "nothing" text, so the menu keeps its layout.
    const QString undo_name = actions_.undo_name ? actions_.undo_name() : QString();
    const QString redo_name = actions_.redo_name ? actions_.redo_name() : QString();
    QAction* undo = add(
        undo_name.isEmpty() ? texts::undo_nothing() : texts::undo_entry(undo_name),
        [this, which] { this->undo(which); }, !undo_name.isEmpty());
    show_shortcut(*undo, kUndoKey);
    QAction* redo = add(
        redo_name.isEmpty() ? texts::redo_nothing() : texts::redo_entry(redo_name),
        [this, which] { this->redo(which); }, !redo_name.isEmpty());
    show_shortcut(*redo, kRedoKey);
    menu.addSeparator();
  }
  add(texts::copy_entry(), [this, which] { actions_.copy(which); });
  if (input) add(texts::paste_entry(), [this, which] { actions_.paste(which); });
  if (input) add(texts::open_entry(), [this, which] { open(which); });
  // An input grid can always be saved; the result only while result_shown exists and returns true.
  add(
      texts::save_entry(), [this, which] { save(which); }, input || (actions_.result_shown && actions_.result_shown()));
  if (input) add(texts::clear_entry(), [this, which] { actions_.clear(which); });
  if (!input) {
    for (const ResultEntry& entry : result_entries_) {
      QAction* action = add(entry.text, entry.run, !entry.enabled || entry.enabled());
      if (!entry.shortcut.isEmpty()) show_shortcut(*action, entry.shortcut);
    }
  }
}

void GridMenus::show_menu(MatrixId which, const QPoint& global_position) {
  // The focus is taken before the menu is filled, so undo names and enabled states already reflect
  // an edit that the focus change has committed.
  if (!take_focus(which)) return;
  QMenu menu(&grid(which));
  fill_menu(which, menu);
  menu.exec(global_position);
}

void GridMenus::undo(MatrixId which) {
  if (which == MatrixId::result || !take_focus(which) || !actions_.undo) return;
  actions_.undo();
}

void GridMenus::redo(MatrixId which) {
  if (which == MatrixId::result || !take_focus(which) || !actions_.redo) return;
  actions_.redo();
}

void GridMenus::open(MatrixId which) {
  if (which == MatrixId::result || !take_focus(which)) return;
  const QString path = dialogs_.open_path ? dialogs_.open_path(window_, last_folder()) : QString();
  if (path.isEmpty()) return;
  // A failed open leaves the remembered folder as it was.
  if (actions_.open(which, path)) remember_folder(path);
}

void GridMenus::save(MatrixId which) {
  if (!take_focus(which)) return;
  // Tested here as well as in the menu, because Ctrl+S arrives without passing the disabled entry.
  if (which == MatrixId::result && !(actions_.result_shown && actions_.result_shown())) return;
  const auto chosen = dialogs_.save_path ? dialogs_.save_path(window_, last_folder()) : std::nullopt;
  if (!chosen) return;
  if (actions_.save(which, chosen->first, chosen->second)) remember_folder(chosen->first);
}

bool GridMenus::eventFilter(QObject* watched, QEvent* event) {
  // Lets the many unrelated events through before the search in watched_. Returning false passes
  // an event on to its object, and true ends it here.
  switch (event->type()) {
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: break;
    default: return false;
  }
  const std::optional<MatrixId> which = which_of(watched);
  if (!which) return false;
  platform::FlexGrid& g = grid(*which);
  const bool input = *which != MatrixId::result;
  switch (event->type()) {
    case QEvent::ContextMenu: {
      if (watched != &g && watched != g.viewport()) return false;  // the editor has its own menu
      const auto* menu_event = static_cast<QContextMenuEvent*>(event);
      // The press of the right button has already asked for the focus; a control that refused
      // to give it up has shown why, and the menu stays closed.
      if (menu_event->reason() == QContextMenuEvent::Mouse && window_.focusWidget() != &g) return true;
      const QPoint at = menu_event->globalPos();
      platform::fire(std::function<void()>([this, w = *which, at] { show_menu(w, at); }));
      return true;
    }
    case QEvent::KeyPress: {
      // Keys count only at the grid or its editor. Below, the menu, undo and redo keys also
      // require the grid itself, while open and save accept the editor too.
      if (watched == g.viewport()) return false;
      const auto* key = static_cast<QKeyEvent*>(event);
      std::function<void()> command;
      if (is_menu_key(*key) && watched == &g) {
        // At the current cell, or at the grid's corner where it has none on screen.
        QRect cell = g.visualRect(g.currentIndex()).intersected(g.viewport()->rect());
        // The centre is that of the visible part: a cell starting at x 80 and 40 wide in a
        // viewport 100 wide is cut to 80..99, which puts the menu at x 89.
        const QPoint local = cell.isEmpty() ? QPoint(0, 0) : cell.center();
        const QPoint at = g.viewport()->mapToGlobal(local);
        command = [this, w = *which, at] { show_menu(w, at); };
      } else if (input && watched == &g && is_undo_key(*key)) {
        command = [this, w = *which] { undo(w); };
      } else if (input && watched == &g && is_redo_key(*key)) {
        command = [this, w = *which] { redo(w); };
      } else if (input && is_open_key(*key)) {
        command = [this, w = *which] { open(w); };
      } else if (is_save_key(*key)) {
        command = [this, w = *which] { save(w); };
      } else {
        return false;
      }
      event->accept();
      platform::fire(command);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (watched != &g && watched != g.viewport()) return false;
      auto* drag = static_cast<QDropEvent*>(event);
      // Several files are accepted during the drag on purpose: a refusal here would keep the drop
      // from arriving, and its message could not be shown.
      if (!input || dragged_files(drag->mimeData()) == 0) return false;
      // Forcing a copy tells the drag's source that its file stays; a move could lead it to delete
      // the original.
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      if (watched != &g && watched != g.viewport()) return false;
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = input ? dragged_file(drop->mimeData()) : QString();
      // One local file gives a path and goes on to be opened; two give no path but a count of 2
      // and go on to the message; dragged text gives neither and is left to the grid.
      if (path.isEmpty() && !(input && dragged_files(drop->mimeData()) > 1)) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      if (path.isEmpty()) {  // several files: which of them was meant is not for the window to guess
        platform::fire(std::function<void()>(
            [this] { platform::message_box(&window_, texts::message_title(), texts::one_file_at_a_time()); }));
        return true;
      }
      platform::fire(std::function<void()>([this, w = *which, path] {
        // The && order matters: a refused focus skips the open, and a failed open skips the
        // folder.
        if (take_focus(w) && actions_.open(w, path)) remember_folder(path);
      }));
      return true;
    }
    default: return false;
  }
}

}  // namespace tolvane

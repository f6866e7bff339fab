#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "files/writing.h"
#include "rules/operation.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tolvane {

namespace platform {
class FlexGrid;
}

// What the entries of the grids' menus do; the window gives them.
// Shows key beside a context menu entry, as a shortcut rather than as part of its text, so that the
// entry's text (and what a screen reader reads) stays the entry's name. The key is bound elsewhere,
// for the whole window; the entry's own binding is limited to the open menu.
void show_shortcut(QAction& action, const QKeySequence& key);

struct GridActions {
  std::function<void(MatrixId)> copy;
  std::function<void(MatrixId)> paste;                      // A and B
  std::function<bool(MatrixId, const QString& path)> open;  // A and B; shows its own message on a fault
  std::function<bool(MatrixId, const QString& path, files::MatrixFileFormat)> save;
  std::function<void(MatrixId)> clear;  // A and B
  std::function<bool()> result_shown;   // whether the result grid shows a matrix that can be saved
  // Undo and redo of A and B, and the names of the steps they would restore (empty: none).
  std::function<void()> undo, redo;
  std::function<QString()> undo_name, redo_name;
};

// The context menus of the three grids (right click, the Menu key, Shift+F10), Ctrl+O and Ctrl+S on
// a focused grid, Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) on a focused input grid (not in its cell editor,
// where they are the editor's own), files dropped onto A and B, and the file dialogs behind them. Every command first
// gives its grid the focus, as a click does: an open cell editor or a size field is validated on the
// way, and a refusal there ends the command with nothing changed.
class GridMenus : public QObject {
 public:
  GridMenus(QWidget& window, platform::FlexGrid& a, platform::FlexGrid& b, platform::FlexGrid& result,
            GridActions actions);

  // The entries of a grid's menu, in their order: A and B "Отменить: …", "Повторить: …", then
  // "Копировать", "Вставить", "Открыть…", "Сохранить как…", "Очистить"; the result "Копировать", "Сохранить как…" and
  // the added ones.
  void fill_menu(MatrixId which, QMenu& menu);
  // An entry appended to the result grid's menu, enabled while `enabled` says so (always without it).
  void add_result_entry(const QString& text, std::function<void()> run, std::function<bool()> enabled = {},
                        const QKeySequence& shortcut = {});

  // The dialogs that ask for a file: a path to open (empty: cancelled), a path and format to save
  // (nothing: cancelled). Both start in the last folder used. Tests put their own answers here.
  struct Dialogs {
    std::function<QString(QWidget& parent, const QString& folder)> open_path;
    std::function<std::optional<std::pair<QString, files::MatrixFileFormat>>(QWidget& parent, const QString& folder)>
        save_path;
  };
  void set_dialogs(Dialogs dialogs);

  // The commands as the menus and keys run them.
  void open(MatrixId which);
  void save(MatrixId which);
  void show_menu(MatrixId which, const QPoint& global_position);
  void undo(MatrixId which);
  void redo(MatrixId which);

  // Ctrl+O and Ctrl+S in the cell editor of a grid open and save the grid, the editor being
  // committed first.
  void watch_editor(QWidget& editor, MatrixId which);

  // The folder the dialogs start in: the last one a file was opened from or saved to.
  static QString last_folder();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ResultEntry {
    QString text;
    std::function<void()> run;
    std::function<bool()> enabled;
    QKeySequence shortcut;  // shown beside the text; the key itself is bound by the window
  };

  platform::FlexGrid& grid(MatrixId which) const;
  std::optional<MatrixId> which_of(QObject* watched) const;
  bool take_focus(MatrixId which);
  void watch(MatrixId which, bool accepts_files);

  QWidget& window_;
  platform::FlexGrid& a_;
  platform::FlexGrid& b_;
  platform::FlexGrid& result_;
  GridActions actions_;
  Dialogs dialogs_;
  std::vector<ResultEntry> result_entries_;
  // The grids and their viewports, as plain addresses that are only compared: the filter also
  // sees the events of a grid being destroyed.
  std::vector<std::pair<const QObject*, MatrixId>> watched_;
};

}  // namespace tolvane

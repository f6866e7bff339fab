#pragma once

// The calculator window Form1: two input grids A and B with their size fields, six operations, the
// "=" button and the result area. One press of "=", from the click to the screen, goes through:
//
//  1. platform/controls.h: the "=" button (CommandButton) raises Click, run by the handlers' safety
//     net of platform/handler.h, which reaches Form1::Command1_Click (form1.cpp).
//  2. press_record.cpp: record_press takes the window's state (window_state.h) as it is, asks
//     operation_rules.cpp for the result's size, refuses orders and sizes beyond the window's bounds
//     (order_bounds.h, platform/checked16.h), and reads every cell of Grid1 and Grid2
//     (platform/flex_grid.h) with the one text-to-integer conversion of platform/conversions.cpp.
//  3. library/include/quorril/quorril.h: one quorril::MatrClass runs the operation's method (the
//     arithmetic in library/src/arithmetic.cpp, determinant.cpp and cofactor_table.cpp, the
//     expression in expression.cpp and postfix.cpp) on FlatMatrix arrays and returns a Status.
//  4. press_record.cpp again: the outcome becomes a PressRecord, a plain value (a refusal, or the
//     matrix, determinant or missing inverse to show, with the result's size), which the window keeps
//     as its last press and writes the result's size from.
//  5. form1_steps.cpp: an open step view (steps/) is handed the new record.
//  6. form1.cpp: a refusal shows its message (texts.cpp, platform/message_box.h); any other outcome
//     goes to result_panel.cpp, which shapes Grid3 (grid_shape.cpp), writes the values with
//     platform/conversions.cpp's float_to_text or fills the determinant panel, tells screen
//     readers (platform/accessibility.h) and starts the exact values (exact_values.cpp), which
//     become the tool tips once a worker thread has computed them.
//
// The other files of the window: form1_layout.cpp (the controls), form1_files.cpp (files and the grids'
// menus, grid_menus.cpp, file_texts.cpp, file_notice.cpp), form1_undo.cpp (undo and redo,
// undo_history.cpp), form1_exact.cpp ("Копировать точно"), size_field.cpp, cell_editor.cpp,
// operation_chooser.cpp, clipboard.cpp.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/form.h"
#include "platform/handler.h"
#include "press_record.h"
#include "rules/operation.h"
#include "rules/operation_rules.h"
#include "window_state.h"

class QMenu;
class QWidget;

namespace tolvane {

namespace platform {
class CaptionFrame;
class CommandButton;
class FlexGrid;
class Frame;
class Label;
class OptionButton;
class Shape;
class TextBox;
}  // namespace platform
namespace files {
enum class MatrixFileFormat;
}  // namespace files

class CellEditor;
class GridMenus;
class OperationChooser;
class ResultPanel;
class SizeField;
class UndoHistory;
struct UndoStep;

// The calculator window. It composes the operation chooser, the four size fields, the two cell
// editors and the result panel, owns the window's state (the only writer of its operation and
// sizes) and keeps the record of the last press of "=".
class Form1 {
 public:
  Form1();   // creates every control and component, then runs the Load handler
  ~Form1();  // no handler runs while the controls go away
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  QWidget* window();                 // the top-level widget, object name "Form1"
  const WindowState& state() const;  // the state record
  // What the last press of "=" read and gave; an empty record before the first press.
  const PressRecord& last_press() const;
  void show();

  // Files of the matrices (form1_files.cpp). Opening reads the file into A or B, sets the matrix's
  // size as the size fields do and then its cells; saving writes A or B as whole numbers, the
  // result as the values of the press that shows it. A fault is shown in a message box and changes
  // nothing; the return is whether it worked.
  bool open_file(MatrixId which, const QString& path);
  bool save_file(MatrixId which, const QString& path, files::MatrixFileFormat format);
  // Every element of A or B 0.
  void clear_matrix(MatrixId which);
  // The grids' context menus, their keys and the dropping of files.
  GridMenus& menus();
  // Undo and redo of A and B (form1_undo.cpp): each change of their elements or sizes is one step.
  UndoHistory& history();

  // The step view "Ход решения" (form1_steps.cpp). Opens the steps of the last press of "=", at the
  // result element focus (row, column from 0) where given; does nothing before the first press and
  // after a press that read no matrix. Also opened by F9, by a double click on a result cell and from
  // the menus of the result grid and the determinant panel.
  void open_steps(std::optional<std::pair<int, int>> focus = std::nullopt);
  // Whether the last press has steps to show.
  bool steps_available() const;
  // A double click on a result cell: the steps of the press that filled the grid, at that element;
  // after a refused press, which leaves the grid as it was, they are marked as those of an earlier press.
  void open_steps_at(std::pair<int, int> element);

 private:
  // Construction (form1_layout.cpp): the controls, their places and names.
  void create_controls();
  void name_controls();  // the names screen readers say
  // The components and their events, the copy and paste keys (form1.cpp).
  void create_components();
  void install_clipboard();
  void install_menus();  // form1_files.cpp
  platform::FlexGrid& grid_of(MatrixId which);
  void copy_matrix(MatrixId which);
  void paste_matrix(MatrixId which, const QString& text);
  // The step view's key, double click, menu entries and the determinant panel's menu.
  void install_steps();
  // "Копировать точно" in the result grid's menu, and in the determinant panel's (form1_exact.cpp).
  void install_exact();
  void add_exact_entry(QMenu& menu);
  // A grid, a size, the operation or the expression differs from the last press: an open step view
  // says its steps are of the earlier press.
  void inputs_changed();
  // After a press: an open step view shows the new press's steps.
  void refresh_steps();

  // Undo and redo (form1_undo.cpp). as_step runs a change of A and B as one step named `name`,
  // taking the cells of A and/or B before and after it; changes nested in it, and those an undo or
  // redo makes, are part of it rather than steps of their own.
  void install_undo();
  void as_step(const QString& name, bool of_a, bool of_b, const std::function<void()>& change);
  // The same for a change of size to `after`, which changes no cell but cuts those beyond it: only
  // those are read.
  void as_size_step(const QString& name, const InputSizes& after, const std::function<void()>& change);
  // The cell editor's commit of a text into a cell, one step when the text is new.
  void write_cell(MatrixId which, int row, int col, const QString& text);
  void restore_step(const UndoStep& step, bool before);

  // Modes and grid shaping.
  void Form1_Load();
  void Range(platform::FlexGrid& c, std::int16_t n, std::int16_t m, const std::int16_t& width);
  void RangeAll(const InputSizes& sizes);
  void setoper(Operation k);
  // A size field's new size, applied with the current operation.
  enum class SizeSlot { na, ma, nb, mb };
  void set_size(SizeSlot slot, std::int16_t size);
  // Switches to operation k over the given sizes: the controls, the ties, the grids, the state.
  void apply_rules(Operation k, const InputSizes& given);
  InputSizes input_sizes() const;
  void write_state(const WindowState& next);

  // The "=" command: records the press and shows its outcome.
  void Command1_Click();
  void show_message(const QString& text);
  // The values the result grid shows, while it shows a matrix; null otherwise.
  const MatrixValues* shown_result() const;

  WindowState st_;
  PressRecord last_press_;
  // The last press that was not refused: the one whose outcome the result area shows.
  PressRecord shown_press_;
  // The operation and sizes as setoper last applied them, and whether an input has changed since
  // the last press.
  std::array<std::int16_t, 5> shape_{};
  bool changed_since_press_ = false;
  std::unique_ptr<platform::Form> form_;
  // After form_, so that it goes first: the controls' events no longer reach the
  // handlers while form_ destroys the controls.
  platform::HandlerScope handlers_;

  // The components, over the controls below.
  std::unique_ptr<OperationChooser> chooser_;
  std::array<std::unique_ptr<SizeField>, 4> size_fields_;  // TextN, TextM, TextN2, TextM2
  std::unique_ptr<CellEditor> editor1_, editor2_;          // of Grid1 and Grid2
  std::unique_ptr<ResultPanel> result_;
  std::unique_ptr<UndoHistory> history_;
  bool in_step_ = false;
  GridMenus* menus_ = nullptr;  // owned by the window

  // The controls, all owned by form_.
  platform::TextBox* TextExpr = nullptr;
  platform::TextBox* TextM2 = nullptr;
  platform::TextBox* TextN2 = nullptr;
  platform::TextBox* TextM = nullptr;
  platform::TextBox* Text2 = nullptr;
  platform::TextBox* Text1 = nullptr;
  platform::CommandButton* Command1 = nullptr;
  platform::TextBox* TextN = nullptr;
  platform::CaptionFrame* Frame1 = nullptr;
  platform::OptionButton* Option6 = nullptr;
  platform::OptionButton* Option5 = nullptr;
  platform::OptionButton* Option4 = nullptr;
  platform::OptionButton* Option2 = nullptr;
  platform::OptionButton* Option1 = nullptr;
  platform::OptionButton* Option3 = nullptr;
  platform::FlexGrid* Grid3 = nullptr;
  platform::FlexGrid* Grid2 = nullptr;
  platform::FlexGrid* Grid1 = nullptr;
  platform::Frame* FrameDet = nullptr;
  platform::Label* LabelDet = nullptr;
  platform::Label* Label3 = nullptr;
  platform::Frame* FrameObrat = nullptr;
  platform::Label* Label5 = nullptr;
  platform::Label* Label6 = nullptr;
  platform::Label* Label4 = nullptr;
  platform::Label* LabelX2 = nullptr;
  platform::Label* LabelX = nullptr;
  platform::Shape* Shape2 = nullptr;
  platform::Label* Label2 = nullptr;
  platform::Shape* Shape1 = nullptr;
  platform::Label* Label1 = nullptr;
};

}  // namespace tolvane

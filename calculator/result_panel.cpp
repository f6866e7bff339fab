/*
 * Puts the outcome of a press on screen and tells screen readers about it, in two passes. The
 * first writes the float values straight from the press record, clears what the previous exact
 * values left behind and starts the worker. The second runs when the worker hands its outcome to
 * the callback, adding tool tips and spoken descriptions to what is already displayed. The queries
 * for copying read the worker's stored outcome, so they answer no, or give empty text, until it
 * has one.
 */
#include "result_panel.h"

#include <QStringList>
#include <QTableWidget>
#include <optional>

#include "exact_values.h"
#include "grid_shape.h"
#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"
#include "press_record.h"
#include "texts.h"

namespace tolvane {

namespace {

constexpr std::int16_t kResultWidth = 1000;  // twips

// Results up to this many elements are read out value by value; larger ones by size.
constexpr int kMaxSpokenElements = 25;

}  // namespace

// The worker's callback captures this, so the panel must stay at one address; the unique_ptr
// member already rules out copying.
ResultPanel::ResultPanel(platform::FlexGrid& grid, platform::Frame& determinant_panel,
                         platform::Label& determinant_value, platform::Frame& no_inverse_panel,
                         platform::Label& no_inverse_text)
    : grid_(grid),
      determinant_panel_(determinant_panel),
      determinant_value_(determinant_value),
      no_inverse_panel_(no_inverse_panel),
      no_inverse_text_(no_inverse_text),
      exact_(std::make_unique<ExactWorker>([this](const ExactOutcome& outcome) { show_exact(outcome); })) {}

// Defined here, where ExactWorker is a complete type, because the unique_ptr has to delete it and
// the header only declares it.
ResultPanel::~ResultPanel() = default;

// A press that shows nothing returns before the clearing and the start, so the earlier result
// keeps its tips and its exact outcome.
void ResultPanel::show(const PressRecord& press) {
  switch (press.shown) {
    case PressRecord::Shown::matrix: show_matrix(press); break;
    case PressRecord::Shown::determinant: show_determinant(press.determinant); break;
    case PressRecord::Shown::no_inverse: show_no_inverse(); break;
    case PressRecord::Shown::nothing: return;
  }
  // The tool tips of the earlier result are gone with it (show_matrix clears the cells' own).
  determinant_value_.setToolTip(QString());
  determinant_panel_.setToolTip(QString());
  determinant_value_.setAccessibleDescription(QString());
  // Started last, so that the clearing above cannot wipe tips that belong to the new outcome.
  exact_->start(press);
}

// Visibility is checked as well as the kind, because a stored outcome alone does not prove that
// its matrix is on screen.
bool ResultPanel::exact_matrix_ready() const {
  const auto& outcome = exact_->outcome();
  return outcome && outcome->kind == ExactOutcome::Kind::matrix && grid_.isVisible();
}

bool ResultPanel::exact_determinant_ready() const {
  const auto& outcome = exact_->outcome();
  return outcome && outcome->kind == ExactOutcome::Kind::determinant && determinant_panel_.isVisible();
}

QString ResultPanel::exact_text() const {
  const auto& outcome = exact_->outcome();
  return outcome ? exact_copy_text(*outcome) : QString();
}

void ResultPanel::show_exact(const ExactOutcome& outcome) {
  switch (outcome.kind) {
    case ExactOutcome::Kind::determinant: {
      const QString tip = outcome.tips.value(0);
      determinant_value_.setToolTip(tip);
      determinant_panel_.setToolTip(tip);
      // Line breaks become sentence ends for speech: a tip of "a", newline, "b" is read as "a. b".
      // The replacement works on a copy, as replace changes its string in place.
      determinant_value_.setAccessibleDescription(QString(tip).replace(u'\n', QStringLiteral(". ")));
      break;
    }
    case ExactOutcome::Kind::matrix:
    case ExactOutcome::Kind::singular: show_exact_cells(grid_, outcome); break;
    case ExactOutcome::Kind::none: break;
  }
}

void show_exact_cells(platform::FlexGrid& grid, const ExactOutcome& outcome) {
  platform::FlexGrid::Batch batch(grid);
  // A singular outcome carries a single tip, which every cell repeats; otherwise each cell has its
  // own, row by row. With 3 columns, i = 1 and j = 2 give k = 5, shown in grid cell (2, 3), since
  // row 0 and column 0 are headings.
  const bool one = outcome.kind == ExactOutcome::Kind::singular;
  for (int i = 0; i < outcome.rows; ++i) {
    for (int j = 0; j < outcome.cols; ++j) {
      QTableWidgetItem* cell = grid.item(i + 1, j + 1);
      const qsizetype k = one ? 0 : static_cast<qsizetype>(i) * outcome.cols + j;
      if (cell == nullptr || k >= outcome.tips.size()) continue;
      const QString& tip = outcome.tips[k];
      cell->setData(Qt::ToolTipRole, tip);
      cell->setData(Qt::AccessibleDescriptionRole, QString(tip).replace(u'\n', QStringLiteral(". ")));
    }
  }
}

// The caption is set before the panel appears, and the change is announced once both are settled.
void ResultPanel::show_determinant(float value) {
  // A determinant beyond the 16-bit range is shown in the float form instead.
  const std::optional<std::int16_t> shown = platform::float_to_integer(value);
  determinant_value_.SetCaption(shown ? platform::integer_to_text(*shown) : platform::float_to_text(value));
  grid_.SetVisible(false);
  determinant_panel_.SetVisible(true);
  no_inverse_panel_.SetVisible(false);
  platform::notify_name_changed(determinant_value_);
}

void ResultPanel::show_no_inverse() {
  grid_.SetVisible(false);
  determinant_panel_.SetVisible(false);
  no_inverse_panel_.SetVisible(true);
  platform::notify_name_changed(no_inverse_text_);
}

void ResultPanel::show_matrix(const PressRecord& press) {
  const MatrixValues& c = press.result;
  {
    // The batch has its own block, so it ends before the grid is scrolled, shown and announced.
    platform::FlexGrid::Batch batch(grid_);
    shape_grid(grid_, c.rows, c.cols, kResultWidth);
    std::size_t k = 0;
    for (int i = 0; i < c.rows; ++i) {
      for (int j = 0; j < c.cols && k < c.values.size(); ++j) {
        grid_.SetTextMatrix(i + 1, j + 1, platform::float_to_text(c.values[k++]));
        if (QTableWidgetItem* cell = grid_.item(i + 1, j + 1)) {
          // An empty QVariant removes the earlier exact value, which would otherwise stay on a
          // reused cell until the worker finishes.
          cell->setData(Qt::ToolTipRole, QVariant());
          cell->setData(Qt::AccessibleDescriptionRole, QVariant());
        }
      }
    }
  }
  // Each new result is shown from its start, whatever was in view before.
  grid_.show_from_start();
  grid_.SetVisible(true);
  platform::notify_cells_changed(grid_);
  // Built from the grid's own cell texts, so it has to come after the filling.
  grid_.setAccessibleDescription(result_description(grid_));  // raises DescriptionChanged
  platform::notify_name_changed(grid_);
}

// Counts exclude the heading row and column. A 5 x 5 result (25 elements) is read in full, a 5 x 6
// one (30) by size alone. A missing cell adds an empty value, so later ones keep their position.
QString result_description(const QTableWidget& grid) {
  const int rows = grid.rowCount() - 1;
  const int cols = grid.columnCount() - 1;
  if (rows < 1 || cols < 1) return QString();
  QString text = texts::result_size(rows, cols);
  if (static_cast<long>(rows) * cols > kMaxSpokenElements) return text;
  for (int r = 1; r <= rows; ++r) {
    QStringList values;
    for (int c = 1; c <= cols; ++c) {
      const QTableWidgetItem* cell = grid.item(r, c);
      values << (cell ? cell->text() : QString());
    }
    // Values are separated by semicolons: a comma may be the decimal separator.
    text += texts::result_row(r, values.join(QStringLiteral("; ")));
  }
  return text;
}

}  // namespace tolvane

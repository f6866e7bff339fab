#pragma once

// The step outline as text, LaTeX and HTML, and its atomic save. Only the lines that are open are
// written; closed lines that have children say so, and a last line counts them.

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

#include "steps/step_model.h"

namespace tolvane::steps {

struct ExportNode {
  QString text;
  QString latex;
  std::optional<StepMatrix> matrix;
  bool refusal = false;
  bool closed = false;  // has children that are not open
  std::vector<ExportNode> children;
  QString exact;        // the exact value beside the line's rounded one, every digit written; may be empty
  QString exact_latex;  // the same in LaTeX, written after the line's formula
};

struct ExportDocument {
  QString title;  // the first line: "Ход решения: ..."
  std::vector<ExportNode> lines;
};

QString export_text(const ExportDocument& doc, const QLocale& locale);
// The align* blocks alone, for pasting into a document that loads amsmath.
QString export_latex(const ExportDocument& doc, const QLocale& locale);
// A whole document that pdflatex compiles as it is.
QString export_latex_document(const ExportDocument& doc, const QLocale& locale);
// One self-contained XHTML file: no external resources, matrices as tables.
QString export_html(const ExportDocument& doc, const QLocale& locale);

// Writes the content as UTF-8 through a temporary file renamed into place; on failure nothing is
// left behind and the result is the reason.
std::optional<QString> save_export(const QString& path, const QString& content);

}  // namespace tolvane::steps

#include "steps/step_export.h"

#include <QStringList>

#include "platform/file_write.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

int count_closed(const std::vector<ExportNode>& lines) {
  int n = 0;
  for (const ExportNode& l : lines) n += (l.closed ? 1 : 0) + count_closed(l.children);
  return n;
}

QString closed_note(const ExportDocument& doc) {
  const int n = count_closed(doc.lines);
  if (n == 0) return {};
  return wording::closed_lines(n);
}

// Matrix cells in aligned columns, numbers right-aligned.
QStringList matrix_rows(const StepMatrix& m, const QLocale& locale) {
  std::vector<QStringList> cells(static_cast<std::size_t>(m.rows));
  std::vector<int> width(static_cast<std::size_t>(m.cols), 0);
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) {
      const QString t = cell_text(m.at(r, c), locale);
      cells[r] << t;
      width[c] = std::max(width[c], static_cast<int>(t.size()));
    }
  QStringList out;
  for (int r = 0; r < m.rows; ++r) {
    QStringList row;
    for (int c = 0; c < m.cols; ++c) row << cells[r][c].rightJustified(width[c]);
    const QString open = m.rows == 1       ? QStringLiteral("[")
                         : r == 0          ? QStringLiteral("\u23a1")
                         : r == m.rows - 1 ? QStringLiteral("\u23a3")
                                           : QStringLiteral("\u23a2");
    const QString close = m.rows == 1       ? QStringLiteral("]")
                          : r == 0          ? QStringLiteral("\u23a4")
                          : r == m.rows - 1 ? QStringLiteral("\u23a6")
                                            : QStringLiteral("\u23a5");
    out << open + QStringLiteral(" ") + row.join(QStringLiteral("  ")) + QStringLiteral(" ") + close;
  }
  return out;
}

void text_lines(const std::vector<ExportNode>& lines, int depth, const QLocale& locale, QStringList& out) {
  const QString indent(depth * 2, u' ');
  for (const ExportNode& l : lines) {
    out << indent + (l.closed ? QStringLiteral("\u25b8 ") : QString()) +
               (l.refusal ? QStringLiteral("\u26a0 ") : QString()) + l.text;
    if (!l.exact.isEmpty()) out << indent + QStringLiteral("    ") + l.exact;
    if (l.matrix)
      for (const QString& row : matrix_rows(*l.matrix, locale)) out << indent + QStringLiteral("    ") + row;
    text_lines(l.children, depth + 1, locale, out);
  }
}

// bmatrix holds at most 10 columns unless MaxMatrixCols is raised; the document raises it, and the
// fragment sets it too.
QString bmatrix(const StepMatrix& m, const QLocale& locale) {
  QStringList rows;
  for (int r = 0; r < m.rows; ++r) {
    QStringList row;
    for (int c = 0; c < m.cols; ++c) row << latex_number(cell_text(m.at(r, c), locale));
    rows << row.join(QStringLiteral(" & "));
  }
  return QStringLiteral("\\begin{bmatrix} ") + rows.join(QStringLiteral(" \\\\ ")) + QStringLiteral(" \\end{bmatrix}");
}

// A comment line holds the plain text (Russian words need fonts a minimal installation lacks).
QString comment(const QString& text) {
  QString t = text;
  t.replace(u'\n', u' ');
  return QStringLiteral("% ") + t;
}

void latex_lines(const std::vector<ExportNode>& lines, int depth, const QLocale& locale, QStringList& out) {
  for (const ExportNode& l : lines) {
    out << comment((l.closed ? QStringLiteral("[+] ") : QString()) + l.text);
    if (!l.exact.isEmpty()) out << comment(l.exact);
    // Every row starts in the one left-aligned column, indented by its level as in the outline: rows
    // aligned at their "=" would hide which line belongs to which.
    QString row = l.latex;
    row.replace(QStringLiteral("&="), QStringLiteral("="));
    if (l.matrix)
      row = (row.isEmpty() ? QStringLiteral("M") : row) + QStringLiteral(" = ") + bmatrix(*l.matrix, locale);
    if (!row.isEmpty()) row += l.exact_latex;
    if (!row.isEmpty())
      out << QStringLiteral("& ") + (depth > 0 ? QStringLiteral("\\hspace{%1em} ").arg(depth * 1.5) : QString()) + row +
                 QStringLiteral(" \\\\");
    latex_lines(l.children, depth + 1, locale, out);
  }
}

QString html_escape(const QString& t) { return t.toHtmlEscaped(); }

void html_lines(const std::vector<ExportNode>& lines, const QLocale& locale, QStringList& out) {
  out << QStringLiteral("<ul>");
  for (const ExportNode& l : lines) {
    QString cls;
    if (l.refusal) cls = QStringLiteral(" class=\"refusal\"");
    out << QStringLiteral("<li%1>%2%3").arg(cls, l.closed ? QStringLiteral("\u25b8 ") : QString(), html_escape(l.text));
    if (!l.exact.isEmpty()) out << QStringLiteral("<br/><span class=\"exact\">%1</span>").arg(html_escape(l.exact));
    if (l.matrix) {
      out << QStringLiteral("<table class=\"m\">");
      for (int r = 0; r < l.matrix->rows; ++r) {
        QString row = QStringLiteral("<tr>");
        for (int c = 0; c < l.matrix->cols; ++c)
          row += QStringLiteral("<td>") + html_escape(cell_text(l.matrix->at(r, c), locale)) + QStringLiteral("</td>");
        out << row + QStringLiteral("</tr>");
      }
      out << QStringLiteral("</table>");
    }
    if (!l.children.empty()) html_lines(l.children, locale, out);
    out << QStringLiteral("</li>");
  }
  out << QStringLiteral("</ul>");
}

}  // namespace

QString export_text(const ExportDocument& doc, const QLocale& locale) {
  QStringList out;
  out << doc.title;
  text_lines(doc.lines, 0, locale, out);
  const QString note = closed_note(doc);
  if (!note.isEmpty()) out << note;
  return out.join(u'\n') + u'\n';
}

QString export_latex(const ExportDocument& doc, const QLocale& locale) {
  QStringList out;
  // Long outlines break across pages instead of standing as one block taller than a page.
  out << comment(doc.title) << QStringLiteral("\\setcounter{MaxMatrixCols}{200}")
      << QStringLiteral("\\allowdisplaybreaks") << QStringLiteral("\\begin{align*}");
  latex_lines(doc.lines, 0, locale, out);
  out << QStringLiteral("\\end{align*}");
  const QString note = closed_note(doc);
  if (!note.isEmpty()) out << comment(note);
  return out.join(u'\n') + u'\n';
}

QString export_latex_document(const ExportDocument& doc, const QLocale& locale) {
  return QStringLiteral("\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n") +
         export_latex(doc, locale) + QStringLiteral("\\end{document}\n");
}

QString export_html(const ExportDocument& doc, const QLocale& locale) {
  QStringList out;
  out << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << QStringLiteral("<!DOCTYPE html>")
      << QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"%1\"><head><meta charset=\"UTF-8\"/>")
             .arg(wording::html_language())
      << QStringLiteral("<title>%1</title>").arg(html_escape(doc.title))
      << QStringLiteral(
             "<style>body{font-family:sans-serif} ul{list-style:none;padding-left:1.5em} "
             "table.m{border-collapse:collapse;margin:.2em 0 .4em 1em} "
             "table.m td{border:1px solid #bbb;padding:1px 6px;text-align:right;font-family:monospace} "
             ".refusal{color:#b00000;font-weight:bold} .exact{color:#205080}</style></head><body>")
      << QStringLiteral("<h1>%1</h1>").arg(html_escape(doc.title));
  html_lines(doc.lines, locale, out);
  const QString note = closed_note(doc);
  if (!note.isEmpty()) out << QStringLiteral("<p>%1</p>").arg(html_escape(note));
  out << QStringLiteral("</body></html>");
  return out.join(u'\n') + u'\n';
}

std::optional<QString> save_export(const QString& path, const QString& content) {
  // Completely or not at all: a failed export leaves an existing file as it was, and none behind.
  if (const auto failure = platform::write_file_completely(path, content.toUtf8())) return failure->detail;
  return std::nullopt;
}

}  // namespace tolvane::steps

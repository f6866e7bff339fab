#include "steps/step_export.h"

#include <QStringList>
#include <algorithm>

#include "platform/file_write.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

// Counts a closed node and also the closed nodes below it: a closed parent with two closed
// children gives 3. An empty list gives 0, which ends the recursion.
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
  // The cells are formatted in a first pass and kept, because a row can be padded only when the
  // widest text of each column is known. Texts of 1 and 3 characters in one column give width 3,
  // so the shorter gets two leading spaces.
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
    // A single row gets plain brackets. Taller matrices get the upper corner on row 0, the lower
    // corner on the last row and the extension piece between them, a case that does not occur with
    // 2 rows.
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
    // Only the cell goes through latex_number; the separators are added afterwards. A 2 x 2 matrix
    // of 1, 2, 3, 4 becomes the rows "1 & 2" and "3 & 4".
    for (int c = 0; c < m.cols; ++c) row << latex_number(cell_text(m.at(r, c), locale));
    rows << row.join(QStringLiteral(" & "));
  }
  return QStringLiteral("\\begin{bmatrix} ") + rows.join(QStringLiteral(" \\\\ ")) + QStringLiteral(" \\end{bmatrix}");
}

// A comment line holds the plain text (Russian words need fonts a minimal installation lacks).
QString comment(const QString& text) {
  // A LaTeX comment ends with its line, so a newline left in the text would turn the rest of it
  // into source.
  QString t = text;
  t.replace(u'\n', u' ');
  return QStringLiteral("% ") + t;
}

// Words that any LaTeX installation typesets in \text: printable ASCII. Cyrillic needs fonts that a
// minimal installation lacks, and the outline's symbols declarations that a bare document lacks, so
// other words stay in the comments only.
bool typesettable(const QString& t) {
  if (t.trimmed().isEmpty()) return false;
  return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

QString text_escaped(const QString& t) {
  QString out;
  for (QChar c : t) switch (c.unicode()) {
      case '\\': out += QStringLiteral("\\textbackslash{}"); break;
      case '^': out += QStringLiteral("\\^{}"); break;
      case '~': out += QStringLiteral("\\~{}"); break;
      case '<': out += QStringLiteral("\\textless{}"); break;
      case '>': out += QStringLiteral("\\textgreater{}"); break;
      case '|': out += QStringLiteral("\\textbar{}"); break;
      case '{':
      case '}':
      case '$':
      case '&':
      case '#':
      case '_':
      case '%': out += QStringLiteral("\\") + c; break;
      default: out += c;
    }
  return out;
}

// A short plain name or formula of the outline ("det M₂₁", "A₁₂, det M₁₂", "A⁻¹", "A · B") in math;
// empty when it holds something else.
QString math_of(const QString& plain) {
  static const QString subscripts = QStringLiteral("\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089");
  static const QString superscripts = QStringLiteral("\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079");
  QString t = plain;
  t.replace(QStringLiteral("det "), QStringLiteral("\\det "));
  t.replace(QStringLiteral("adj "), QStringLiteral("\\operatorname{adj} "));
  QString out;
  for (qsizetype k = 0; k < t.size();) {
    const auto run = [&](const auto& map, const char* open) {
      QString group;
      for (QString piece; k < t.size() && !(piece = map(t[k])).isEmpty(); ++k) group += piece;
      if (!group.isEmpty()) out += QLatin1String(open) + group + u'}';
      return !group.isEmpty();
    };
    const auto sub = [&](QChar c) -> QString {
      if (const qsizetype d = subscripts.indexOf(c); d >= 0) return QString::number(d);
      if (c == QChar(0x1d62)) return QStringLiteral("i");
      if (c == QChar(0x2c7c)) return QStringLiteral("j");
      if (c == QChar(0x2096)) return QStringLiteral("k");
      return {};
    };
    const auto sup = [&](QChar c) -> QString {
      if (const qsizetype d = superscripts.indexOf(c); d >= 0) return QString::number(d);
      if (c == QChar(0x207b)) return QStringLiteral("-");
      if (c == QChar(0x207a)) return QStringLiteral("+");
      return {};
    };
    if (run(sub, "_{") || run(sup, "^{")) continue;
    const QChar c = t[k++];
    if (c == QChar(0x00b7)) out += QStringLiteral("\\cdot");
    else if (c == QChar(0x2212)) out += u'-';
    else if (c == QChar(0x03a3)) out += QStringLiteral("\\sum");
    else if (c == QChar(0x00d7)) out += QStringLiteral("\\times");
    else if (c == u',' && k < t.size() && t[k].isDigit()) out += QStringLiteral("{,}");
    else if (c == u'[') out += QStringLiteral("\\,[");
    else if (c == u'E' && k >= 2 && t[k - 2].isDigit()) out += QStringLiteral("\\mathrm{E}");
    else if (c.unicode() < 0x20 || c.unicode() >= 0x7f || QStringLiteral("$&#%_{}~^\\").contains(c)) return {};
    else out += c;
  }
  return out;
}

// Why a refused line stops, in math: in words where they can be typeset, else as the bound the
// value passed.
QString reason_latex(const QString& reason, const QLocale& locale) {
  if (typesettable(reason)) return QStringLiteral("\\text{%1}").arg(text_escaped(reason));
  return QStringLiteral("\\lvert\\cdot\\rvert > ") +
         latex_number(locale.toString(3.402823, 'f', 6) + QStringLiteral("E+38"));
}

void latex_lines(const std::vector<ExportNode>& lines, int depth, const QLocale& locale, QStringList& out) {
  const QString indent = depth > 0 ? QStringLiteral("\\hspace{%1em} ").arg(depth * 1.5) : QString();
  const QString overflow = wording::overflow();
  for (const ExportNode& l : lines) {
    out << comment((l.closed ? QStringLiteral("[+] ") : QString()) + l.text);
    if (!l.exact.isEmpty()) out << comment(l.exact);
    // Every row starts in the one left-aligned column, indented by its level as in the outline: rows
    // aligned at their "=" would hide which line belongs to which.
    QString row = l.latex;
    row.replace(QStringLiteral("&="), QStringLiteral("="));
    if (l.matrix)
      row = (row.isEmpty() ? QStringLiteral("M") : row) + QStringLiteral(" = ") + bmatrix(*l.matrix, locale);
    const bool overflowed = l.refusal && l.text.endsWith(overflow);
    if (row.isEmpty() && overflowed) {
      // "det M₂₁: overflow" as a formula row with its reason.
      const QString what = math_of(l.text.left(l.text.size() - overflow.size()).trimmed().chopped(1));
      if (!what.isEmpty()) row = what + QStringLiteral("\\colon\\ ") + reason_latex(overflow, locale);
    } else if (overflowed) {
      // The value that left the range is said in words (or by its bound), not as infinity.
      for (const QString& infinite : {QStringLiteral(" = \\infty"), QStringLiteral(" = -\\infty")})
        if (row.endsWith(infinite)) row.chop(infinite.size());
      row += QStringLiteral("\\colon\\ ") + reason_latex(overflow, locale);
    } else if (!row.isEmpty()) {
      // The line's label ("Step 1:") before its formula, where it can be typeset.
      const qsizetype colon = l.text.indexOf(QStringLiteral(": "));
      const QString label = colon > 0 ? l.text.left(colon + 1) : QString();
      if (!label.contains(u'=') && label.size() <= 40 && typesettable(label))
        row = QStringLiteral("\\text{%1}\\quad ").arg(text_escaped(label)) + row;
    } else if (typesettable(l.text)) {
      // A line of words alone: a paragraph between the rows that wraps and keeps the level's indent.
      out << QStringLiteral("\\intertext{\\leftskip=%1em %2}").arg(depth * 1.5).arg(text_escaped(l.text));
    }
    if (!row.isEmpty()) row += l.exact_latex;
    if (!row.isEmpty()) out << QStringLiteral("& ") + indent + row + QStringLiteral(" \\\\");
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

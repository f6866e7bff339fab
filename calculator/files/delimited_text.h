#pragma once

// Delimited text: one matrix row a line (LF, CRLF or CR), fields quoted as RFC 4180 has it ("..."
// with "" for a quote, line breaks inside quotes allowed), lines that are empty or blank skipped,
// and lines whose first non-blank character is "#" or "%" skipped as comments. The separator is
// recognised from the whole file as spreadsheets do, looking only outside quoted fields and comment
// lines:
//   1. a tab anywhere makes it tab-separated;
//   2. otherwise a semicolon anywhere makes it semicolon-separated;
//   3. otherwise a comma anywhere makes it comma-separated (CSV), except where the locale's decimal
//      separator is the comma and some comma-separated field holds a blank between two numbers
//      ("1,5 2,5"): that is blank-separated text with decimal commas;
//   4. otherwise fields are separated by runs of blanks (spaces, tabs), as NumPy's savetxt and
//      Octave's save -ascii write them; blanks at the ends of a line are ignored.
// A decimal point is always read as a number's; the locale's decimal separator (the comma in a
// Russian locale) is read too wherever it is not the file's separator, and inside quoted fields.
// Blanks around a field are ignored; every other field must be a number.

#include <QLocale>
#include <string_view>

#include "files/matrix_file.h"

namespace tolvane::files {

// Reads UTF-8 text (see above) into a matrix of 1 to 181 rows and columns, every row as many
// numbers as the first; or the first fault in the order of the file.
MatrixFileReading read_delimited_text(std::string_view text, const QLocale& locale);

}  // namespace tolvane::files

#pragma once

// The messages about matrix files: the one text a user reads about a fault of a file that was
// opened or saved, in the application's language (translation context "MatrixFiles", Russian
// source texts). Qt Core only, so that the command-line tools take them without the window.

#include <QString>

#include "files/matrix_file.h"

namespace tolvane::texts {

// It names the line and column where there is one: "Строка 3, столбец 2: «abc» — не число."
QString matrix_file_message(const files::MatrixFileError& error);

// Several files dropped onto a matrix at once.
QString one_file_at_a_time();

// What a file that opened left out (a header, row names, other variables), said once, or nothing:
// "Первая строка — заголовок: пропущена."
QString matrix_file_notice(const files::LeftOut& left_out);

}  // namespace tolvane::texts

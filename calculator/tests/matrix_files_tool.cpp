// Reads and writes matrix files from the command line, for the test that exchanges them with other
// programs:
//   matrix_files_tool read FILE [ru|en]
//     prints "ROWS COLUMNS" and then the elements, one row a line (and on stderr the notice of what was
//     left out, if anything), or the message and exits with 1;
//   matrix_files_tool write csv|spreadsheet_csv|tab_separated|matrix_market ROWS COLUMNS VALUES OUT [ru|en]
//     saves the ROWS x COLUMNS floats of VALUES (raw little-endian 32-bit floats, row by row) to OUT.
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_texts.h"
#include "files/reading.h"
#include "files/writing.h"

namespace {

using namespace tolvane::files;
using tolvane::texts::matrix_file_message;
using tolvane::texts::matrix_file_notice;

QLocale locale_named(int argc, char** argv, int index) {
  if (index < argc && std::strcmp(argv[index], "ru") == 0) return QLocale(QLocale::Russian, QLocale::Russia);
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

int fail(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return 1;
}

int read(int argc, char** argv) {
  const auto reading = read_matrix_file(QString::fromLocal8Bit(argv[2]), locale_named(argc, argv, 3));
  if (!reading.ok()) return fail(matrix_file_message(reading.error));
  const FileMatrix& m = *reading.matrix;
  if (reading.left_out.any()) std::fprintf(stderr, "%s\n", matrix_file_notice(reading.left_out).toUtf8().constData());
  std::printf("%d %d\n", m.rows, m.columns);
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.columns; ++c) std::printf(c ? " %d" : "%d", m.at(r, c));
    std::printf("\n");
  }
  return 0;
}

int write(int argc, char** argv) {
  const std::string name = argv[2];
  MatrixFileFormat format{};
  if (name == "csv") {
    format = MatrixFileFormat::csv;
  } else if (name == "spreadsheet_csv") {
    format = MatrixFileFormat::spreadsheet_csv;
  } else if (name == "tab_separated") {
    format = MatrixFileFormat::tab_separated;
  } else if (name == "matrix_market") {
    format = MatrixFileFormat::matrix_market;
  } else {
    return fail(QStringLiteral("unknown format ") + QString::fromStdString(name));
  }
  bool rows_ok = false, columns_ok = false;
  const int rows = QByteArray(argv[3]).toInt(&rows_ok);
  const int columns = QByteArray(argv[4]).toInt(&columns_ok);
  if (!rows_ok || !columns_ok) return fail(QStringLiteral("ROWS and COLUMNS must be whole numbers"));
  QFile in(QString::fromLocal8Bit(argv[5]));
  if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read ") + in.fileName());
  const QByteArray raw = in.readAll();
  std::vector<float> values(static_cast<std::size_t>(raw.size()) / 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t bits = 0;
    for (int k = 3; k >= 0; --k) bits = bits << 8 | static_cast<unsigned char>(raw[static_cast<qsizetype>(i * 4) + k]);
    values[i] = std::bit_cast<float>(bits);
  }
  const QByteArray bytes = matrix_file_bytes(rows, columns, values, format, locale_named(argc, argv, 7));
  if (bytes.isEmpty()) return fail(QStringLiteral("the sizes do not match the values"));
  if (const auto error = save_matrix_file(QString::fromLocal8Bit(argv[6]), bytes))
    return fail(matrix_file_message(*error));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "read") == 0) return read(argc, argv);
  if (argc >= 7 && std::strcmp(argv[1], "write") == 0) return write(argc, argv);
  std::fprintf(stderr,
               "usage: matrix_files_tool read FILE [ru|en]\n"
               "       matrix_files_tool write FORMAT ROWS COLUMNS VALUES OUT [ru|en]\n");
  return 2;
}

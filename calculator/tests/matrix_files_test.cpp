/*
 * Checks how matrix files are read and written. The reading tests are tables of raw bytes: each
 * row goes through the reader with a fixed locale, and the result is compared with an expected
 * matrix, or with a fault and its place. The writing tests compare the bytes made for each format,
 * feed them back to the reader, and then save to temporary folders while permissions, a file size
 * limit or a failing sync get in the way. That last obstacle is the fsync defined here, which
 * takes the place of the system's for the whole test program and is steered by one shared error
 * number that a test must set back to 0.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "file_size_limit.h"
#endif

#include "file_texts.h"
#include "files/reading.h"
#include "files/writing.h"

#ifndef _WIN32
// The error number that fsync reports while a test asks for it (0: none, the system's fsync runs). A
// disk's I/O error or a full network share can be reported first there, after every write succeeded.
std::atomic<int> g_fsync_error{0};

// Defined in the test program with C linkage and the system's signature, so the dynamic linker
// finds it before the C library's function, for calls made from shared libraries too. The code
// that saves a file therefore needs no hook of its own for the test.
extern "C" int fsync(int fd) {
  // The error path returns before any real sync, with errno set as a caller expects after -1. The
  // number is read once, so the value tested is also the value reported.
  if (const int error = g_fsync_error.load(); error != 0) {
    errno = error;
    return -1;
  }
  using Sync = int (*)(int);
  // RTLD_NEXT looks for the next definition after this program's own; calling fsync by name here
  // would call this function again without end. The static local keeps the address, so the lookup
  // is done once.
  static const auto system_fsync = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  return system_fsync(fd);
}
#endif

namespace {

using namespace std::literals;
using tolvane::files::check_matrix_size;
using tolvane::files::FileMatrix;
using tolvane::files::kMaxMatrixFileBytes;
using tolvane::files::matrix_file_bytes;
using tolvane::files::MatrixFileError;
using tolvane::files::MatrixFileFault;
using tolvane::files::MatrixFileFormat;
using tolvane::files::read_matrix_file;
using tolvane::files::read_matrix_text;
using tolvane::files::save_matrix_file;
using tolvane::texts::matrix_file_message;
using tolvane::texts::matrix_file_notice;
using Fault = MatrixFileFault;

// The tests name the country as well as the language, so that the decimal mark does not depend on
// the settings of the machine they run on.
QLocale English() { return QLocale(QLocale::English, QLocale::UnitedStates); }
QLocale Russian() { return QLocale(QLocale::Russian, QLocale::Russia); }

// Passes the length explicitly, so zero bytes inside a case reach the reader instead of ending the
// text; the UTF-16 and nul-byte cases need this. The view owns nothing: the bytes must live as
// long as it is used.
QByteArrayView View(std::string_view bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The elements are listed row by row, whatever order the file has them in: Matrix(2, 2, {1, 2, 3,
// 4}) has 1 2 as its first row.
FileMatrix Matrix(int rows, int columns, std::vector<std::int16_t> elements) {
  return FileMatrix{rows, columns, std::move(elements)};
}

// Turns a reading into one line of text for failure messages and for short comparisons: a refused
// file gives its error message, a 1 by 2 matrix gives "1x2: 1 2".
std::string Describe(const tolvane::files::MatrixFileReading& reading) {
  // Must come first: a failed reading has no matrix to look into.
  if (!reading.ok()) return matrix_file_message(reading.error).toStdString();
  std::string out = std::to_string(reading.matrix->rows) + "x" + std::to_string(reading.matrix->columns) + ":";
  for (const std::int16_t v : reading.matrix->elements) {
    out += ' ';
    out += std::to_string(v);
  }
  return out;
}

// The bytes are a string_view made with the sv suffix, which keeps the zero bytes of the UTF-16
// cases; a plain C string would stop at the first of them.
struct GoodCase {
  const char* name;
  std::string_view bytes;
  bool russian;  // read in a Russian locale (decimal comma), else an English one
  FileMatrix expected;
};

// Covers the choice of separator, the decimal mark, encodings, line ends and the Matrix Market
// layouts. Fractions become whole elements by rounding halves to the even neighbour, so 0.5 gives
// 0 while 1.5 and 2.5 both give 2. The range counts after rounding: 32767.4 and -32768.5 still
// fit, as 32767 and -32768.
TEST(MatrixFilesRead, ReadsEveryFormatAsTypedElements) {
  // The same characters mean different things by separator. In the Russian locale "1,5" alone is
  // two fields, 1 and 5, but in "1,5;2" the semicolon separates and 1,5 is one number, rounded to
  // 2. Matrix Market arrays run down the columns: 1 to 6 in a 2 by 3 file give the rows 1 3 5 and
  // 2 4 6. Its symmetric arrays hold the lower triangle only, and the skew ones leave out the
  // diagonal as well, so 1, 2, 3 fill the places below it and their negatives the places above.
  const GoodCase cases[] = {
      {"csv", "1,2,3\n4,5,6\n"sv, false, Matrix(2, 3, {1, 2, 3, 4, 5, 6})},
      {"csv crlf, bom, quotes", "\xEF\xBB\xBF\"1\",\" -2 \"\r\n3,4\r\n"sv, false, Matrix(2, 2, {1, -2, 3, 4})},
      {"csv blanks after commas", "1, 2, 3\n"sv, true, Matrix(1, 3, {1, 2, 3})},
      {"csv cr line ends, no final end", "1,2\r3,4"sv, false, Matrix(2, 2, {1, 2, 3, 4})},
      {"csv quoted decimal comma", "\"1,5\",2\n\"-0,5\",3\n"sv, true, Matrix(2, 2, {2, 2, 0, 3})},
      {"single field with comma is csv", "1,5\n"sv, true, Matrix(1, 2, {1, 5})},
      {"semicolon decimal comma", "1,5;2,5\n-3,5;4\n"sv, true, Matrix(2, 2, {2, 2, -4, 4})},
      {"semicolon decimal point", "1.5;0.49\n"sv, true, Matrix(1, 2, {2, 0})},
      {"semicolon wins over comma", "1,5;2\n"sv, true, Matrix(1, 2, {2, 2})},
      {"tab", "1\t2\n3\t4\n"sv, false, Matrix(2, 2, {1, 2, 3, 4})},
      {"tab decimal comma", "0,5\t1,5\n"sv, true, Matrix(1, 2, {0, 2})},
      {"savetxt default",
       "1.000000000000000000e+00 2.500000000000000000e+00\n"
       "-3.276750000000000000e+04 3.276749999999999636e+04\n"sv,
       false, Matrix(2, 2, {1, 2, -32768, 32767})},
      {"octave with comments",
       "# Created by Octave\n% name: a\n 1.00000000e+00 -3.50000000e+00\n\n"
       "   2 3   \n"sv,
       false, Matrix(2, 2, {1, -4, 2, 3})},
      {"blanks with decimal commas", "1,5 2,5\n3,5 4,5\n"sv, true, Matrix(2, 2, {2, 2, 4, 4})},
      {"a comment in Windows-1251", "# \xcc\xe0\xf2\xf0\xe8\xf6\xe0\r\n1;2\r\n3;4\r\n"sv, false,
       Matrix(2, 2, {1, 2, 3, 4})},
      {"octave scalar", "# name: x\n# type: scalar\n42.5\n\n\n"sv, false, Matrix(1, 1, {42})},
      {"octave bool matrix", "# name: L\n# type: bool matrix\n# rows: 1\n# columns: 2\n 1 0\n"sv, false,
       Matrix(1, 2, {1, 0})},
      {"utf-16 little endian",
       "\xFF\xFE"
       "1\0\t\0-\0"
       "2\0\r\0\n\0"
       "3\0\t\0"
       "4\0"sv,
       false, Matrix(2, 2, {1, -2, 3, 4})},
      {"utf-16 big endian, quoted",
       "\xFE\xFF"
       "\0\"\0"
       "1\0,\0"
       "5\0\"\0;\0"
       "2"sv,
       true, Matrix(1, 2, {2, 2})},
      {"blank lines anywhere", "\n  \n1 2\n\n3 4"sv, false, Matrix(2, 2, {1, 2, 3, 4})},
      {"rounding as typed", "0.5,1.5,2.5,-2.5,32767.4,-32768.5,1e2,+7\n"sv, false,
       Matrix(1, 8, {0, 2, 2, -2, 32767, -32768, 100, 7})},
      {"mm array general", "%%MatrixMarket matrix array real general\n% c\n2 3\n1\n2\n3\n4\n5\n6\n"sv, false,
       Matrix(2, 3, {1, 3, 5, 2, 4, 6})},
      {"mm array integer symmetric", "%%MatrixMarket matrix array integer symmetric\n3 3\n1\n2\n3\n4\n5\n6\n"sv, false,
       Matrix(3, 3, {1, 2, 3, 2, 4, 5, 3, 5, 6})},
      {"mm array skew", "%%MatrixMarket matrix array real skew-symmetric\n3 3\n1\n2\n3\n"sv, false,
       Matrix(3, 3, {0, -1, -2, 1, 0, -3, 2, 3, 0})},
      {"mm coordinate general", "%%MatrixMarket matrix coordinate real general\r\n2 2 2\r\n1 1 1.5\r\n2 1 -2.5e0\r\n"sv,
       true, Matrix(2, 2, {2, 0, -2, 0})},
      {"mm coordinate symmetric", "%%MatrixMarket matrix coordinate integer symmetric\n3 3 2\n2 1 7\n3 3 1\n"sv, false,
       Matrix(3, 3, {0, 7, 0, 7, 0, 0, 0, 0, 1})},
      {"mm coordinate skew", "%%MatrixMarket matrix coordinate real skew-symmetric\n2 2 1\n2 1 4\n"sv, false,
       Matrix(2, 2, {0, -4, 4, 0})},
      {"mm words in any case, no entries", "%%matrixmarket MATRIX Coordinate Integer General\n1 2 0\n"sv, false,
       Matrix(1, 2, {0, 0})},
  };
  for (const GoodCase& c : cases) {
    const auto reading = read_matrix_text(View(c.bytes), c.russian ? Russian() : English());
    // An assertion rather than an expectation, because the next line looks into the matrix, which
    // a failed reading does not have. It also ends the test, so the cases after a refused one are
    // not run.
    ASSERT_TRUE(reading.ok()) << c.name << ": " << Describe(reading);
    EXPECT_EQ(*reading.matrix, c.expected) << c.name << ": " << Describe(reading);
  }
}

// Lines and columns count from 1, and 0 means that the fault has no such place. For a value the
// column is the number of its field; for a nul byte or a wrong encoding it is the number of the
// character. In the case that starts with a two-byte letter, then ",12,", the broken sequence is
// character 6 although it starts at the seventh byte. An empty text leaves the reported text
// unchecked.
struct BadCase {
  std::string_view bytes;
  Fault fault;
  qint64 line;
  qint64 column;
  const char* text = "";
  bool russian = false;
};

std::string Repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A first line of names is a header, left out; with an unnamed first column (or one name fewer than
// the rows have fields) the rows' names or numbers are left out too.
TEST(MatrixFilesRead, LeavesOutAHeaderAndRowNames) {
  // The two flags are what the reader should report as left out, apart from the matrix itself: a
  // header can be dropped while the first column stays.
  struct HeaderCase {
    const char* name;
    std::string_view bytes;
    bool russian;
    FileMatrix expected;
    bool header;
    bool row_names;
  };
  // An empty first name alone does not make the first column a column of names: under "","V1" the
  // row 5,1 keeps its 5 as an element, while the quoted "1" and "2" of R and the 0, 1 numbering of
  // pandas are left out. A first line made of numbers is no header, so the last case keeps all six
  // values, row numbers included.
  const HeaderCase cases[] = {
      {"R write.csv", "\"\",\"V1\",\"V2\"\n\"1\",1,2\n\"2\",3,4\n"sv, false, Matrix(2, 2, {1, 2, 3, 4}), true, true},
      {"R write.csv, named rows", "\"\",\"x\",\"y\"\r\n\"a\",1,2\r\n\"b\",3,4\r\n"sv, false, Matrix(2, 2, {1, 2, 3, 4}),
       true, true},
      {"R write.csv2", "\"\";\"V1\";\"V2\"\n\"1\";1,5;2\n\"2\";3;-4\n"sv, true, Matrix(2, 2, {2, 2, 3, -4}), true,
       true},
      {"R write.table", "\"V1\" \"V2\"\n\"1\" 1 2\n\"2\" 3 4\n"sv, false, Matrix(2, 2, {1, 2, 3, 4}), true, true},
      {"pandas to_csv", ",0,1,2\n0,1,2,3\n1,4,5,6\n"sv, false, Matrix(2, 3, {1, 2, 3, 4, 5, 6}), true, true},
      {"pandas to_csv, named columns", ",a,b\n0,1.5,2\n1,3,4\n"sv, false, Matrix(2, 2, {2, 2, 3, 4}), true, true},
      {"spreadsheet header", "x;y;z\n1;2;3\n"sv, true, Matrix(1, 3, {1, 2, 3}), true, false},
      {"a header after comments", "# made by hand\n\na;b\n1;2\n"sv, false, Matrix(1, 2, {1, 2}), true, false},
      {"an empty first name, numbered rows", "\"\",\"V1\"\n5,1\n"sv, false, Matrix(1, 2, {5, 1}), true, false},
      {"pandas header=False", "0,1,2\n1,3,4\n"sv, false, Matrix(2, 3, {0, 1, 2, 1, 3, 4}), false, false},
  };
  for (const HeaderCase& c : cases) {
    const auto reading = read_matrix_text(View(c.bytes), c.russian ? Russian() : English());
    ASSERT_TRUE(reading.ok()) << c.name << ": " << Describe(reading);
    EXPECT_EQ(*reading.matrix, c.expected) << c.name << ": " << Describe(reading);
    // The flags are compared as well as the matrix, since the notice shown to the user is built
    // from them: a value dropped silently would be a wrong result even where the remaining numbers
    // are right.
    EXPECT_EQ(reading.left_out.header, c.header) << c.name;
    EXPECT_EQ(reading.left_out.row_names, c.row_names) << c.name;
  }
}

// Each case gives the fault, its line and column, and in many cases the text quoted from the file,
// so a reader that refuses the file for another reason, or points at another place, fails too.
TEST(MatrixFilesRead, RefusesABadFileAtItsFirstFault) {
  // One row more than the 181 that a matrix may have. The cases below keep only views of these
  // strings, so they must stay alive until the loop has ended.
  const std::string rows182 = Repeated("1,2\n", 182);
  // 181 pieces of "1," and a last 1 make 182 fields, one too many, so the fault is expected at
  // column 182.
  const std::string columns182 = Repeated("1,", 181) + "1\n";
  const std::string late_rows = "# comment\n" + Repeated("1\n", 181) + "\n1\n";
  // The start of a zip file: the local header of its first member, then the member's name.
  auto zip_start = [](std::string name) {
    // The 4 bytes of the signature and 22 zero bytes bring the header to offset 26, where the
    // length of the member's name is stored.
    std::string header = "PK\x03\x04" + std::string(22, '\0');
    // The low byte of a two-byte little-endian length, which is enough for the short names used
    // here; "[Content_Types].xml" has 19 characters.
    header += static_cast<char>(name.size());
    // The high byte of the name's length and the two bytes of the extra field's length, all zero.
    // They complete the 30 bytes after which the name must start.
    header += std::string(3, '\0');
    return header + name;
  };
  const std::string xlsx = zip_start("[Content_Types].xml");
  const std::string npz = zip_start("a.npy");
  const BadCase cases[] = {
      {"1,2\n3,abc\n"sv, Fault::not_a_number, 2, 2, "abc"},
      {"1,x,y\n"sv, Fault::not_a_number, 1, 2, "x"},
      // A header in the middle of a file, or row names without a header, are no matrix.
      {"1,2\nx,y\n"sv, Fault::not_a_number, 2, 1, "x"},
      {"a,1,2\nb,3,4\n"sv, Fault::not_a_number, 1, 1, "a"},
      {"\"\",x,y\na,1,2\n3,4,5\n"sv, Fault::not_a_number, 2, 1, "a"},  // a name column that stops
      {",0,1\n5,1,2\n"sv, Fault::empty_field, 1, 1},                   // numbered columns need named rows
      {"1,5;2,5\n"sv, Fault::not_a_number, 1, 1, "1,5"},               // a decimal comma only in a comma locale
      // A tab anywhere makes the file tab-separated, semicolons or not.
      {"1;\t2\n3;\t4\n"sv, Fault::not_a_number, 1, 1, "1;"},
      {"1\t2;3\n"sv, Fault::not_a_number, 1, 2, "2;3"},
      {"inf nan\n"sv, Fault::not_a_number, 1, 1, "inf"},
      {"1,2\n3\n"sv, Fault::missing_field, 2, 2},
      {"1,2\n3,4,5\n"sv, Fault::extra_field, 2, 3, "5"},
      {"1,2\n3,4,x\n"sv, Fault::extra_field, 2, 3, "x"},
      {"1 2\n3 x 5\n"sv, Fault::not_a_number, 2, 2, "x"},  // the first fault of the line, before the extra number
      {"1,,3\n"sv, Fault::empty_field, 1, 2},
      {"1;2;\n"sv, Fault::empty_field, 1, 3},
      {"40000\n"sv, Fault::out_of_range, 1, 1, "40000"},
      {"1 -32768.6\n"sv, Fault::out_of_range, 1, 2, "-32768.6"},
      {"1e10\n"sv, Fault::out_of_range, 1, 1, "1e10"},
      {"1 2\0 3\n"sv, Fault::nul_byte, 1, 4},
      {"1,2\n\xC3\x28\n"sv, Fault::invalid_utf8, 2, 1},
      {"\xD0\xB9,12,\xE2\x82"sv, Fault::invalid_utf8, 1, 6},
      {"\xC0\xAF"sv, Fault::invalid_utf8, 1, 1},
      {"\xED\xA0\x80"sv, Fault::invalid_utf8, 1, 1},
      {"\xFF\xFE"
       "1\0\n\0"
       "2\0\0\xD8"
       "3\0"sv,
       Fault::invalid_utf16, 2, 2},
      {"\xFF\xFE"
       "1\0\n\0"
       "2"sv,
       Fault::invalid_utf16, 2, 1},
      {"\xFF\xFE"
       "1\0\0\0"sv,
       Fault::nul_byte, 1, 2},
      {""sv, Fault::empty, 0, 0},
      {"1;2\r\n3;\xcf\xf0\r\n"sv, Fault::invalid_utf8, 2, 3},  // Windows-1251 in a value
      // Files of other programs, by their first bytes.
      {"\x93NUMPY\x01\x00v\x00{'descr': '<f8'"sv, Fault::numpy_file, 0, 0},
      {"MATLAB 5.0 MAT-file, Platform: posix"sv, Fault::mat_file, 0, 0},
      {xlsx, Fault::workbook_file, 0, 0},
      {npz, Fault::numpy_archive, 0, 0},
      {"Octave-1-L\0\xff"sv, Fault::octave_binary_file, 0, 0},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"sv, Fault::old_workbook_file, 0, 0},
      {"\x1F\x8B\x08\0"sv, Fault::compressed_file, 0, 0},
      // Octave's text format: the header's sizes against the values, and the types not read.
      {"# name: A\n# type: matrix\n# rows: 2\n# columns: 2\n 1 2\n"sv, Fault::missing_entries, 5, 0},
      {"# name: A\n# type: matrix\n# rows: 1\n# columns: 2\n 1 2 3\n"sv, Fault::extra_field, 5, 3, "3"},
      {"# name: A\n# type: matrix\n# rows: 1\n# columns: 2\n 1\n"sv, Fault::missing_field, 5, 2},
      {"# name: A\n# type: matrix\n# rows: 1\n# columns: 1\n 1\n 2\n"sv, Fault::extra_data, 6, 1, "2"},
      {"# name: A\n# type: matrix\n# rows: 0\n# columns: 3\n"sv, Fault::size_zero, 4, 0},
      {"# name: A\n# type: matrix\n# columns: 2\n 1 2\n"sv, Fault::octave_bad_header, 3, 0, "# columns: 2"},
      {"# name: S\n# type: sparse matrix\n# nnz: 1\n# rows: 2\n# columns: 2\n3 1 5\n"sv, Fault::bad_index, 6, 1, "3"},
      {"# name: s\n# type: string\n# elements: 1\n# length: 2\nhi\n"sv, Fault::octave_unsupported, 2, 0, "s"},
      {"# name: c\n# type: cell\n# rows: 1\n# columns: 1\n"sv, Fault::octave_unsupported, 2, 0, "c"},
      {"\xEF\xBB\xBF# only comments\n\n"sv, Fault::empty, 0, 0},
      {"1,2\n\"3,4\n"sv, Fault::unclosed_quote, 2, 1},
      {"\"1\"x,2\n"sv, Fault::text_after_quote, 1, 1, "x"},
      {"\"a\nb\",2\n1,2,3\n"sv, Fault::not_a_number, 1, 1, "a\nb"},
      {"\"1\",\"2\nx\",3\n4\n"sv, Fault::not_a_number, 1, 2, "2\nx"},
      {"\"\n1\",2\n3\n"sv, Fault::missing_field, 3, 2},  // lines inside quotes counted
      {"\"1\"\n\"\n\"\n4,5\n"sv, Fault::empty_field, 2, 1},
      {rows182, Fault::too_many_rows, 182, 0},
      {late_rows, Fault::too_many_rows, 184, 0},
      {columns182, Fault::too_many_columns, 1, 182},
      {"%%MatrixMarket matrix\n1 1\n1\n"sv, Fault::bad_header, 1, 0, "%%MatrixMarket matrix"},
      {"%%MatrixMarket matrix array complex general\n1 1\n1 0\n"sv, Fault::unsupported_kind, 1, 0, "complex"},
      {"%%MatrixMarket matrix coordinate pattern general\n1 1 1\n1 1\n"sv, Fault::unsupported_kind, 1, 0, "pattern"},
      {"%%MatrixMarket matrix array real hermitian\n1 1\n1\n"sv, Fault::unsupported_kind, 1, 0, "hermitian"},
      {"%%MatrixMarket vector array real general\n1 1\n1\n"sv, Fault::unsupported_kind, 1, 0, "vector"},
      {"%%MatrixMarket matrix array real general\n%\n2\n1\n"sv, Fault::bad_size_line, 3, 0, "2"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 -1\n"sv, Fault::bad_size_line, 2, 0, "2 2 -1"},
      {"%%MatrixMarket matrix array real general\n% nothing else\n"sv, Fault::bad_size_line, 2, 0},
      {"%%MatrixMarket matrix array real general\n0 3\n"sv, Fault::size_zero, 2, 0},
      {"%%MatrixMarket matrix array real general\n182 1\n"sv, Fault::size_too_large, 2, 0},
      {"%%MatrixMarket matrix coordinate real general\n99999999999999999999 1 1\n"sv, Fault::size_too_large, 2, 0},
      {"%%MatrixMarket matrix array real symmetric\n2 3\n"sv, Fault::not_square, 2, 0},
      {"%%MatrixMarket matrix coordinate real symmetric\n2 2 4\n"sv, Fault::too_many_entries, 2, 0},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n3 1 1\n"sv, Fault::bad_index, 3, 1, "3"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 1\n1 0 1\n"sv, Fault::bad_index, 3, 2, "0"},
      {"%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n1 1 2\n"sv, Fault::duplicate_entry, 4, 0},
      {"%%MatrixMarket matrix coordinate real symmetric\n2 2 2\n2 1 1\n1 2 1\n"sv, Fault::duplicate_entry, 4, 0},
      {"%%MatrixMarket matrix coordinate real skew-symmetric\n2 2 1\n1 1 5\n"sv, Fault::skew_diagonal, 3, 0},
      {"%%MatrixMarket matrix coordinate real skew-symmetric\n2 2 1\n2 1 -32768\n"sv, Fault::out_of_range, 3, 3,
       "-32768"},
      {"%%MatrixMarket matrix array real general\n2 2\n1\n2\n3\n"sv, Fault::missing_entries, 5, 0},
      {"%%MatrixMarket matrix coordinate real general\n2 2 2\n1 1 1\n"sv, Fault::missing_entries, 3, 0},
      {"%%MatrixMarket matrix array real general\n1 1\n1\n2\n"sv, Fault::extra_data, 4, 1, "2"},
      {"%%MatrixMarket matrix array real general\n1 2\n1 2 3\n"sv, Fault::extra_data, 3, 3, "3"},
      {"%%MatrixMarket matrix coordinate real general\n1 1 1\n1 1 1\n1 1 1\n"sv, Fault::extra_data, 4, 1, "1"},
      {"%%MatrixMarket matrix coordinate real general\n1 1 1\n1 1\n"sv, Fault::missing_field, 3, 3},
      {"%%MatrixMarket matrix coordinate real general\n1 1 1\n1 1 1 1\n"sv, Fault::extra_field, 3, 4, "1"},
      {"%%MatrixMarket matrix coordinate real general\n1 1 1\n1 1 1,5\n"sv, Fault::not_a_number, 3, 3, "1,5", true},
      {"%%MatrixMarket matrix array real general\n1 1\nx\n"sv, Fault::not_a_number, 3, 1, "x"},
  };
  for (const BadCase& c : cases) {
    // The first 60 bytes are enough to tell the cases apart in a failure message and keep the
    // 182-row strings out of it. An empty file gives an empty label.
    const std::string label = std::string(c.bytes.substr(0, 60));
    const auto reading = read_matrix_text(View(c.bytes), c.russian ? Russian() : English());
    // If the file was accepted after all, the message shows the elements that were read from it.
    ASSERT_FALSE(reading.ok()) << label << " gave " << Describe(reading);
    EXPECT_EQ(reading.error.fault, c.fault) << label << ": " << Describe(reading);
    EXPECT_EQ(reading.error.line, c.line) << label << ": " << Describe(reading);
    EXPECT_EQ(reading.error.column, c.column) << label << ": " << Describe(reading);
    // An empty text in the table means that the case makes no claim about it, not that the reader
    // must report none.
    if (*c.text) {
      EXPECT_EQ(reading.error.text, QString::fromUtf8(c.text)) << label;
    }
    // The message names the place of the fault first.
    const QString message = matrix_file_message(reading.error);
    if (c.line > 0) {
      // A field's place reads "Строка 2, столбец 2: ". Nul bytes and encoding faults count
      // characters and are worded with "знак" instead, and some faults have only a line, so for
      // both just the beginning with the line number is compared.
      const QString place = c.column > 0 && c.fault != Fault::nul_byte && c.fault != Fault::invalid_utf8 &&
                                    c.fault != Fault::invalid_utf16
                                ? QStringLiteral("Строка %1, столбец %2: ").arg(c.line).arg(c.column)
                                : QStringLiteral("Строка %1").arg(c.line);
      EXPECT_TRUE(message.startsWith(place)) << label << ": " << message.toStdString();
    }
  }
}

// Pins the full wording, since these sentences are what the user sees. The errors are built by
// hand, so the test depends on the message function alone and not on what the reader finds.
TEST(MatrixFilesRead, MessagesSayWhatIsWrong) {
  // Fills the fields that most messages use; the faults that compare two numbers get their
  // remaining fields set one by one below.
  auto error = [](Fault fault, qint64 line, qint64 column, const char* text) {
    MatrixFileError e;
    e.fault = fault;
    e.line = line;
    e.column = column;
    e.text = QString::fromUtf8(text);
    return e;
  };
  // A row that is too short is explained by the row it is compared with: other_line is that row's
  // line and expected its count of numbers, which gives "в строке 1 чисел 3".
  MatrixFileError ragged = error(Fault::missing_field, 4, 3, "");
  ragged.other_line = 1;
  ragged.expected = 3;
  // The whole matrix has the wrong size here, so the line and column stay 0 and the message starts
  // without a place.
  MatrixFileError wrong_rows = error(Fault::wrong_rows, 0, 0, "");
  wrong_rows.found = 3;
  wrong_rows.expected = 4;
  // A long value from the file is cut and ends in an ellipsis, whereas the unsupported kind of a
  // Matrix Market file is quoted whole, however long this one is. The limits are printed with a
  // typographic minus, unlike the hyphen in a file's own numbers, so a comparison text typed with
  // a hyphen would fail.
  const std::pair<MatrixFileError, const char*> cases[] = {
      {error(Fault::not_a_number, 3, 2, "abc"), "Строка 3, столбец 2: «abc» — не число."},
      {error(Fault::not_a_number, 1, 1, "a very long text that nobody would read whole in a message"),
       "Строка 1, столбец 1: «a very long text that nobody would read…» — не число."},
      {error(Fault::out_of_range, 2, 5, "40000"), "Строка 2, столбец 5: «40000» — вне пределов от −32768 до 32767."},
      {ragged, "Строка 4, столбец 3: нет числа, а в строке 1 чисел 3."},
      {error(Fault::too_many_rows, 182, 0, ""), "Строка 182: в матрице больше 181 строки."},
      {error(Fault::nul_byte, 1, 7, ""), "Строка 1, знак 7: нулевой байт — это не текстовый файл."},
      {wrong_rows, "В матрице из файла строк 3, а здесь нужно 4."},
      {error(Fault::invalid_utf8, 2, 3, ""),
       "Строка 2, знак 3: текст не в кодировке UTF-8 (например, в Windows-1251); сохраните файл в кодировке UTF-8."},
      {error(Fault::workbook_file, 0, 0, ""), "Это книга Excel/LibreOffice (.xlsx/.ods): сохраните лист как CSV."},
      {error(Fault::numpy_file, 0, 0, ""),
       "Это файл NumPy .npy, а не текст: сохраните матрицу как текст, например numpy.savetxt(…, delimiter=\",\")."},
      {error(Fault::unsupported_kind, 1, 0, "coordinate-pattern-with-a-very-long-made-up-name-here"),
       "Строка 1: «coordinate-pattern-with-a-very-long-made-up-name-here» — такой файл Matrix Market не читается; "
       "читаются matrix array и coordinate, real и integer, general, symmetric и skew-symmetric."},
  };
  for (const auto& [e, expected] : cases) EXPECT_EQ(matrix_file_message(e).toStdString(), expected);
}

// Reads a matrix of the greatest size, 181 by 181, and then checks how a matrix is matched against
// the size that the place it goes to asks for.
TEST(MatrixFilesRead, TakesTheLargestMatrixAndChecksItsPlace) {
  std::string text;
  for (int r = 0; r < 181; ++r) {
    for (int c = 0; c < 181; ++c) {
      if (c) text += ',';
      // Counts up from -32768, so no two elements are equal. The last index is 180 * 181 + 180 =
      // 32760, which gives -8, well inside the range of an element.
      text += std::to_string((r * 181 + c) % 65536 - 32768);
    }
    text += "\n";
  }
  const auto reading = read_matrix_text(View(text));
  ASSERT_TRUE(reading.ok()) << Describe(reading);
  EXPECT_EQ(reading.matrix->rows, 181);
  EXPECT_EQ(reading.matrix->columns, 181);
  // The last element is right only if all rows before it were stored with the full width of 181.
  EXPECT_EQ(reading.matrix->at(180, 180), (180 * 181 + 180) % 65536 - 32768);
  EXPECT_EQ(reading.matrix->text(0, 0), QStringLiteral("-32768"));

  const FileMatrix m = Matrix(2, 3, {1, 2, 3, 4, 5, 6});
  // A required size of 0 accepts any number of rows or columns, and an empty result means that the
  // matrix fits.
  EXPECT_FALSE(check_matrix_size(m, 0, 0));
  EXPECT_FALSE(check_matrix_size(m, 2, 3));
  // The 2 by 3 matrix has too few rows for 3 while its columns are left free, so the fault can
  // only be about the rows; the next check does the same for the columns.
  EXPECT_EQ(check_matrix_size(m, 3, 0)->fault, Fault::wrong_rows);
  EXPECT_EQ(check_matrix_size(m, 0, 2)->fault, Fault::wrong_columns);
  // The error carries the matrix's own count, 3, beside the required one, so that the message can
  // name both.
  EXPECT_EQ(check_matrix_size(m, 0, 2)->found, 3);
}

// The folder's name comes from the build and must be a string literal, because it is joined with
// the slash at compile time.
QString DataFile(const char* name) { return QStringLiteral(TOLVANE_MATRIX_FILES_DATA "/") + QString::fromUtf8(name); }

// Files as spreadsheets and other programs write them, read from disk.
TEST(MatrixFilesRead, ReadsFilesFromSpreadsheetsAndOtherPrograms) {
  // An empty notice is an expectation too: nothing was left out, so the window must not say that
  // something was.
  struct FileCase {
    const char* name;
    bool russian;
    FileMatrix expected;
    const char* notice = "";  // what the window says was left out
  };
  const char* const header_and_names = "Первая строка — заголовок, первый столбец — имена строк: пропущены.";
  // Shared by several exports of one matrix, so a difference between them can only come from how
  // each program writes its files.
  const FileMatrix r_matrix = Matrix(2, 3, {1, 2, -3, 4, 5, 6});
  // In the file with two Octave variables the first matrix is opened and the other variable is
  // named in the notice. The sparse file and the .mtx collection come out as full matrices, with
  // zeros at the places that have no entry.
  const FileCase cases[] = {
      {"spreadsheet_ru.csv", true, Matrix(3, 3, {2, -2, 3, 4, 5, 6, 0, 7, 1000})},
      {"spreadsheet_en.csv", false, Matrix(2, 3, {2, 2, -4, 4, 6, 6})},
      {"octave_ascii.txt", false, Matrix(2, 3, {1, 2, -3, 4, 5, 6})},
      {"collection.mtx", false, Matrix(4, 4, {4, -1, 0, 0, -1, 4, 0, 0, 0, 0, 0, -2, 0, 0, -2, 4})},
      {"r_write_csv.csv", false, r_matrix, header_and_names},
      {"r_write_csv2.csv", true, r_matrix, header_and_names},
      {"r_write_table.txt", false, r_matrix, header_and_names},
      {"r_named_rows.csv", false, Matrix(2, 2, {1, 3, 2, 4}), header_and_names},
      {"octave_two.txt", false, r_matrix, "Открыта переменная «A»; другие переменные файла пропущены: «B»."},
      {"octave_nested.txt", false, Matrix(2, 2, {1, 2, 3, 4}),
       "Открыта переменная «A»; другие переменные файла пропущены: «c», «st», «s»."},
      {"octave_sparse.txt", false, Matrix(4, 3, {5, 0, 0, 0, 0, 0, 0, -6, 0, 0, 0, 7})},
      {"octave_int16.txt", false, Matrix(2, 2, {1, -2, 3, 4})},
  };
  for (const FileCase& c : cases) {
    // Goes through the file reader rather than the text reader, so opening the file and taking its
    // bytes are covered as well.
    const auto reading = read_matrix_file(DataFile(c.name), c.russian ? Russian() : English());
    ASSERT_TRUE(reading.ok()) << c.name << ": " << Describe(reading);
    EXPECT_EQ(*reading.matrix, c.expected) << c.name << ": " << Describe(reading);
    EXPECT_EQ(matrix_file_notice(reading.left_out).toStdString(), c.notice) << c.name;
  }
  // What such programs write that is no matrix of whole numbers is refused by what it is.
  const std::pair<const char*, const char*> refusals[] = {
      {"octave_int32.txt", "Строка 10, столбец 1: «40000» — вне пределов от −32768 до 32767."},
      {"octave_complex.txt",
       "Строка 4: переменная «C» — комплексные числа (complex matrix); читаются матрицы, "
       "числа, целые, логические и разреженные матрицы."},
  };
  // For a refused file Describe gives the message. If one of these files were accepted, it would
  // give a size and elements instead, and the comparison would fail.
  for (const auto& [name, message] : refusals) {
    EXPECT_EQ(Describe(read_matrix_file(DataFile(name), English())), message) << name;
  }
  // A header above rows without names: only the first line is dropped and both numbers of the row
  // stay.
  const auto header = read_matrix_file(DataFile("spreadsheet_header.csv"), Russian());
  EXPECT_EQ(Describe(header), "1x2: 1 2");
  EXPECT_TRUE(header.left_out.header);
}

// Faults that are found before any number is read: too many bytes, a folder in place of a file,
// and a path where nothing exists.
TEST(MatrixFilesRead, RefusesWhatIsNoReadableFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString big = dir.filePath(QStringLiteral("big.csv"));
  {
    // The inner block closes the file before the reader opens it, so its final size is on disk by
    // then.
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("1,2\n"));
    // One byte over the limit is the smallest size that must be refused. The added bytes are
    // zeros, so getting the size fault and not the nul-byte fault shows that the size is judged
    // before the contents.
    ASSERT_TRUE(file.resize(kMaxMatrixFileBytes + 1));  // sparse: no disk space taken
  }
  EXPECT_EQ(read_matrix_file(big).error.fault, Fault::too_large);
  // The same limit holds for text that is already in memory, where no file size is there to be
  // asked for.
  const std::string limit(static_cast<std::size_t>(kMaxMatrixFileBytes) + 1, ' ');
  EXPECT_EQ(read_matrix_text(View(limit)).error.fault, Fault::too_large);
  EXPECT_EQ(read_matrix_file(dir.path()).error.fault, Fault::is_folder);
  const auto missing = read_matrix_file(dir.filePath(QStringLiteral("none.csv")));
  EXPECT_EQ(missing.error.fault, Fault::not_found);
  // The path appears in the form the system uses, with backslashes on Windows, so the expected
  // text is converted in the same way.
  EXPECT_TRUE(
      matrix_file_message(missing.error).contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("none.csv")))));
}

// --- Writing --------------------------------------------------------------------------------------

TEST(MatrixFilesWrite, WritesEachFormat) {
  // Six values in two rows of three, with a fraction, a large power of ten and a number that float
  // cannot hold exactly: 0.1f must be written as 0.1, not with the digits of its nearest binary
  // value.
  const std::vector<float> values = {1.0f, 0.5f, -2.0f, 1e20f, 0.1f, -32768.0f};
  struct WriteCase {
    MatrixFileFormat format;
    bool russian;
    const char* expected;
  };
  // Only the spreadsheet format follows the locale, and there only in the decimal mark: the
  // separator is a semicolon in both. The plain CSV keeps the point even in the Russian locale,
  // where a decimal comma could not be told from a separator. Matrix Market goes down the columns,
  // so 1 is followed by 1e+20 from the second row. The two CSV formats end lines with CR LF, the
  // others with LF alone.
  const WriteCase cases[] = {
      {MatrixFileFormat::csv, true, "1,0.5,-2\r\n1e+20,0.1,-32768\r\n"},
      {MatrixFileFormat::spreadsheet_csv, true, "1;0,5;-2\r\n1e+20;0,1;-32768\r\n"},
      {MatrixFileFormat::spreadsheet_csv, false, "1;0.5;-2\r\n1e+20;0.1;-32768\r\n"},
      {MatrixFileFormat::tab_separated, true, "1\t0.5\t-2\n1e+20\t0.1\t-32768\n"},
      {MatrixFileFormat::matrix_market, true,
       "%%MatrixMarket matrix array real general\n2 3\n1\n1e+20\n0.5\n0.1\n-2\n-32768\n"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(matrix_file_bytes(2, 3, values, c.format, c.russian ? Russian() : English()).toStdString(), c.expected);
  }
  // Results may be infinite or not a number, and the writer puts them out as words. The reader
  // refuses such words as no numbers, so a file like this can be saved but not opened as a matrix
  // again.
  const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  EXPECT_EQ(matrix_file_bytes(1, 3, odd, MatrixFileFormat::csv).toStdString(), "inf,-inf,nan\r\n");
  const float zeros[] = {-0.0F, 0.0F};
  EXPECT_EQ(matrix_file_bytes(1, 2, zeros, MatrixFileFormat::csv).toStdString(), "0,0\r\n");  // as the grid shows it
  // Six values cannot fill 2 by 2; the answer is an empty array, not a file with some of the
  // values.
  EXPECT_TRUE(matrix_file_bytes(2, 2, values, MatrixFileFormat::csv).isEmpty());              // sizes that do not match
}

// Every finite float comes back from its text as the same float, in the fewest digits that do so.
TEST(MatrixFilesWrite, ResultsReadBackAsTheSameFloats) {
  // The fixed seed gives the same numbers in every run, so a failure can be repeated.
  std::mt19937 random(18);
  // Values at the edges: the greatest float, the smallest one above zero, a negative zero, and
  // 16777217, which float cannot hold.
  std::vector<float> values = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.0e-45f, -0.0f, 123456.79f};
  // Random bit patterns spread over all exponents, which random numbers from an interval would not
  // do. Infinities and NaNs are skipped, since they have no digits to compare.
  while (values.size() < 4000) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(v)) values.push_back(v);
  }
  // One column of 4000 values, far more than the 181 rows the reader takes; the writer has no such
  // limit. This is also why the lines are parsed here directly, apart from the reader rounding to
  // whole elements.
  const QByteArray text =
      matrix_file_bytes(static_cast<int>(values.size()), 1, values, MatrixFileFormat::tab_separated);
  const std::vector<QByteArray> lines = [&] {
    std::vector<QByteArray> out;
    // The text ends with a line end, so splitting it leaves an empty last piece; counted as a
    // line, it would make 4001 of them for 4000 values.
    for (const QByteArray& line : text.split('\n')) {
      if (!line.isEmpty()) out.push_back(line);
    }
    return out;
  }();
  // The loop below takes a line for each value by index, so the counts must agree before it
  // starts.
  ASSERT_EQ(lines.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    float back = 0;
    // Parses with a decimal point whatever the locale, as this format was written with the default
    // one and its text has to be exact.
    const auto [end, error] = std::from_chars(lines[i].data(), lines[i].data() + lines[i].size(), back);
    ASSERT_EQ(error, std::errc()) << lines[i].toStdString();
    // A negative zero is written as 0, as the grid shows it.
    const float expected = values[i] == 0 ? 0.0f : values[i];
    // Compares bits, because == holds for 0 and -0 alike and would miss a sign that came back
    // wrong.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(expected)) << lines[i].toStdString();
  }
  EXPECT_EQ(lines[0], "0.1");
  EXPECT_EQ(lines[2], "16777216");  // the float nearest 16777217
}

// What the writer makes, the reader must take back unchanged, provided both use the same locale.
TEST(MatrixFilesWrite, ElementsReadBackInEveryFormatAndLocale) {
  // Holds both ends of the element range and zero, besides small numbers of either sign.
  const FileMatrix m = Matrix(2, 3, {-32768, 0, 32767, 5, -1, 12});
  // German is here because it groups thousands with a point: a grouping mark written into 32767
  // would not read back as the same number.
  for (const QLocale& locale : {English(), Russian(), QLocale(QLocale::German, QLocale::Germany)}) {
    for (const MatrixFileFormat format : {MatrixFileFormat::csv, MatrixFileFormat::spreadsheet_csv,
                                          MatrixFileFormat::tab_separated, MatrixFileFormat::matrix_market}) {
      const QByteArray bytes = matrix_file_bytes(m, format, locale);
      const auto reading = read_matrix_text(bytes, locale);
      ASSERT_TRUE(reading.ok()) << bytes.toStdString() << Describe(reading);
      EXPECT_EQ(*reading.matrix, m) << bytes.toStdString();
    }
  }
  // A result with fractions, saved for a Russian spreadsheet, opens as its rounded elements.
  const float result[] = {0.5f, 1.5f, -2.25f, 1e4f};
  // 0.5 and 1.5 go to their even neighbours 0 and 2, -2.25 to -2, and 1e4 comes back as 10000
  // whichever way it was written.
  const auto reading =
      read_matrix_text(matrix_file_bytes(2, 2, result, MatrixFileFormat::spreadsheet_csv, Russian()), Russian());
  EXPECT_EQ(Describe(reading), "2x2: 0 2 -2 10000");
}

// The replacement text for a file that does not open keeps a missing file from looking like an
// empty one in a comparison.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST(MatrixFilesWrite, SavesAtomicallyAndSaysWhyASaveFailed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("m.csv"));
  // A save returns its error, if there is one, so a false value means success. The second save
  // onto the same path must replace the contents, not add to them.
  EXPECT_FALSE(save_matrix_file(path, "1,2\r\n"));
  EXPECT_FALSE(save_matrix_file(path, "3,4\r\n"));
  EXPECT_EQ(Contents(path), "3,4\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("m.csv")});  // no temporary left

  // A folder has a fault of its own, and it must still be a folder afterwards.
  const auto folder = save_matrix_file(dir.path(), "1\n");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->fault, Fault::save_is_folder);
  EXPECT_TRUE(QFileInfo(dir.path()).isDir());

  // The parent folder does not exist and the save does not create it; that counts as a failed
  // write, and the message names the failure to save.
  const auto nowhere = save_matrix_file(dir.filePath(QStringLiteral("none/m.csv")), "1\n");
  ASSERT_TRUE(nowhere);
  EXPECT_EQ(nowhere->fault, Fault::write_failed);
  EXPECT_TRUE(matrix_file_message(*nowhere).startsWith(QStringLiteral("Не удалось сохранить «")));

#ifndef _WIN32
  // Root is not held back by permission bits, so the saves below would succeed. Skipping leaves
  // the test here, after the checks above have already run.
  if (geteuid() == 0)
    GTEST_SKIP() << "running as root, which may write anywhere: the permission faults are not checked";
#endif
  // Replacing a file by renaming another over it needs write permission on the folder only. The
  // file's own read-only mark must still be respected, so this save has to fail although the
  // folder is writable.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
  const auto read_only = save_matrix_file(path, "5,6\r\n");
  ASSERT_TRUE(read_only);
  EXPECT_EQ(read_only->fault, Fault::no_write_permission);
  EXPECT_EQ(Contents(path), "3,4\r\n");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // Now the other way round: the file may be written but the folder may not, so neither a
  // temporary file nor a new one can be created in it.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const auto locked = save_matrix_file(path, "5,6\r\n");
  const auto locked_new = save_matrix_file(dir.filePath(QStringLiteral("new.csv")), "5,6\r\n");
  // Comes before the assertions, because a failed one leaves the test at once and the temporary
  // folder could then not be emptied and removed.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->fault, Fault::no_write_permission);
  ASSERT_TRUE(locked_new);
  EXPECT_EQ(locked_new->fault, Fault::no_write_permission);
  EXPECT_EQ(Contents(path), "3,4\r\n");
}

#ifndef _WIN32
// A save that cannot write every byte keeps the old file exactly as it was, leaves no temporary file
// and says so; a new file that cannot be written completely does not remain. Small saves matter most:
// they fit a write buffer and reach the disk only when the file is committed.
TEST(MatrixFilesWrite, ASaveThatCannotWriteEveryByteChangesNothing) {
  // The greatest size in bytes that a file may reach while the limit is in force; all the sizes
  // tried below are above it.
  constexpr rlim_t kLimit = 4096;
  const QByteArray old_bytes = "OLD,CONTENT\r\n1,2\r\n";
  // 4097 is one byte over the limit, so nearly everything can be written and only the end is lost;
  // the larger sizes go over it earlier in the save.
  for (const qsizetype size : {qsizetype{4097}, qsizetype{10000}, qsizetype{100000}}) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(testing::Message() << size << " bytes onto " << (existing ? "an existing file" : "a new one"));
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString path = dir.filePath(QStringLiteral("old.csv"));
      if (existing) {
        // Made before the limit is set, as the old contents are what has to survive.
        ASSERT_FALSE(save_matrix_file(path, old_bytes));
      }
      // Declared outside the block below, so that the result can still be checked once the limit
      // object is gone.
      std::optional<tolvane::files::MatrixFileError> error;
      {
        // The object lives only as long as the save, which keeps the limit away from the checks
        // that follow and from the output of the test program.
        const tolvane::testing::FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.set());
        error = save_matrix_file(path, QByteArray(size, '7'));
      }
      ASSERT_TRUE(error);
      EXPECT_EQ(error->fault, Fault::write_failed);
      EXPECT_TRUE(matrix_file_message(*error).startsWith(QStringLiteral("Не удалось сохранить «")))
          << matrix_file_message(*error).toStdString();
      // Hidden files are listed too: a temporary file whose name starts with a dot would otherwise
      // go unnoticed.
      const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
      // An existing file is the only one left; after a failed save to a new path the folder must
      // be empty, without even a partial file.
      EXPECT_EQ(left, existing ? QStringList{QStringLiteral("old.csv")} : QStringList{});
      if (existing) {
        EXPECT_EQ(Contents(path), old_bytes);
      }
    }
  }
}

// A sync that fails after every byte was written is a failed save as well; a file system that cannot
// sync at all (EINVAL) says nothing against the bytes.
TEST(MatrixFilesWrite, ASyncThatFailsChangesNothing) {
  const QByteArray old_bytes = "OLD,CONTENT\r\n1,2\r\n";
  // Each error number has one expected fault for replacing a file and one for a new file, since a
  // lack of space is reported differently in the two. No value means that the save must succeed,
  // which is so for EINVAL alone.
  const struct {
    int error;
    std::optional<Fault> existing, fresh;
  } cases[] = {
      {EIO, Fault::write_failed, Fault::write_failed},
      {ENOSPC, Fault::no_space, Fault::no_space_new_file},
      {EDQUOT, Fault::no_space, Fault::no_space_new_file},
      {EINVAL, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(testing::Message() << "fsync fails with " << std::strerror(c.error) << " on "
                                      << (existing ? "an existing file" : "a new one"));
      QTemporaryDir dir;
      ASSERT_TRUE(dir.isValid());
      const QString path = dir.filePath(QStringLiteral("old.csv"));
      if (existing) {
        ASSERT_FALSE(save_matrix_file(path, old_bytes));
      }
      // Set only after the old file has been saved, so that the preparation runs with the system's
      // own sync.
      g_fsync_error = c.error;
      const auto error = save_matrix_file(path, "3,4\r\n");
      // Set back before any check: the number applies to the whole program, and an assertion that
      // left the test here would make the syncs of later tests fail.
      g_fsync_error = 0;
      const std::optional<Fault> expected = existing ? c.existing : c.fresh;
      // Must be an assertion, because the code below looks into the error whenever a fault is
      // expected.
      ASSERT_EQ(error.has_value(), expected.has_value());
      const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
      // With EINVAL the new contents are in place, and the folder holds that one file whether it
      // existed before or not.
      if (!expected) {
        EXPECT_EQ(Contents(path), "3,4\r\n");
        EXPECT_EQ(left, QStringList{QStringLiteral("old.csv")});
        continue;
      }
      EXPECT_EQ(error->fault, *expected);
      EXPECT_EQ(left, existing ? QStringList{QStringLiteral("old.csv")} : QStringList{});
      if (existing) {
        EXPECT_EQ(Contents(path), old_bytes);
      }
    }
  }
}
#endif

}  // namespace

// Opening the largest matrix from a file: 181 x 181 elements as CSV of whole numbers, as
// semicolon-separated decimal commas in a Russian locale, as NumPy's savetxt floats ("%.18e"), as a
// Matrix Market array, and a savetxt file read from disk; and writing the largest result as CSV.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "files/reading.h"
#include "files/writing.h"

namespace {

using tolvane::files::matrix_file_bytes;
using tolvane::files::MatrixFileFormat;
using tolvane::files::read_matrix_file;
using tolvane::files::read_matrix_text;

// Used for both rows and columns, so a matrix holds 181 * 181 = 32761 elements and v[r * kSide +
// c] runs from 0 to 32760.
constexpr int kSide = 181;

// Values a result could hold: fractions of every size within the element range.
std::vector<float> values() {
  // The fixed seed makes each call return the same elements, so runs can be compared with one
  // another.
  std::mt19937 random(181);
  std::uniform_real_distribution<float> element(-32768.0f, 32767.0f);
  std::vector<float> out(kSide * kSide);
  for (float& v : out) v = element(random);
  return out;
}

QByteArray integers_csv() {
  QByteArray out;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> element(-32768, 32767);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      // The comma goes before every column but the first, so a row ends in its number, without an
      // extra empty field.
      if (c) out += ',';
      out += QByteArray::number(element(random));
    }
    out += "\r\n";
  }
  return out;
}

QByteArray savetxt_floats() {
  QByteArray out;
  const std::vector<float> v = values();
  char buffer[64];
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      // The longest text, such as " -3.276800000000000000e+04", takes 26 characters and a
      // terminating zero, which fits the 64 bytes.
      std::snprintf(buffer, sizeof buffer, c ? " %.18e" : "%.18e", static_cast<double>(v[r * kSide + c]));
      out += buffer;
    }
    out += '\n';
  }
  return out;
}

// Times parsing alone: the caller builds the bytes once, before the loop, and a temporary passed
// here lives until this call returns. SkipWithError does not leave the loop by itself, hence the
// break.
void read_bytes(benchmark::State& state, const QByteArray& bytes, const QLocale& locale) {
  for (auto _ : state) {
    auto reading = read_matrix_text(bytes, locale);
    if (!reading.ok()) {
      state.SkipWithError("the file was refused");
      break;
    }
    benchmark::DoNotOptimize(reading);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

void BM_ReadCsvIntegers(benchmark::State& state) {
  read_bytes(state, integers_csv(), QLocale(QLocale::English, QLocale::UnitedStates));
}
BENCHMARK(BM_ReadCsvIntegers)->Unit(benchmark::kMillisecond);

void BM_ReadSemicolonDecimalCommas(benchmark::State& state) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  // One locale serves both writing and reading, so the decimal commas are read back as they were
  // meant.
  read_bytes(state, matrix_file_bytes(kSide, kSide, values(), MatrixFileFormat::spreadsheet_csv, russian), russian);
}
BENCHMARK(BM_ReadSemicolonDecimalCommas)->Unit(benchmark::kMillisecond);

void BM_ReadSavetxtFloats(benchmark::State& state) {
  read_bytes(state, savetxt_floats(), QLocale(QLocale::English, QLocale::UnitedStates));
}
BENCHMARK(BM_ReadSavetxtFloats)->Unit(benchmark::kMillisecond);

void BM_ReadMatrixMarketArray(benchmark::State& state) {
  read_bytes(state, matrix_file_bytes(kSide, kSide, values(), MatrixFileFormat::matrix_market), QLocale::c());
}
BENCHMARK(BM_ReadMatrixMarketArray)->Unit(benchmark::kMillisecond);

void BM_ReadSavetxtFileFromDisk(benchmark::State& state) {
  // Declared first and so destroyed last: the directory and its file exist until the loop is over.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("m.txt"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(savetxt_floats()) < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  // Closing flushes QFile's buffer; otherwise the reader, which gets only the path, could find the
  // file cut short.
  file.close();
  for (auto _ : state) {
    auto reading = read_matrix_file(path, QLocale::c());
    if (!reading.ok()) {
      state.SkipWithError("the file was refused");
      break;
    }
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_ReadSavetxtFileFromDisk)->Unit(benchmark::kMillisecond);

void BM_WriteResultCsv(benchmark::State& state) {
  const std::vector<float> v = values();
  // The elements are made before the loop, so an iteration covers only their conversion to bytes.
  for (auto _ : state) benchmark::DoNotOptimize(matrix_file_bytes(kSide, kSide, v, MatrixFileFormat::csv));
}
BENCHMARK(BM_WriteResultCsv)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

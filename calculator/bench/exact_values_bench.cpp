// The exact values beside the window's largest results: the worker thread's part (the library's
// exact arithmetic and the tool tips' texts) for the determinant of order 25, the inverse of order 21
// and the 181 x 181 product, and the user-interface thread's part, the tool tips put on the 32761
// cells of the product's result grid.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <random>

#include "exact_values.h"
#include "grid_shape.h"
#include "platform/flex_grid.h"
#include "quorril/quorril.h"
#include "result_panel.h"

namespace {

using namespace tolvane;

// Elements up to `scale` in magnitude: the determinant and the inverse of the largest orders stay in
// the float range only with small elements, as in the step view's benchmark.
MatrixValues random_matrix(int rows, int cols, unsigned seed, int scale) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(-scale, scale - 1);
  MatrixValues m{static_cast<std::int16_t>(rows), static_cast<std::int16_t>(cols), {}};
  for (int k = 0; k < rows * cols; ++k) m.values.push_back(static_cast<float>(d(g)));
  return m;
}

// A press as the window records it, with the library's 32-bit result.
ExactInput press_of(Operation op) {
  quorril::MatrClass matr;
  ExactInput in;
  in.operation = op;
  in.shown = PressRecord::Shown::matrix;
  if (op == Operation::determinant) {
    in.a = random_matrix(25, 25, 1, 10);
    quorril::FlatMatrix a(in.a.values);
    in.shown = PressRecord::Shown::determinant;
    if (matr.det_matr(a, 25, in.determinant) != quorril::Status::ok) std::abort();
  } else if (op == Operation::inverse) {
    in.a = random_matrix(21, 21, 2, 10);
    quorril::FlatMatrix a(in.a.values), b(21 * 21);
    std::int16_t r = 0;
    if (matr.obrat_matr(a, b, 21, r) != quorril::Status::ok || r != 1) std::abort();
    in.result = {21, 21, std::vector<float>(b.data(), b.data() + 21 * 21)};
  } else {
    in.a = random_matrix(181, 181, 3, 32768);
    in.b = random_matrix(181, 181, 4, 32768);
    quorril::FlatMatrix a(in.a.values), b(in.b.values), c(181 * 181);
    if (matr.umn_matr(a, b, c, 181, 181, 181) != quorril::Status::ok) std::abort();
    in.result = {181, 181, std::vector<float>(c.data(), c.data() + 181 * 181)};
  }
  return in;
}

void BM_WorkerThread(benchmark::State& state, Operation op) {
  const ExactInput in = press_of(op);
  for (auto _ : state) {
    ExactOutcome outcome = compute_exact(in);
    add_tool_tips(outcome);
    if (outcome.kind == ExactOutcome::Kind::none) state.SkipWithError("no exact values");
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK_CAPTURE(BM_WorkerThread, determinant25, Operation::determinant)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorkerThread, inverse21, Operation::inverse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorkerThread, product181, Operation::multiplication)->Unit(benchmark::kMillisecond);

void BM_UserInterfaceThread(benchmark::State& state) {
  ExactOutcome outcome = compute_exact(press_of(Operation::multiplication));
  add_tool_tips(outcome);
  platform::FlexGrid grid(nullptr);
  shape_grid(grid, 181, 181, 1000);
  for (auto _ : state) show_exact_cells(grid, outcome);
}
BENCHMARK(BM_UserInterfaceThread)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

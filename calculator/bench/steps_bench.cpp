// The step view at the largest accepted sizes: building the first level, and opening the one node
// whose children cost the most (the determinant's expansion, the inverse's divisions, a product row
// with one element's terms); and the time the user-interface thread spends in show_steps.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <random>

#include "steps/step_model.h"
#include "steps/step_window.h"

namespace {

using namespace tolvane::steps;

const std::atomic<bool> kGo{false};

StepMatrix random_matrix(int rows, int cols, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> d(-9, 9);
  StepMatrix m{rows, cols, {}};
  for (int k = 0; k < rows * cols; ++k) m.values.push_back(static_cast<float>(d(g)));
  return m;
}

StepInput input_of(Operation op) {
  switch (op) {
    case Operation::determinant: return {op, random_matrix(25, 25, 1), {}, {}};
    case Operation::inverse: return {op, random_matrix(21, 21, 2), {}, {}};
    default: return {Operation::product, random_matrix(181, 181, 3), random_matrix(181, 181, 4), {}};
  }
}

const StepLine& costly_node(const StepLines& first, Operation op) {
  for (const StepLine& l : first) {
    if (op == Operation::determinant && l.children) return l;
    if (op == Operation::inverse && l.text.startsWith(QStringLiteral("Деление"))) return l;
    if (op == Operation::product && l.row == 90 && l.children) return l;
  }
  return first.front();
}

void BM_FirstLevel(benchmark::State& state, Operation op) {
  const StepInput in = input_of(op);
  for (auto _ : state) benchmark::DoNotOptimize(first_level(in, QLocale(), kGo));
}

void BM_OpenNode(benchmark::State& state, Operation op) {
  const StepInput in = input_of(op);
  const StepLines first = first_level(in, QLocale(), kGo);
  const StepLine& node = costly_node(first, op);
  for (auto _ : state) {
    StepLines kids = node.children(kGo);
    if (op == Operation::product) kids = kids[45].children(kGo);  // and one element's 181 terms
    benchmark::DoNotOptimize(kids);
  }
}

// What the main window waits for: show_steps returns once the work is handed to a worker.
void BM_ShowSteps(benchmark::State& state, Operation op) {
  const StepInput in = input_of(op);
  QWidget main;
  for (auto _ : state) {
    show_steps(in, &main);
    state.PauseTiming();
    main.findChild<StepWindow*>()->close();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(BM_FirstLevel, det25, Operation::determinant)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLevel, inverse21, Operation::inverse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstLevel, product181, Operation::product)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenNode, det25, Operation::determinant)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_OpenNode, inverse21, Operation::inverse)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_OpenNode, product181, Operation::product)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowSteps, det25, Operation::determinant)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ShowSteps, inverse21, Operation::inverse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ShowSteps, product181, Operation::product)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

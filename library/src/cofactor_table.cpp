#include "cofactor_table.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "fill_kernel.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#elif defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace quorril::detail {
namespace {

// The table's masks: row r of the matrix is bit n-1-r, so the rows of a subset in
// ascending order are its bits from the highest down (fill_kernel.h).

// --- The plan of one fill --------------------------------------------------------------------------------------

// The coefficients the kernels read (FillPlan), built for one column sequence.
struct Plan {
  std::vector<double> coef;
  std::vector<double> low;
  FillPlan fill;
};

// The number of group bits: up to 10 (1024 groups), leaving each group at least 64
// blocks, so that a group is long enough to be worth a thread and short enough
// that its own blocks stay in the processor's cache while it is filled.
int group_bits(int n) { return std::clamp(n - kLaneBits - 6, 0, 10); }

Plan make_plan(const float* a, int n, const int* col_of, int first_level, int last_level) {
  Plan p;
  const int block_bits = std::max(0, n - kLaneBits);
  p.fill = FillPlan{a, n, col_of, first_level, last_level, block_bits - group_bits(n), nullptr, nullptr};
  if (n < kLaneBits + 2) return p;  // mask by mask: no blocks
  const auto in_range = [&](int k) { return k >= 1 && k <= last_level; };
  p.coef.resize(static_cast<std::size_t>(n + 1) * n * kLanes);
  for (int h = 0; h <= n; ++h) {
    for (int r = 0; r < n; ++r) {
      for (std::uint32_t x = 0; x < kLanes; ++x) {
        const int k = h + std::popcount(x);
        p.coef[(static_cast<std::size_t>(h) * n + r) * kLanes + x] = in_range(k) ? a[r * n + col_of[k]] : 0.0f;
      }
    }
  }
  // The sign of a low row's term is that of its position in the subset: h + the
  // bits of x above it.
  p.low.resize(static_cast<std::size_t>(n + 1) * kLanes * kLaneBits);
  for (int h = 0; h <= n; ++h) {
    for (std::uint32_t x = 0; x < kLanes; ++x) {
      const int k = h + std::popcount(x);
      if (!in_range(k)) continue;
      for (int b = 0; b < kLaneBits; ++b) {
        if (((x >> b) & 1u) == 0) continue;
        const int position = h + std::popcount(x >> (b + 1));
        const double c = a[(n - 1 - b) * n + col_of[k]];
        p.low[(static_cast<std::size_t>(h) * kLanes + x) * kLaneBits + b] = position % 2 == 0 ? c : -c;
      }
    }
  }
  p.fill.coef = p.coef.data();
  p.fill.low = p.low.data();
  return p;
}

// --- The kernels -----------------------------------------------------------------------------------------------

#if defined(QUORRIL_KERNEL_X86)
bool cpu_has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
bool cpu_has_avx512() {
  __builtin_cpu_init();
  return cpu_has_avx2() && __builtin_cpu_supports("avx512f");
}

// The kernel that QUORRIL_KERNEL names (portable, avx2 or avx512), best when it is unset or names
// another: a way to measure a narrower kernel on a processor that runs a wider one.
Kernel named_kernel() {
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)  // getenv: the environment is only read
#endif
  const char* text = std::getenv("QUORRIL_KERNEL");
  if (text == nullptr) return Kernel::best;
  const std::string_view name(text);
  if (name == "portable") return Kernel::portable;
  if (name == "avx2") return Kernel::avx2;
  if (name == "avx512") return Kernel::avx512;
  return Kernel::best;
}
#endif

FillGroups kernel_for(Kernel kernel) {
#if defined(QUORRIL_KERNEL_X86)
  // Checked once, when the library is first used: the processor does not change.
  static const bool avx2 = cpu_has_avx2();
  static const bool avx512 = cpu_has_avx512();
  static const Kernel named = named_kernel();
  switch (kernel) {
    case Kernel::avx512: return avx512 ? kernel_avx512::fill_groups : nullptr;
    case Kernel::avx2: return avx2 ? kernel_avx2::fill_groups : nullptr;
    case Kernel::best:
      if (named != Kernel::best) {
        if (FillGroups fill = kernel_for(named)) return fill;
      }
#if !defined(QUORRIL_PORTABLE_LANES)
      if (avx512) return kernel_avx512::fill_groups;
      if (avx2) return kernel_avx2::fill_groups;
#endif
      return kernel_portable::fill_groups;
    case Kernel::portable: return kernel_portable::fill_groups;
  }
  return nullptr;
#else
  return kernel == Kernel::best || kernel == Kernel::portable ? kernel_portable::fill_groups : nullptr;
#endif
}

// --- Threads ---------------------------------------------------------------------------------------------------

// A fill of fewer terms than this stays on the calling thread: starting threads
// would cost more than they save.
constexpr double kParallelTerms = double{1 << 20};

// The terms of the levels first..last of an order-n table: k * C(n, k) each.
double terms(int n, int first_level, int last_level) {
  double total = 0.0;
  double binomial = 1.0;  // C(n, k)
  for (int k = 1; k <= std::min(n, last_level); ++k) {
    binomial = binomial * (n - k + 1) / k;
    if (k >= first_level) total += k * binomial;
  }
  return total;
}

// The threads for a fill of `total` terms: the count asked for, else the library's for a large fill
// and one for a small one.
int threads_for(const FillOptions& options, double total) {
  if (options.threads > 0) return options.threads;
  return total >= kParallelTerms ? library_threads() : 1;
}

// One piece of work: up to kMaxGroups groups with the same number of group bits
// (the round), filled in step by one thread. A round's groups depend only on the
// rounds before it.
struct Item {
  std::uint32_t groups[kMaxGroups];
  int count;
  int round;
};

// The items of a fill in the order of their rounds; groups with no mask in the
// level range are left out. A thread fills kMaxGroups groups in step where the
// round has enough of them for every thread, fewer where it has not.
std::vector<Item> schedule(int n, int first_level, int last_level, int threads) {
  const int bits = group_bits(n);
  const int middle = std::max(0, n - kLaneBits) - bits;
  std::vector<Item> items;
  std::vector<std::uint32_t> groups;
  for (int round = 0; round <= bits; ++round) {
    // a group's masks have round..round+middle+kLaneBits rows
    if (round > last_level || round + middle + kLaneBits < first_level) continue;
    groups.clear();
    for (std::uint32_t g = 0; g < (1u << bits); ++g) {
      if (std::popcount(g) == round) groups.push_back(g);
    }
    const int size = static_cast<int>(groups.size());
    int step = kMaxGroups;
    while (step > 1 && size < step * threads) step /= 2;
    for (int i = 0; i < size; i += step) {
      Item item{{}, std::min(step, size - i), round};
      std::copy_n(groups.begin() + i, item.count, item.groups);
      items.push_back(item);
    }
  }
  return items;
}

// Runs the items on `threads` threads: the calling one and threads of its own,
// which end with the call. An item waits until every earlier round is finished.
void run(const FillPlan& plan, float* table, FillGroups fill, const std::vector<Item>& items, int threads) {
  if (threads <= 1 || items.size() <= 1) {
    for (const Item& item : items) fill(plan, table, item.groups, item.count);
    return;
  }
  const int rounds = items.back().round + 1;
  std::vector<int> unfinished(static_cast<std::size_t>(rounds), 0);
  for (const Item& item : items) ++unfinished[static_cast<std::size_t>(item.round)];
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  const auto before_done = [&](int round) {
    return std::all_of(unfinished.begin(), unfinished.begin() + round, [](int left) { return left == 0; });
  };
  const auto work = [&] {
    for (std::size_t i = next++; i < items.size(); i = next++) {
      const Item& item = items[i];
      {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return before_done(item.round); });
      }
      fill(plan, table, item.groups, item.count);
      const std::lock_guard lock(mutex);
      if (--unfinished[static_cast<std::size_t>(item.round)] == 0) finished.notify_all();
    }
  };
  std::vector<std::thread> workers;
  const int extra = std::min<int>(threads, static_cast<int>(items.size())) - 1;
  workers.reserve(static_cast<std::size_t>(extra));
  try {
    for (int t = 0; t < extra; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // no more threads to be had: those started and this one do the work
  }
  work();
  for (std::thread& worker : workers) worker.join();
}

// Fills table[S] for every subset S of the n rows with `first_level` to
// `last_level` rows (the others are left alone; those below hold their values).
// col_of[k] is the column expanded with k rows left (k = 1..last_level).
void fill_table(const float* a, int n, const int* col_of, float* table, int first_level, int last_level,
                FillOptions options) {
  const Plan plan = make_plan(a, n, col_of, first_level, last_level);
  FillGroups fill = kernel_for(options.kernel);
  if (fill == nullptr) fill = kernel_for(Kernel::best);
  const int threads = threads_for(options, terms(n, first_level, last_level));
  run(plan.fill, table, fill, schedule(n, first_level, last_level, threads), threads);
}

// --- The table -------------------------------------------------------------------------------------------------

constexpr std::align_val_t kTableAlignment{64};

#if defined(__linux__)
// Large tables are mapped on their own, in 2 MiB pages where the kernel grants them:
// the first touch of a 4 KiB page costs a fault, which for 2^25 floats is a third of
// the time of the whole determinant.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

float* map_table(std::size_t bytes) {
  void* raw = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  // The first 2 MiB boundary in the mapping, and the parts before it and after the table unmapped.
  void* aligned = raw;
  std::size_t space = bytes + kHugePage;
  std::align(kHugePage, bytes, aligned, space);  // always fits: the mapping has a page to spare
  char* const table = static_cast<char*>(aligned);
  if (const auto head = static_cast<std::size_t>(table - static_cast<char*>(raw)); head > 0) munmap(raw, head);
  if (const std::size_t tail = space - bytes; tail > 0) munmap(table + bytes, tail);
  madvise(table, bytes, MADV_HUGEPAGE);  // a hint: 4 KiB pages where it fails
  return reinterpret_cast<float*>(table);
}
#endif

// 2^n floats aligned to the cache line, so that a block of lanes is one line; null
// when the memory is not there. The aligned operator new is the portable form: the
// Windows C runtime has no aligned_alloc.
TablePtr allocate_table(int n) {
  const std::size_t bytes = std::max<std::size_t>(64, (std::size_t{1} << n) * sizeof(float));
#if defined(__linux__)
  if (bytes >= kHugePage) return TablePtr{map_table(bytes), FreeTable{bytes}};
#endif
  return TablePtr{static_cast<float*>(::operator new(bytes, kTableAlignment, std::nothrow)), FreeTable{bytes}};
}

// The columns of the determinant: column n-k with k rows left.
std::vector<int> determinant_columns(int n) {
  std::vector<int> col_of(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) col_of[k] = n - k;
  return col_of;
}

// The columns of the minors without column j: n-k while k <= n-1-j, then n-1-k.
std::vector<int> minor_columns(int n, int j) {
  std::vector<int> col_of(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k < n; ++k) col_of[k] = k <= n - 1 - j ? n - k : n - 1 - k;
  return col_of;
}

// The value of the n-1 rows without row i in a filled table of order n: the determinant of the
// minor without row i and the column the table's sequence leaves out.
float without_row(const float* table, int n, int i) {
  const std::uint32_t all = (std::uint32_t{1} << n) - 1;
  return table[all ^ (1u << (n - 1 - i))];
}

// The determinant of the minor of the n x n matrix a without row i and column j, on its own
// (minor holds (n-1)^2 elements to cut it into).
float lone_minor(const float* a, int n, int i, int j, int max_table_order, FillOptions options,
                 std::vector<float>& minor) {
  const int m = n - 1;
  cut_minor(a, n, i, j, minor.data());
  return expansion_determinant(minor.data(), m, std::min(max_table_order, m), options);
}

}  // namespace

bool kernel_runs(Kernel kernel) { return kernel_for(kernel) != nullptr; }

int library_threads() {
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)  // getenv: the environment is only read
#endif
  if (const char* text = std::getenv("QUORRIL_THREADS")) {
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && count >= 1 && count <= 256) return static_cast<int>(count);
  }
  return default_threads(usable_processors());
}

int default_threads(unsigned processors) {
  // One processor stays with the thread of the user interface; the calling thread is one of those counted.
  const unsigned others = processors > 1 ? processors - 1 : 1;
  return static_cast<int>(std::min(others, 8u));
}

unsigned usable_processors() {
  // The processors this process may run on, which a container, taskset or start /affinity can make
  // fewer than the machine has; the machine's count where the system does not say.
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
#elif defined(_WIN32)
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
  }
#endif
  return std::thread::hardware_concurrency();  // 0 when not known
}

void FreeTable::operator()(float* table) const {
#if defined(__linux__)
  if (bytes >= kHugePage) {
    munmap(table, bytes);
    return;
  }
#endif
  ::operator delete(table, kTableAlignment);
}

// m <- a without row i and column j (a is n x n, m is (n-1) x (n-1)).
void cut_minor(const float* a, int n, int i, int j, float* m) {
  for (int k = 0; k < n; ++k) {
    if (k == i) continue;
    for (int l = 0; l < n; ++l) {
      if (l != j) *m++ = a[k * n + l];
    }
  }
}

float expansion_determinant(const float* a, int n, int max_table_order, FillOptions options) {
  if (n == 1) return a[0];
  if (n <= max_table_order) {
    if (const TablePtr table = allocate_table(n)) {
      fill_table(a, n, determinant_columns(n).data(), table.get(), 1, n, options);
      return table[(std::size_t{1} << n) - 1];
    }
    max_table_order = n - 1;  // no memory for this table: try smaller ones below
  }
  // Too large for a table: expand this level as det_matr does, one minor at a time.
  const int m = n - 1;
  std::vector<float> minor(static_cast<std::size_t>(m) * m);
  float s = 0.0f;
  for (int i = 0; i < n; ++i) {
    cut_minor(a, n, i, 0, minor.data());
    const double term = double{a[i * n]} * double{expansion_determinant(minor.data(), m, max_table_order, options)};
    s = static_cast<float>(i % 2 != 0 ? double{s} - term : double{s} + term);
    if (!std::isfinite(s)) return s;  // the expansion stops here too
  }
  return s;
}

CofactorExpansion::CofactorExpansion(const float* a, int n, int max_table_order, FillOptions options)
    : a_(a, a + static_cast<std::size_t>(n) * n), n_(n), max_table_order_(max_table_order), options_(options) {
  if (n <= max_table_order) table_ = allocate_table(n);
  if (table_ == nullptr) {
    determinant_ = expansion_determinant(a_.data(), n, std::min(max_table_order, n - 1), options);
    return;
  }
  fill_table(a_.data(), n, determinant_columns(n).data(), table_.get(), 1, n, options);
  determinant_ = table_[(std::size_t{1} << n) - 1];
}

const std::vector<float>& CofactorExpansion::minors() {
  if (!minors_.empty()) return minors_;
  const int n = n_;
  minors_.resize(static_cast<std::size_t>(n) * n);
  if (table_ != nullptr) {
    minors_from_table();
    table_.reset();  // its upper levels no longer hold the determinant's values
    return minors_;
  }
  // Too large for a table: each minor on its own.
  std::vector<float> minor(static_cast<std::size_t>(n - 1) * (n - 1));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      minors_[static_cast<std::size_t>(i) * n + j] = lone_minor(a_.data(), n, i, j, max_table_order_, options_, minor);
    }
  }
  return minors_;
}

std::vector<float> CofactorExpansion::first_column_minors() const {
  const int n = n_;
  std::vector<float> column(static_cast<std::size_t>(n));
  if (!minors_.empty()) {
    for (int i = 0; i < n; ++i) column[static_cast<std::size_t>(i)] = minors_[static_cast<std::size_t>(i) * n];
    return column;
  }
  if (table_ != nullptr) {
    for (int i = 0; i < n; ++i) column[static_cast<std::size_t>(i)] = without_row(table_.get(), n, i);
    return column;
  }
  // Too large for a table: each minor on its own.
  std::vector<float> minor(static_cast<std::size_t>(n - 1) * (n - 1));
  for (int i = 0; i < n; ++i) {
    column[static_cast<std::size_t>(i)] = lone_minor(a_.data(), n, i, 0, max_table_order_, options_, minor);
  }
  return column;
}

// Column j = 0 reads the determinant's table. For column j >= 1 the levels of n-j
// rows and more change to column n-1-k; they are recomputed, lowest first, over the
// levels below, which hold the determinant's values. So a table that served column
// j' < j (which changed only levels of n-j'+1 rows and more, all refilled now) serves
// column j as well as the determinant's own: each thread takes a copy of the
// determinant's table and fills its columns on it in ascending order, on its own.
// The whole set is no minor of order n-1 and stays as it is.
void CofactorExpansion::minors_from_table() {
  const int n = n_;
  const auto read_column = [&](const float* table, int j) {
    for (int i = 0; i < n; ++i) minors_[static_cast<std::size_t>(i) * n + j] = without_row(table, n, i);
  };
  read_column(table_.get(), 0);
  double total = 0.0;
  for (int j = 1; j < n; ++j) total += terms(n, n - j, n - 1);
  const int threads = std::clamp(threads_for(options_, total), 1, n - 1);
  // Where the copies do not fit in the budget, the threads share each column's fill
  // instead, in place.
  const std::size_t bytes = (std::size_t{1} << n) * sizeof(float);
  if (threads > 1 && static_cast<std::size_t>(threads - 1) > options_.copy_budget / bytes) {
    for (int j = 1; j < n; ++j) {
      fill_table(a_.data(), n, minor_columns(n, j).data(), table_.get(), n - j, n - 1,
                 FillOptions{threads, options_.kernel});
      read_column(table_.get(), j);
    }
    return;
  }

  // The columns of each thread: the largest first, each to the thread with the least work so far.
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(threads));
  std::vector<double> work(static_cast<std::size_t>(threads), 0.0);
  for (int j = n - 1; j >= 1; --j) {
    const auto t = static_cast<std::size_t>(std::min_element(work.begin(), work.end()) - work.begin());
    columns[t].push_back(j);
    work[t] += terms(n, n - j, n - 1);
  }
  // One table per thread: the determinant's own for this one, copies for the others
  // (fewer threads when the memory for a copy is not there).
  std::vector<TablePtr> copies;
  for (int t = 1; t < threads; ++t) {
    TablePtr copy = allocate_table(n);
    if (copy == nullptr) break;
    copies.push_back(std::move(copy));
  }
  const auto fill_columns = [&](float* table, std::vector<int>& mine) {
    std::sort(mine.begin(), mine.end());
    for (const int j : mine) {
      fill_table(a_.data(), n, minor_columns(n, j).data(), table, n - j, n - 1, FillOptions{1, options_.kernel});
      read_column(table, j);
    }
  };
  for (std::size_t t = copies.size() + 1; t < columns.size(); ++t) {  // no copy: this thread fills those
    columns[0].insert(columns[0].end(), columns[t].begin(), columns[t].end());
  }
  // The copies are taken before this thread changes its table.
  for (TablePtr& copy : copies) std::memcpy(copy.get(), table_.get(), bytes);
  std::vector<std::thread> workers;
  std::size_t started = 0;
  try {
    for (; started < copies.size(); ++started) {
      workers.emplace_back(fill_columns, copies[started].get(), std::ref(columns[started + 1]));
    }
  } catch (const std::system_error&) {
    // no more threads to be had: this one fills the columns of those not started, below
  }
  fill_columns(table_.get(), columns[0]);
  for (std::size_t t = started; t < copies.size(); ++t) fill_columns(copies[t].get(), columns[t + 1]);
  for (std::thread& worker : workers) worker.join();
}

}  // namespace quorril::detail

#pragma once

// The first-column cofactor expansion, evaluated once per row subset.
//
// det_matr expands along column 0 and cuts each minor out with its rows in their
// old order, so the minor of a minor of ... of the n x n matrix a, with k rows
// left, always consists of the columns n-k..n-1 and of some set S of k rows of a.
// Its determinant, as the expansion computes it, is therefore a function of S
// alone:
//   value({r}) = the 32 bits of a[r][n-1], copied;
//   value(S)   = s after, for the rows r of S in ascending order with p = the
//                position of r in S (from 0), starting from s = +0.0:
//                s = round32(s + a[r][n-|S|] * (-1)^p * value(S \ {r}))
//                (the term exact in double, the sum in double, rounded when it is
//                stored back into s).
// Every node of the expansion tree with row set S repeats exactly these steps,
// so evaluating each S once gives the same bits as the expansion, at n*2^(n-1)
// terms instead of n! calls. Each value's sum is formed in this one order
// whichever thread or vector unit forms it, so the bits do not depend on either.
//
// A stored value that is not finite stays not finite in every sum above it
// (inf + x is inf or NaN, 0 * inf and inf - inf are NaN), and a non-finite
// matrix element makes the first sum that uses it non-finite. So for orders of
// 2 and more the expansion meets a non-finite stored sum somewhere exactly when
// the value of the whole matrix is not finite; callers test that one value.
//
// The minors of the inverse differ only in their column sequence: the minor
// without row i and column j uses, with k rows left, column n-k while
// k <= n-1-j and column n-1-k above. Its lower levels are those of the
// determinant; the upper ones are recomputed in place, column by column.
//
// Memory: one table of 2^n floats, for the determinant and for all minors alike.
// Orders above the table limit (kMaxTableOrder, or lower when the table cannot be
// allocated) are expanded literally at their top levels, one minor at a time,
// until the remaining minors fit; this gives the same bits at the expansion's cost
// for those top levels.

#include <cstddef>
#include <memory>
#include <vector>

namespace quorril::detail {

// The largest order held in one table: 2^26 floats, 256 MiB.
inline constexpr int kMaxTableOrder = 26;

// The instruction sets a table can be filled with. `best` is the widest that the
// processor runs, or the one QUORRIL_KERNEL names (portable, avx2, avx512) where
// the processor runs that; the others are there for the tests and the benchmark,
// which compare them.
enum class Kernel { best, portable, avx2, avx512 };

// Whether this processor runs `kernel` (`best` and `portable` always).
bool kernel_runs(Kernel kernel);

// How a table is filled. threads = 0 is the library's choice: QUORRIL_THREADS
// when it is set to a positive number, else default_threads of the processors
// this process may use, and one thread for tables too small to pay for more. A positive count is used
// as it is, also for small tables. The minors give each thread beyond the first a
// copy of the table when all of those fit in copy_budget bytes (order 23 on 8
// threads: 7 x 32 MiB), and otherwise share the fill of each column in place.
struct FillOptions {
  int threads = 0;
  Kernel kernel = Kernel::best;
  std::size_t copy_budget = std::size_t{256} << 20;
};

// The threads the library uses for a large table: QUORRIL_THREADS, else default_threads(usable_processors()).
int library_threads();
// The threads, the calling one among them, for `processors` processors (0: not known): one
// fewer, so that the thread of the user interface keeps one, at least 1 and at most 8.
int default_threads(unsigned processors);
// The processors this process may run on (its affinity), or the machine's; 0 when not known.
unsigned usable_processors();

// Frees a table of `bytes` bytes the way it was allocated.
struct FreeTable {
  std::size_t bytes = 0;
  void operator()(float* table) const;
};
using TablePtr = std::unique_ptr<float[], FreeTable>;

// The determinant of the n x n matrix `a` (row-major, n >= 1), with the bits of
// the cofactor expansion. Not finite when the expansion meets a non-finite sum
// (for n >= 2).
float expansion_determinant(const float* a, int n, int max_table_order = kMaxTableOrder, FillOptions options = {});

// m <- the minor of the n x n matrix a without row i and column j.
void cut_minor(const float* a, int n, int i, int j, float* m);

// The determinant of a matrix together with the determinants of all its minors of
// order n-1, each with the bits of the cofactor expansion. For example:
//   CofactorExpansion e(a, n);
//   if (e.determinant() != 0.0f) { const std::vector<float>& m = e.minors(); ... }
class CofactorExpansion {
 public:
  // Copies the n*n elements of a (n >= 2) and computes the determinant.
  CofactorExpansion(const float* a, int n, int max_table_order = kMaxTableOrder, FillOptions options = {});

  float determinant() const { return determinant_; }
  // minor[i*n + j]: the determinant of a without row i and column j; computed on
  // the first call, which also frees the determinant's table.
  const std::vector<float>& minors();
  // minor[i]: the determinant of a without row i and column 0, the values the
  // determinant's expansion multiplies. Read from the determinant's table, which
  // holds them as its subsets of n-1 rows; computed one by one without a table.
  std::vector<float> first_column_minors() const;

 private:
  void minors_from_table();

  std::vector<float> a_;
  int n_;
  int max_table_order_;
  FillOptions options_;
  TablePtr table_;  // the determinant's table, when it fits, until the minors are computed
  float determinant_;
  std::vector<float> minors_;  // empty until minors() computes them
};

}  // namespace quorril::detail

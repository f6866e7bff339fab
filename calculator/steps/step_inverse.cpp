// The inverse's steps: det A, the cofactors A_ij = (−1)^(i+j) · det M_ij, the adjugate, and the
// division of each cofactor by det A into its place, with the library's own bits.

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps::parts {
namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

struct Cofactors {
  std::vector<float> minor_det;  // row-major, det M(i,j)
  std::vector<std::int16_t> sign;
  std::vector<char> overflow;                        // not vector<bool>: threads write neighbouring elements
  std::vector<quorril::ExactNumber> exact_cofactor;  // with their signs; empty when the library refused them

  // The cofactor of element k: the minor's determinant with its sign.
  [[nodiscard]] float cofactor(std::size_t k) const { return static_cast<float>(sign[k]) * minor_det[k]; }
};

quorril::ExactNumber negated(const quorril::ExactNumber& x) {
  quorril::ExactNumber out;
  (void)quorril::exact_subtract(quorril::ExactNumber(), x, out);
  return out;
}

Cofactors cofactors(const StepMatrix& a, const std::atomic<bool>& cancel) {
  const int n = a.rows;
  Cofactors out;
  out.minor_det.assign(static_cast<std::size_t>(n) * n, 0.0f);
  out.sign.assign(out.minor_det.size(), 1);
  out.overflow.assign(out.minor_det.size(), 0);
  MatrClass lib;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      (void)lib.zn(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j),
                   out.sign[static_cast<std::size_t>(i) * n + j]);
  if (cancel.load()) return out;
  // All n^2 minors' determinants in one library call, with obrat_matr's bits, in the order of the
  // cofactors; one whose sums leave the float range ends it, and it and those after it are marked.
  FlatMatrix fa = flat(a), c(out.minor_det.size());
  const Status st = lib.cofactor_dets(fa, c, static_cast<std::int16_t>(n));
  const std::size_t stop = minors_stop(st, c, out.minor_det.size());
  for (std::size_t k = 0; k < out.minor_det.size(); ++k) {
    out.minor_det[k] = c[k];
    out.overflow[k] = k >= stop;
  }
  if (cancel.load()) return out;
  quorril::ExactMatrix exact;
  if (lib.exact_cofactor_dets(fa, static_cast<std::int16_t>(n), exact) == Status::ok &&
      exact.values.size() == out.minor_det.size()) {
    out.exact_cofactor = std::move(exact.values);
    for (std::size_t k = 0; k < out.exact_cofactor.size(); ++k)
      if (out.sign[k] < 0) out.exact_cofactor[k] = negated(out.exact_cofactor[k]);
  }
  return out;
}

// The cofactors of one inverse, computed once for its three lines that need them (each costs n^2
// determinants of order n - 1); a computation cut short by a cancel is not kept.
class CofactorCache {
 public:
  explicit CofactorCache(StepMatrix a) : a_(std::move(a)) {}
  [[nodiscard]] const StepMatrix& matrix() const { return a_; }
  std::shared_ptr<const Cofactors> get(const std::atomic<bool>& cancel) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!value_) {
      auto computed = std::make_shared<const Cofactors>(cofactors(a_, cancel));
      if (cancel.load()) return computed;
      value_ = computed;
    }
    return value_;
  }

 private:
  const StepMatrix a_;
  std::mutex mutex_;
  std::shared_ptr<const Cofactors> value_;
};

// One cofactor's line, opening into its minor and the minor's determinant.
StepLine cofactor_line(const StepMatrix& a, const Cofactors& cf, float cofactor, int i, int j, const QLocale& locale) {
  const int n = a.rows;
  const std::size_t k = static_cast<std::size_t>(i) * n + j;
  const QString name = QStringLiteral("M") + index_text(i + 1, j + 1);
  const QString lname = QStringLiteral("M_{%1}").arg(index_latex(i + 1, j + 1));
  StepLine line;
  line.row = i;
  line.col = j;
  if (cf.overflow[k]) {
    line = overflow_line(QStringLiteral("A") + index_text(i + 1, j + 1) + QStringLiteral(", det ") + name);
  } else {
    line.text =
        QStringLiteral("A%1 = %2 \u00b7 det %3 = %2 \u00b7 %4 = %5")
            .arg(index_text(i + 1, j + 1), cf.sign[k] > 0 ? QStringLiteral("(+1)") : QStringLiteral("(\u22121)"), name,
                 factor(number_text(cf.minor_det[k], locale)), number_text(cofactor, locale));
    line.latex = QStringLiteral("A_{%1} &= %2 \\det %3 = %4")
                     .arg(index_latex(i + 1, j + 1), cf.sign[k] > 0 ? QStringLiteral("") : QStringLiteral("-"), lname,
                          latex_number(number_text(cofactor, locale)));
    line.value = cofactor;
    if (!cf.exact_cofactor.empty())
      (void)set_exact(line, {}, {QString(), QString(), cf.exact_cofactor[k]}, cofactor, locale);
  }
  const float md = cf.minor_det[k];
  const bool ovf = cf.overflow[k];
  std::optional<quorril::ExactNumber> exact_md;
  if (!cf.exact_cofactor.empty()) {
    exact_md = cf.exact_cofactor[k];
    if (cf.sign[k] < 0) exact_md = negated(cf.exact_cofactor[k]);
  }
  if (n >= 2) {
    line.children = [a, i, j, name, lname, md, ovf, exact_md, locale](const std::atomic<bool>&) {
      const StepMatrix minor = minor_of(a, i, j);
      StepLines g;
      g.push_back(matrix_line(wording::minor_heading(name, size_text(minor.rows, minor.cols)), lname, minor));
      g.push_back(determinant_line(minor, name, lname, md, ovf, locale, exact_md));
      return g;
    };
  }
  return line;
}

StepLines cofactor_lines(const CofactorCache& cache, const Cofactors& cf, const QLocale& locale) {
  StepLines kids;
  const StepMatrix& a = cache.matrix();
  const int n = a.rows;
  StepMatrix cm{n, n, std::vector<float>(static_cast<std::size_t>(n) * n)};
  for (std::size_t k = 0; k < cm.values.size(); ++k) cm.values[k] = cf.cofactor(k);
  kids.push_back(matrix_line(wording::cofactor_matrix(), QStringLiteral("\\tilde{A}"), cm));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      kids.push_back(cofactor_line(a, cf, cm.values[static_cast<std::size_t>(i) * n + j], i, j, locale));
      if (cf.overflow[static_cast<std::size_t>(i) * n + j]) return kids;
    }
  return kids;
}

StepLines adjugate_lines(const CofactorCache& cache, const Cofactors& cf) {
  StepLines kids;
  const int n = cache.matrix().rows;
  // A cofactor that left the float range leaves no adjugate to show.
  if (std::find(cf.overflow.begin(), cf.overflow.end(), 1) != cf.overflow.end()) {
    kids.push_back(overflow_line(QStringLiteral("adj A")));
    return kids;
  }
  StepMatrix adjm{n, n, std::vector<float>(static_cast<std::size_t>(n) * n)};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      adjm.values[static_cast<std::size_t>(j) * n + i] = cf.cofactor(static_cast<std::size_t>(i) * n + j);
  kids.push_back(matrix_line(QStringLiteral("adj A"), QStringLiteral("\\operatorname{adj} A"), adjm));
  return kids;
}

// Each cofactor divided by det A, landing transposed: the library's own quotient where it wrote one,
// the same operation where it stopped.
StepLines division_lines(const CofactorCache& cache, const Cofactors& cf, float d,
                         const std::optional<quorril::ExactNumber>& exact_det, const StepMatrix& inverse, Status ist,
                         const QLocale& locale) {
  StepLines kids;
  const int n = cache.matrix().rows;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::size_t k = static_cast<std::size_t>(i) * n + j;
      const float cofactor = cf.cofactor(k);
      const float q = static_cast<float>(static_cast<double>(cf.sign[k]) * cf.minor_det[k] / static_cast<double>(d));
      const float shown = ist == Status::ok ? inverse.at(j, i) : q;
      StepLine line;
      line.row = j;
      line.col = i;
      line.text = wording::division_line(index_text(i + 1, j + 1), number_text(cofactor, locale),
                                         factor(number_text(d, locale)), number_text(shown, locale), j + 1, i + 1);
      line.latex = QStringLiteral("(A^{-1})_{%1} &= %2 / %3 = %4")
                       .arg(index_latex(j + 1, i + 1), latex_number(number_text(cofactor, locale)),
                            latex_factor(number_text(d, locale)), latex_number(number_text(shown, locale)));
      line.value = shown;
      quorril::ExactNumber q_exact;
      if (!cf.exact_cofactor.empty() && exact_det &&
          quorril::exact_divide(cf.exact_cofactor[k], *exact_det, q_exact) == Status::ok)
        (void)set_exact(line, {}, {QString(), QString(), q_exact}, shown, locale);
      const bool stops = !std::isfinite(q) || cf.overflow[k];
      if (stops) mark_overflow(line);
      kids.push_back(line);
      if (stops) return kids;
    }
  return kids;
}

// The exact inverse is written out beside the rounded one up to this order; beyond, the divisions
// give each element's fraction.
constexpr int kWrittenExactInverse = 6;

// The exact inverse beside the rounded one: its fractions row by row, in LaTeX as a matrix of \dfrac.
void set_exact_inverse(StepLine& line, const StepMatrix& a, const QLocale& locale) {
  MatrClass lib;
  FlatMatrix fa = flat(a);
  quorril::ExactMatrix b;
  std::int16_t r = 0;
  if (lib.exact_inverse(fa, static_cast<std::int16_t>(a.rows), b, r) != Status::ok || r != 1 ||
      b.values.size() != static_cast<std::size_t>(a.rows) * a.rows)
    return;
  const ExactRows rows = exact_rows(b.values, a.rows, 0, locale);
  const QString head = wording::exact_label() + QStringLiteral(": (");
  line.exact = head + rows.shown.join(QStringLiteral("; ")) + u')';
  const QString whole = head + rows.full.join(QStringLiteral("; ")) + u')';
  line.exact_full = whole == line.exact ? QString() : whole;
  line.exact_latex = QStringLiteral(" \\approx \\begin{bmatrix} ") + rows.latex.join(QStringLiteral(" \\\\ ")) +
                     QStringLiteral(" \\end{bmatrix}");
}

}  // namespace

StepLines inverse_first(const StepMatrix& a, const QLocale& locale) {
  StepLines lines;
  const int n = a.rows;
  MatrClass lib;
  FlatMatrix fa = flat(a);
  float d = 0.0f;
  const Status dst = lib.det_matr(fa, static_cast<std::int16_t>(n), d);
  lines.push_back(matrix_line(QStringLiteral("A (%1)").arg(size_text(n, n)), QStringLiteral("A"), a));
  // The exact determinant beside the rounded one; none where the library refuses it.
  std::optional<quorril::ExactNumber> exact_det;
  FlatMatrix fe = flat(a);
  if (quorril::ExactNumber x; dst == Status::ok && lib.exact_det(fe, static_cast<std::int16_t>(n), x) == Status::ok)
    exact_det = x;
  lines.push_back(
      determinant_line(a, QStringLiteral("A"), QStringLiteral("A"), d, dst != Status::ok, locale, exact_det));
  if (dst != Status::ok) return lines;
  if (d == 0.0f) {
    StepLine none;
    none.text = wording::no_inverse();
    lines.push_back(none);
    return lines;
  }
  FlatMatrix fb(static_cast<std::size_t>(n) * n + 1);
  std::int16_t result = 0;
  const Status ist = lib.obrat_matr(fa, fb, static_cast<std::int16_t>(n), result);
  auto inverse = std::make_shared<StepMatrix>(unflat(fb, n, n));
  auto cache = std::make_shared<CofactorCache>(a);

  StepLine cof;
  cof.text = wording::cofactors_heading();
  cof.latex = QStringLiteral("A_{ij} &= (-1)^{i+j} \\det M_{ij}");
  cof.children = [cache, locale](const std::atomic<bool>& cancel) {
    const std::shared_ptr<const Cofactors> cf = cache->get(cancel);
    return cancel.load() ? StepLines{} : cofactor_lines(*cache, *cf, locale);
  };
  lines.push_back(cof);

  StepLine adj;
  adj.text = wording::adjugate_heading();
  adj.latex = QStringLiteral("\\operatorname{adj} A &= \\tilde{A}^{T}");
  adj.children = [cache](const std::atomic<bool>& cancel) {
    const std::shared_ptr<const Cofactors> cf = cache->get(cancel);
    return cancel.load() ? StepLines{} : adjugate_lines(*cache, *cf);
  };
  lines.push_back(adj);

  StepLine div;
  div.text = wording::division_heading(number_text(d, locale));
  div.latex = QStringLiteral("(A^{-1})_{ji} &= A_{ij} / \\det A");
  div.holds_elements = true;
  // An exact determinant of 0 leaves no exact quotients: the divisions are of the rounded one alone.
  if (exact_det && exact_det->sign() == 0) exact_det.reset();
  div.children = [cache, d, exact_det, inverse, ist, locale](const std::atomic<bool>& cancel) {
    const std::shared_ptr<const Cofactors> cf = cache->get(cancel);
    return cancel.load() ? StepLines{} : division_lines(*cache, *cf, d, exact_det, *inverse, ist, locale);
  };
  lines.push_back(div);
  // The exact elimination, beside the expansion the result comes from.
  if (auto other = gauss_jordan_line(a, locale)) lines.push_back(*other);
  // The result as a textbook writes it: the adjugate over the determinant.
  if (ist == Status::ok) {
    lines.push_back(matrix_line(
        QStringLiteral("A\u207b\u00b9 = (1 / det A) \u00b7 adj A = (1 / %1) \u00b7 adj A (%2)")
            .arg(number_text(d, locale), size_text(n, n)),
        QStringLiteral("A^{-1} = \\frac{1}{\\det A} \\operatorname{adj} A = \\frac{1}{%1} \\operatorname{adj} A")
            .arg(latex_number(number_text(d, locale))),
        *inverse));
    if (exact_det && n <= kWrittenExactInverse) set_exact_inverse(lines.back(), a, locale);
  } else {
    lines.push_back(overflow_line(QStringLiteral("A\u207b\u00b9")));
  }
  return lines;
}

}  // namespace tolvane::steps::parts

#!/usr/bin/env python3
"""The library's exact values against SymPy's, and its 32-bit values against a model of their roundings.

Random integer matrices of every order 1-25 (determinant) and 1-21 (inverse), random products and
expressions over A and B go to exact_peer_tool (one request a line). Its exact values must equal
SymPy's det(), inv() (by LU, exact) and matrix products exactly; its 32-bit values must equal, bit for bit, the
roundings modelled here: every running sum rounded to 32 bits where it is stored (the expansion along
the first column for determinants of order up to 10 and inverses up to 7, each product's running sum,
each element of a sum or difference).
    exact_peers.py TOOL [SEED]
Exits 77 (skipped) without SymPy.
"""
import random
import struct
import subprocess
import sys

try:
    from sympy import Matrix, Rational, Integer
except ImportError:
    print("exact_peers.py: SymPy is missing (Debian: python3-sympy); skipped")
    sys.exit(77)

OK, OVERFLOW = 0, -6
MODEL_DET_ORDER = 10
MODEL_INV_ORDER = 7


class Overflow(Exception):
    pass


def f32(x):
    """x rounded to a 32-bit float, as a Python float; Overflow when it leaves the range."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        raise Overflow() from None


def bits(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def exact_text(q):
    q = Rational(q)
    return str(q.p) if q.q == 1 else "%d/%d" % (q.p, q.q)


def expansion(a, rows, cols):
    """The first-column expansion of the minor with these rows and columns, rounded as det_matr does."""
    memo = {}

    def value(rs, depth):
        key = (rs, depth)
        if key in memo:
            return memo[key]
        if len(rs) == 1:
            v = float(a[rs[0]][cols[depth]])
        else:
            s = 0.0
            for p, r in enumerate(rs):
                z = 1.0 if p % 2 == 0 else -1.0
                d = value(rs[:p] + rs[p + 1:], depth + 1)
                s = f32(s + float(a[r][cols[depth]]) * z * d)
        memo[key] = v if len(rs) == 1 else s
        return memo[key]

    return value(tuple(rows), 0)


def model_det(a):
    n = len(a)
    return expansion(a, range(n), list(range(n)))


def model_inverse(a):
    """obrat_matr's elements row by row, or None when its determinant is 0."""
    n = len(a)
    d = model_det(a)
    if d == 0.0:
        return None
    b = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            if n == 1:
                m = 1.0
            else:
                m = expansion(a, [r for r in range(n) if r != i], [c for c in range(n) if c != j])
            z = 1.0 if (i + j) % 2 == 0 else -1.0
            b[j][i] = f32(z * m / d)
    return [x for row in b for x in row]


def model_product(a, b):
    na, ma, mb = len(a), len(b), len(b[0])
    c = []
    for i in range(na):
        for j in range(mb):
            s = 0.0
            for k in range(ma):
                s = f32(s + float(a[i][k]) * float(b[k][j]))
            c.append(s)
    return c


def random_matrix(rng, rows, cols, scale):
    return [[rng.randint(-scale, scale - 1) for _ in range(cols)] for _ in range(rows)]


def flat(m):
    return " ".join(str(x) for row in m for x in row)


class Tool:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().split()


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        if len(failures) <= 10:
            print("exact_peers.py: FAILED " + what, file=sys.stderr)


def matrices(rng, order, count):
    """count matrices of the order: small, mid-range and full 16-bit elements, one singular by a repeated row."""
    out = []
    for k in range(count):
        scale = (10, 1000, 32768)[k % 3]
        m = random_matrix(rng, order, order, scale)
        if k == 3 and order >= 2:
            m[order - 1] = list(m[0])
        out.append(m)
    return out


def run(tool, seed):
    rng = random.Random(seed)
    counts = {"det": 0, "inv": 0, "mul": 0, "expr": 0, "float det": 0, "float inv": 0}

    for n in range(1, 26):
        for a in matrices(rng, n, 4):
            status, exact, floatbits = tool.ask("det %d %s" % (n, flat(a)))
            check(exact == exact_text(Matrix(a).det()), "det order %d: %s" % (n, a))
            counts["det"] += 1
            if n <= MODEL_DET_ORDER:
                try:
                    expected = (str(OK), bits(model_det(a)))
                except Overflow:
                    expected = (str(OVERFLOW), None)
                check(status == expected[0] and (expected[1] is None or floatbits == expected[1]),
                      "det_matr order %d: %s %s" % (n, status, floatbits))
                counts["float det"] += 1

    for n in range(1, 22):
        for a in matrices(rng, n, 4):
            answer = tool.ask("inv %d %s" % (n, flat(a)))
            status, r_exact, r = answer[0], int(answer[1]), int(answer[2])
            m = Matrix(a)
            singular = m.det() == 0
            check(r_exact == (-1 if singular else 1), "inverse result order %d" % n)
            rest = answer[3:]
            if not singular and r_exact == 1:
                inverse = m.inv(method="LU")  # exact over the rationals, and fast
                check(rest[:n * n] == [exact_text(x) for x in inverse], "inverse order %d: %s" % (n, a))
                rest = rest[n * n:]
            counts["inv"] += 1
            if n <= MODEL_INV_ORDER:
                try:
                    model = model_inverse(a)
                    expected_status, expected_r = str(OK), (-1 if model is None else 1)
                except Overflow:
                    model, expected_status, expected_r = None, str(OVERFLOW), None
                check(status == expected_status, "obrat_matr status order %d" % n)
                if expected_status == str(OK):
                    check(r == expected_r, "obrat_matr result order %d" % n)
                    if model is not None:
                        check(rest == [bits(x) for x in model], "obrat_matr order %d: %s" % (n, a))
                counts["float inv"] += 1

    shapes = [(1, 2, 1), (1, 1, 1), (3, 4, 2), (5, 5, 5), (1, 60, 1), (12, 30, 7), (181, 1, 3), (2, 181, 2)]
    for k in range(48):
        na, ma, mb = shapes[k % len(shapes)] if k < len(shapes) else (rng.randint(1, 12), rng.randint(1, 40),
                                                                         rng.randint(1, 12))
        scale = (100, 32768)[k % 2]
        a, b = random_matrix(rng, na, ma, scale), random_matrix(rng, ma, mb, scale)
        answer = tool.ask("mul %d %d %d %s %s" % (na, ma, mb, flat(a), flat(b)))
        exact = [exact_text(x) for x in Matrix(a) * Matrix(b)]
        check(answer[0] == str(OK), "umn_matr status")
        check(answer[1:1 + na * mb] == exact, "product %dx%dx%d" % (na, ma, mb))
        check(answer[1 + na * mb:] == [bits(x) for x in model_product(a, b)], "umn_matr %dx%dx%d" % (na, ma, mb))
        counts["mul"] += 1

    def expression(depth):
        if depth == 0 or rng.random() < 0.3:
            return rng.choice("AB")
        left, right = expression(depth - 1), expression(depth - 1)
        op = rng.choice("+-*")
        text = left + op + right
        return "(" + text + ")" if rng.random() < 0.5 else text

    while counts["expr"] < 60:
        text = expression(4)
        if len(text) > 30:
            continue
        n = rng.randint(1, 6)
        # Mostly square operands of one order; sometimes B of another shape, which many expressions refuse.
        nb, mb = (n, n) if counts["expr"] % 5 else (n, rng.randint(1, 6))
        scale = (10, 32768)[counts["expr"] % 2]
        a, b = random_matrix(rng, n, n, scale), random_matrix(rng, nb, mb, scale)
        answer = tool.ask("expr %s %d %d %d %d %s %s" % (text, n, n, nb, mb, flat(a), flat(b)))
        status, r_exact, r, postfix = answer[0], int(answer[1]), int(answer[2]), answer[3]
        rows, cols = int(answer[4]), int(answer[5])
        # The postfix string evaluated with SymPy's matrices exactly and with the 32-bit model, which stops
        # at its first overflow (CalcPost fails there) while the exact values go on.
        stack, fits, overflow = [], True, False
        for ch in postfix:
            if ch in "AB":
                m = a if ch == "A" else b
                stack.append((Matrix(m), [[float(x) for x in row] for row in m]))
                continue
            (x, fx), (y, fy) = stack[-2], stack[-1]
            del stack[-2:]
            if (ch == "*" and x.shape[1] != y.shape[0]) or (ch != "*" and x.shape != y.shape):
                fits = False
                break
            exact_value = x * y if ch == "*" else (x + y if ch == "+" else x - y)
            fz = None
            if not overflow:
                try:
                    if ch == "*":
                        p = model_product(fx, fy)
                        fz = [p[i * y.shape[1]:(i + 1) * y.shape[1]] for i in range(x.shape[0])]
                    else:
                        sign = 1.0 if ch == "+" else -1.0
                        fz = [[f32(u + sign * v) for u, v in zip(ru, rv)] for ru, rv in zip(fx, fy)]
                except Overflow:
                    overflow = True
            stack.append((exact_value, fz))
        if fits:
            result = stack[-1][0]
            check(r_exact == 1 and (rows, cols) == result.shape, "expression %s: result %d" % (text, r_exact))
            check(answer[6:6 + rows * cols] == [exact_text(v) for v in result], "expression %s exact" % text)
        else:
            check(r_exact == -1, "expression %s: sizes do not fit, exact result %d" % (text, r_exact))
        if overflow:
            check(status == str(OVERFLOW), "CalcPost %s: overflow expected, status %s" % (text, status))
        elif not fits:
            check(status == str(OK) and r == -1, "CalcPost %s: -1 expected, status %s result %d" % (text, status, r))
        else:
            check(status == str(OK) and r == 1, "CalcPost %s: status %s result %d" % (text, status, r))
            check(answer[6 + rows * cols:] == [bits(v) for row in stack[-1][1] for v in row], "CalcPost %s" % text)
        counts["expr"] += 1
    return counts


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20270102
    counts = run(Tool(sys.argv[1]), seed)
    print("exact_peers.py: seed %d: %d determinants (orders 1-25), %d inverses (1-21), %d products, %d expressions "
          "against SymPy; %d determinants and %d inverses bit for bit against the rounding model"
          % (seed, counts["det"], counts["inv"], counts["mul"], counts["expr"], counts["float det"],
             counts["float inv"]))
    if failures:
        print("exact_peers.py: %d mismatches" % len(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

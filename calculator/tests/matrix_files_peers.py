#!/usr/bin/env python3
"""Exchanges matrix files with NumPy, SciPy and pandas: the reader must read what they write (savetxt with
its default and with delimiter=",", mmwrite of dense and sparse matrices, to_csv with its header and
index), must refuse by name what is no text matrix (.npy, .npz, .mat, mmwrite of the kinds it does not
read), and they must read back what the writer writes to the same 32-bit floats.

    matrix_files_peers.py TOOL

TOOL is matrix_files_tool. Exits with 77 (skipped) when NumPy or SciPy is missing; without pandas
(the Debian package python3-pandas) its files alone are left out."""

import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    import scipy.io
    import scipy.sparse
except ImportError as missing:
    print(f"skipped: {missing}; install the Debian packages python3-numpy and python3-scipy to run this test")
    sys.exit(77)

try:
    import pandas as pd
except ImportError:
    pd = None

tool = sys.argv[1]
failures = []
rng = np.random.default_rng(18)


def read_with_tool(path, locale="en"):
    run = subprocess.run([tool, "read", path, locale], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        return None, run.stderr.strip()
    lines = run.stdout.splitlines()
    rows, columns = map(int, lines[0].split())
    matrix = np.array([[int(v) for v in line.split()] for line in lines[1:]], dtype=np.int64).reshape(rows, columns)
    return matrix, ""


def check_read(name, path, expected, locale="en", notice=None):
    run = subprocess.run([tool, "read", path, locale], capture_output=True, text=True, timeout=60)
    got, error = read_with_tool(path, locale)
    if got is None:
        failures.append(f"{name}: refused: {error}")
    elif notice is not None and run.stderr.strip() != notice:
        failures.append(f"{name}: said {run.stderr.strip()!r} instead of {notice!r}")
    elif got.shape != expected.shape or not np.array_equal(got, expected):
        failures.append(f"{name}: read {got.shape} {got.ravel()[:8]}..., expected {expected.shape} {expected.ravel()[:8]}...")
    else:
        print(f"read {name}: {expected.shape[0]} x {expected.shape[1]} as expected")


def check_refused(name, path, reason):
    got, error = read_with_tool(path)
    if got is not None:
        failures.append(f"{name}: read as {got.shape}, expected a refusal naming {reason!r}")
    elif reason not in error:
        failures.append(f"{name}: refused with {error!r}, which does not name {reason!r}")
    else:
        print(f"refused {name}: {error}")


def elements(rows, columns):
    # Quarters within the element range, so that halves occur and every value is exact in text.
    return rng.integers(-131072, 131069, size=(rows, columns), endpoint=True) / 4.0


def sparse(rows, columns, density):
    values = elements(rows, columns)
    values[rng.random((rows, columns)) > density] = 0
    return values


def expected_elements(values):
    return np.rint(values).astype(np.int64)  # halves to the even neighbour


with tempfile.TemporaryDirectory() as scratch:
    def path(name):
        return os.path.join(scratch, name)

    # --- What NumPy and SciPy write --------------------------------------------------------------
    a = elements(7, 5)
    np.savetxt(path("default.txt"), a)
    check_read("savetxt default", path("default.txt"), expected_elements(a))
    np.savetxt(path("comma.csv"), a, delimiter=",")
    check_read('savetxt delimiter=","', path("comma.csv"), expected_elements(a))
    np.savetxt(path("header.txt"), a, header="made by NumPy\nsecond line", footer="the end")
    check_read("savetxt with header and footer", path("header.txt"), expected_elements(a))
    largest = elements(181, 181)
    np.savetxt(path("largest.txt"), largest)
    check_read("savetxt 181 x 181", path("largest.txt"), expected_elements(largest))
    np.savetxt(path("integers.csv"), rng.integers(-32768, 32767, size=(3, 4), endpoint=True), fmt="%d", delimiter=",")
    check_read("savetxt integers", path("integers.csv"), np.loadtxt(path("integers.csv"), delimiter=",").astype(np.int64))

    scipy.io.mmwrite(path("dense.mtx"), a)
    check_read("mmwrite dense", path("dense.mtx"), expected_elements(a))
    s = elements(6, 6)
    s = s + s.T
    s = np.clip(s, -32768, 32767)
    scipy.io.mmwrite(path("dense_symmetric.mtx"), s)
    check_read("mmwrite dense symmetric", path("dense_symmetric.mtx"), expected_elements(s))
    integers = rng.integers(-32768, 32767, size=(4, 3), endpoint=True)
    scipy.io.mmwrite(path("dense_integer.mtx"), integers)
    check_read("mmwrite dense integer", path("dense_integer.mtx"), integers)

    m = sparse(9, 4, 0.3)
    scipy.io.mmwrite(path("sparse.mtx"), scipy.sparse.coo_matrix(m))
    check_read("mmwrite sparse", path("sparse.mtx"), expected_elements(m))
    t = np.tril(sparse(8, 8, 0.4))
    t = np.clip(t + np.tril(t, -1).T, -32768, 32767)
    scipy.io.mmwrite(path("sparse_symmetric.mtx"), scipy.sparse.csr_matrix(t))
    check_read("mmwrite sparse symmetric", path("sparse_symmetric.mtx"), expected_elements(t))
    k = np.tril(sparse(5, 5, 0.6), -1)
    k = np.clip(k, -32767, 32767)
    k = k - k.T
    scipy.io.mmwrite(path("sparse_skew.mtx"), scipy.sparse.coo_matrix(k))
    check_read("mmwrite sparse skew-symmetric", path("sparse_skew.mtx"), expected_elements(k))
    for name in ("dense_symmetric.mtx", "sparse_symmetric.mtx", "sparse_skew.mtx"):
        with open(path(name)) as f:
            print(f"  {name}: {f.readline().strip()}")

    # What is no text matrix of whole numbers is refused by what it is.
    np.save(path("matrix.npy"), a)
    check_refused("numpy.save", path("matrix.npy"), "NumPy .npy")
    np.savez(path("matrices.npz"), a=a)
    check_refused("numpy.savez", path("matrices.npz"), "NumPy .npz")
    scipy.io.savemat(path("matrix.mat"), {"a": a})
    check_refused("scipy.io.savemat", path("matrix.mat"), "MATLAB .mat")
    scipy.io.mmwrite(path("pattern.mtx"), scipy.sparse.coo_matrix(m != 0), field="pattern")
    check_refused("mmwrite pattern", path("pattern.mtx"), "«pattern»")
    scipy.io.mmwrite(path("complex.mtx"), a + 1j)
    check_refused("mmwrite complex", path("complex.mtx"), "«complex»")
    h = np.array([[1, 2 + 1j], [2 - 1j, 3]])
    scipy.io.mmwrite(path("hermitian.mtx"), h, symmetry="hermitian")
    check_refused("mmwrite hermitian", path("hermitian.mtx"), "«complex»")

    # --- What pandas writes: a header row and the index as row names ------------------------------
    if pd is None:
        print("pandas is missing (Debian: python3-pandas): its files are not checked")
    else:
        header_and_names = "Первая строка — заголовок, первый столбец — имена строк: пропущены."
        frame = pd.DataFrame(a)
        frame.to_csv(path("pandas.csv"))
        check_read("pandas to_csv", path("pandas.csv"), expected_elements(a), notice=header_and_names)
        named = pd.DataFrame(a, columns=[f"x{k}" for k in range(a.shape[1])], index=[f"r{k}" for k in range(a.shape[0])])
        named.to_csv(path("pandas_named.csv"))
        check_read("pandas to_csv, named", path("pandas_named.csv"), expected_elements(a), notice=header_and_names)
        frame.to_csv(path("pandas_ru.csv"), sep=";", decimal=",")
        check_read('pandas to_csv(sep=";", decimal=",")', path("pandas_ru.csv"), expected_elements(a), "ru",
                   notice=header_and_names)
        frame.to_csv(path("pandas_no_header.csv"), header=False)
        with_index = np.hstack([np.arange(a.shape[0]).reshape(-1, 1), expected_elements(a)])
        check_read("pandas to_csv(header=False), the index read as data", path("pandas_no_header.csv"), with_index,
                   notice="")
        named.to_csv(path("pandas_no_index.csv"), index=False)
        check_read("pandas to_csv(index=False), named columns", path("pandas_no_index.csv"), expected_elements(a),
                   notice="Первая строка — заголовок: пропущена.")

    # --- What NumPy and SciPy read back ----------------------------------------------------------
    result = (rng.standard_normal((6, 4)) * 10.0 ** rng.integers(-40, 38, size=(6, 4))).astype(np.float32)
    result.ravel()[:6] = np.array([0.1, 1 / 3, -0.0, 3.4028235e38, 1e-45, 16777216], dtype=np.float32)
    result.ravel()[6:9] = np.array([np.inf, -np.inf, np.nan], dtype=np.float32)
    result.astype("<f4").tofile(path("result.f32"))

    def loadtxt_semicolon(p):
        return np.loadtxt(p, delimiter=";", encoding="utf-8", converters=lambda text: float(text.replace(",", ".")))

    readers = {
        "csv": lambda p: np.loadtxt(p, delimiter=","),
        "spreadsheet_csv": loadtxt_semicolon,
        "tab_separated": lambda p: np.loadtxt(p, delimiter="\t"),
        "matrix_market": lambda p: np.asarray(scipy.io.mmread(p)),
    }
    for fmt, reader in readers.items():
        for locale in ("en", "ru") if fmt == "spreadsheet_csv" else ("en",):
            out = path(f"result_{fmt}_{locale}")
            run = subprocess.run([tool, "write", fmt, "6", "4", path("result.f32"), out, locale],
                                 capture_output=True, text=True, timeout=60)
            if run.returncode != 0:
                failures.append(f"write {fmt}: {run.stderr.strip()}")
                continue
            back = reader(out).astype(np.float32)
            # A negative zero is written as 0, as the grid shows it.
            expected = np.where(result == 0, np.float32(0), result)
            same = back.shape == expected.shape and np.array_equal(back, expected,
                                                                   equal_nan=True) and \
                np.array_equal(np.signbit(back), np.signbit(expected))
            if not same:
                failures.append(f"{fmt} ({locale}) read back as\n{back}\ninstead of\n{expected}")
            else:
                print(f"wrote {fmt} ({locale}): NumPy/SciPy read back the same 32-bit floats")

if failures:
    print("FAILED:\n" + "\n".join(failures))
    sys.exit(1)
print("all exchanged files agree")

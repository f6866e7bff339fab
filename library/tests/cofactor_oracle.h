#pragma once

// The cofactor expansion step by step, as slow as it is written: every level
// allocates its own minor, calls Mij, zn and itself through the MatrClass for
// each row and rounds its running sum after every term. Tests and benchmarks
// compare the library's det_matr and obrat_matr with it bit for bit.

#include <cstdint>

#include "quorril/quorril.h"

namespace quorril::oracle {

[[nodiscard]] Status det_matr(MatrClass& self, FlatMatrix& a, std::int16_t n, float& result);
[[nodiscard]] Status obrat_matr(MatrClass& self, FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result);

}  // namespace quorril::oracle

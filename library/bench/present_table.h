#pragma once

// The cofactor table as the library filled it before (present_table.cpp), for the
// benchmark to compare with: the same bits, one thread. n >= 2, up to the table limit.

#include <vector>

namespace present {

float determinant(const float* a, int n);
// minor[i*n + j]: the determinant of a without row i and column j.
std::vector<float> minors(const float* a, int n);

}  // namespace present

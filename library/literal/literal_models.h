#pragma once

// Slow, literal models of the library's methods, written straight from their step-by-step
// description and sharing none of the library's code, for the library tests, the library
// benchmark and the fuzz targets to compare against: the same statuses, outputs and writes,
// element by element, in the same order. The determinant is the plain recursive cofactor
// expansion, so it is only affordable for small orders.

#include <cstdint>
#include <string>

#include "quorril/quorril.h"

namespace literal {

using quorril::FlatMatrix;
using quorril::Status;

Status sum_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m);
Status razn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m);
Status umn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma, std::int16_t mb);
Status zn(std::int16_t x, std::int16_t y, std::int16_t& result);
Status Mij(std::int16_t i, std::int16_t j, FlatMatrix& m1, FlatMatrix& m2, std::int16_t n);
Status det_matr(FlatMatrix& a, std::int16_t n, float& result);
Status obrat_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result);
Status CalcPost(const std::u16string& s, FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma,
                std::int16_t nb, std::int16_t mb, std::int16_t& nc, std::int16_t& mc, std::int16_t& result);

// The postfix form of the upper-cased expression `text` (no enclosing parentheses added), by
// recursive descent over   sum := product (("+" | "-") product)*,   product := atom ("*" atom)*,
// atom := "A" | "B" | "(" sum ")".  False when the text is not a complete expression.
bool postfix_by_grammar(const std::u16string& text, std::u16string& postfix);

// The shunting-yard scan of the rewritten text "(" + upper case + ")": the result code
// (1 or -1) and the tokens it writes, also those written before a syntax error.
std::int16_t postfix_by_scan(const std::u16string& rewritten, std::u16string& res);

// The cost, in calls, of the literal determinant of order n (1 + n times that of n - 1).
double expansion_calls(int n);

}  // namespace literal

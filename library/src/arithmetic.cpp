// sum_matr, razn_matr, umn_matr.
#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
Status MatrClass::sum_matr(FlatMatrix&, FlatMatrix&, FlatMatrix&, std::int16_t, std::int16_t) { return Status::ok; }
Status MatrClass::razn_matr(FlatMatrix&, FlatMatrix&, FlatMatrix&, std::int16_t, std::int16_t) { return Status::ok; }
Status MatrClass::umn_matr(FlatMatrix&, FlatMatrix&, FlatMatrix&, std::int16_t, std::int16_t, std::int16_t) {
  return Status::ok;
}
}  // namespace quorril

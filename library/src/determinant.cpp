// det_matr and obrat_matr.
#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
Status MatrClass::det_matr(FlatMatrix&, std::int16_t, float& result) { result = 0; return Status::ok; }
Status MatrClass::obrat_matr(FlatMatrix&, FlatMatrix&, std::int16_t, std::int16_t& result) {
  result = -1;
  return Status::ok;
}
}  // namespace quorril

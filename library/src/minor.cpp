// zn and Mij.
#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
Status MatrClass::zn(std::int16_t, std::int16_t, std::int16_t& result) { result = 1; return Status::ok; }
Status MatrClass::Mij(std::int16_t, std::int16_t, FlatMatrix&, FlatMatrix&, std::int16_t) { return Status::ok; }
}  // namespace quorril

// CalcPost: postfix evaluation over A and B.
#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
Status MatrClass::CalcPost(std::u16string&, FlatMatrix&, FlatMatrix&, FlatMatrix&, std::int16_t&, std::int16_t&,
                           std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t& result) {
  result = -1;
  return Status::ok;
}
}  // namespace quorril

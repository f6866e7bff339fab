// StrToPost: expression text to postfix string.
#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
Status MatrClass::StrToPost(std::u16string&, std::u16string&, std::int16_t& result) { result = 0; return Status::ok; }
}  // namespace quorril

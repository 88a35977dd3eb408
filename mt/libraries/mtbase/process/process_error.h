// The thread layer's exceptions: CMTSimpleException (logged when built)
// with module name "mtprocess".
#pragma once

#include <cstdint>
#include <string_view>

namespace MTBase {

[[noreturn]] void MTThrowProcessError(int32_t code, std::string_view text, int line);

}  // namespace MTBase

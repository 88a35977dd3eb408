/*
 * Throws the exception on behalf of the thread code, passing the text's length because a
 * string_view need not be zero-terminated.
 */
#include "mt/libraries/mtbase/process/process_error.h"

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

void MTThrowProcessError(int32_t code, std::string_view text, int line) {
    throw CMTSimpleException(code, CUniStr(text.data(), static_cast<int32_t>(text.size())),
                             "mtprocess", line);
}

}  // namespace MTBase

// The stream layer's exceptions, thrown with module name "xfile".
//
// Texts are 8-bit; each byte becomes one UTF-16 unit of the message. The
// "WithName" forms append the stream's name after the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase {

// CMTXFileException (logged when built).
[[noreturn]] void MTThrowXFileError(int32_t code, std::string_view text, int line);
[[noreturn]] void MTThrowXFileErrorWithName(int32_t code, std::string_view text, const CStr& name,
                                            int line);
// CMTUnloggedException.
[[noreturn]] void MTThrowUnloggedXFileErrorWithName(int32_t code, std::string_view text,
                                                    const CStr& name, int line);
// CMTMemoryException 10008 "Out of memory!".
[[noreturn]] void MTThrowXFileOutOfMemory(int line);

// The system's message text for an errno value.
std::string MTSystemMessage(int error);

}  // namespace MTBase

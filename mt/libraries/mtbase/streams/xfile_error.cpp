/*
 * Builds the stream layer's exceptions from 8-bit texts. The throwing functions widen the text,
 * adding the stream name first in the WithName forms, and attach the module name and the caller's
 * line.
 */
#include "mt/libraries/mtbase/streams/xfile_error.h"

#include <cstring>
#include <string>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {
namespace {

constexpr const char* kModule = "xfile";

CUniStr Widen(std::string_view text) {
    std::u16string wide(text.size(), u'\0');
    // The cast to unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes unit
    // 0x00E9, not 0xFFE9.
    for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
    return CUniStr(wide.data(), static_cast<int32_t>(wide.size()), true);
}

std::string WithName(std::string_view text, const CStr& name) {
    std::string message(text);
    message.append(name.GetText(), static_cast<size_t>(name.GetLength()));
    return message;
}

}  // namespace

void MTThrowXFileError(int32_t code, std::string_view text, int line) {
    throw CMTXFileException(code, Widen(text), kModule, line);
}

void MTThrowXFileErrorWithName(int32_t code, std::string_view text, const CStr& name, int line) {
    MTThrowXFileError(code, WithName(text, name), line);
}

void MTThrowUnloggedXFileErrorWithName(int32_t code, std::string_view text, const CStr& name,
                                       int line) {
    throw CMTUnloggedException(code, Widen(WithName(text, name)), kModule, line);
}

void MTThrowXFileOutOfMemory(int line) {
    throw CMTMemoryException(10008, Widen("Out of memory!"), kModule, line);
}

std::string MTSystemMessage(int error) {
    // The returned std::string copies the message before this local buffer goes out of scope.
    char buffer[256];
    // GNU strerror_r returns the message, which may or may not be `buffer`.
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace MTBase

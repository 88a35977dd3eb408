// UTF-8 and UTF-16 for the program's outside text: files, standard input,
// command lines, log and debug output.
//
// Both directions are strict and lose nothing that is well formed: what
// cannot be converted becomes U+FFFD and the conversion goes on at the next
// unit or byte, so a damaged byte never swallows the text after it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16. Each maximal part of an ill-formed sequence (a stray
// continuation byte, a lead byte without its continuations, an over-long
// form, an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace platform

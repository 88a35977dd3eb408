/*
 * Widens 8-bit text to UTF-16, narrows it back, and joins and compares wide strings. The wide
 * constructors find the length first and then append the whole run, while the narrowing
 * constructor of CStrDyn fills its buffer directly.
 */
#include "mt/libraries/objectstate/wstr_dyn.h"

#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
void CWStrDyn::AppendBytes(const char* bytes, uint32_t n) {
    std::u16string wide(n, u'\0');
    // The cast to uint8_t keeps bytes from 0x80 up from turning negative: 0xE9 is looked up as
    // 233.
    for (uint32_t i = 0; i < n; ++i) wide[i] = MTAnsiToUnicode(static_cast<uint8_t>(bytes[i]));
    AppendUnits(wide.data(), n);
}

CWStrDyn::CWStrDyn(const char* text) {
    if (text == nullptr) return;
    uint32_t n = 0;
    while (text[n] != 0) ++n;
    AppendBytes(text, n);
}

CWStrDyn::CWStrDyn(const char16_t* text) {
    if (text == nullptr) return;
    uint32_t n = 0;
    while (text[n] != 0) ++n;
    AppendUnits(text, n);
}

CWStrDyn::CWStrDyn(const CStrDyn& s) {
    AppendBytes(s.GetText(), s.GetLength());
}

bool CWStrDyn::Equals(const CWStrDyn& other) const {
    return WStrDynCompare(GetText(), other.GetText()) == 0;
}

bool CWStrDyn::EqualsText(const char16_t* text) const {
    return WStrDynCompare(GetText(), text != nullptr ? text : u"") == 0;
}

CWStrDyn WStrDynConcat(const CWStrDyn& a, const CWStrDyn& b) {
    CWStrDyn result(a);
    result.Append(b);
    return result;
}

int WStrDynCompare(const char16_t* a, const char16_t* b) {
    for (;; ++a, ++b) {
        // Testing for a difference first also settles unequal lengths: "ab" against "abc" compares
        // 0 with 'c' and gives -1.
        if (*a != *b) return *a < *b ? -1 : 1;
        if (*a == 0) return 0;
    }
}

CStrDyn::CStrDyn(const CWStrDyn& w) {
    uint32_t n = w.GetLength();
    if (n == 0) return;
    char* text = PrepareBuffer(n);
    for (uint32_t i = 0; i < n; ++i) text[i] = WStrDynNarrowUnit(w.GetText()[i]);
    // The stored length includes the terminating NUL, so three units give 4.
    body_->length = static_cast<int32_t>(n) + 1;
}

}  // namespace MTBase

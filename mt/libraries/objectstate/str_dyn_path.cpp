// File-name operations of counted strings. "/" separates path parts and "\"
// is taken as a separator too, because names read from data use it.
#include <unistd.h>

#include <cstdlib>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The position just after the last separator; 0 when there is none.
uint32_t NameStart(const CStrDyn& path) {
    const char* text = path.GetText();
    for (uint32_t i = path.GetLength(); i > 0; --i) {
        if (IsSeparator(text[i - 1])) return i;
    }
    return 0;
}

// The position of the extension's dot in the file-name part, or the length.
uint32_t ExtensionDot(const CStrDyn& path) {
    const char* text = path.GetText();
    uint32_t start = NameStart(path);
    for (uint32_t i = path.GetLength(); i > start; --i) {
        if (text[i - 1] == '.') return i - 1;
    }
    return path.GetLength();
}

}  // namespace

void CStrDyn::EnsureTrailingBackslash() {
    uint32_t length = GetLength();
    if (length > 0 && !IsSeparator(GetText()[length - 1])) AppendChar('/');
}

CStrDyn CStrDyn::GetFileNamePart() const {
    uint32_t start = NameStart(*this);
    return Mid(start, GetLength() - start);
}

CStrDyn CStrDyn::GetDirPart() const {
    uint32_t start = NameStart(*this);
    return start == 0 ? CStrDyn() : Mid(0, start - 1);
}

CStrDyn CStrDyn::GetExtension() const {
    uint32_t dot = ExtensionDot(*this);
    return dot == GetLength() ? CStrDyn() : Mid(dot + 1, GetLength() - dot - 1);
}

CStrDyn CStrDyn::WithExtension(const CStrDyn& ext) const {
    CStrDyn result = Mid(0, ExtensionDot(*this));
    result.AppendChar('.');
    result.Append(ext);
    return result;
}

CStrDyn CStrDyn::MakeFullPath() const {
    if (GetLength() > 0 && IsSeparator(GetText()[0])) return *this;
    // The working folder may be longer than any fixed buffer: getcwd sizes
    // its own.
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr) return *this;
    CStrDyn full(folder);
    std::free(folder);
    full.EnsureTrailingBackslash();
    full.Append(*this);
    return full;
}

}  // namespace MTBase

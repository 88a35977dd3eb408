// CWStrDyn: the reference-counted UTF-16 string through which wide text
// enters the object-state classes (see heap_str_dyn.h for the body).
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/heap_str_dyn.h"

namespace MTBase {

class CStrDyn;

// The narrowing of one code unit to 8-bit (Windows-1252) text: the code
// page's byte for the unit, or "." when the page lacks it.
inline char WStrDynNarrowUnit(char16_t unit) {
    uint8_t byte = 0;
    return MTUnicodeToAnsi(unit, &byte) ? static_cast<char>(byte) : '.';
}

class CWStrDyn : public CHeapStrDyn<char16_t> {
  public:
    CWStrDyn() = default;
    // ConstructFromText: each Windows-1252 byte widened to its code unit;
    // null gives empty.
    explicit CWStrDyn(const char* text);
    // ConstructFromWide: a NUL-terminated UTF-16 text; null gives empty.
    explicit CWStrDyn(const char16_t* text);
    // ConstructFromStrDyn: each Windows-1252 byte widened to its code unit.
    explicit CWStrDyn(const CStrDyn& s);

    void Append(const CWStrDyn& other) { AppendUnits(other.GetText(), other.GetLength()); }
    void AppendChar(char16_t unit) { AppendUnits(&unit, 1); }

    // True when both are empty or WStrDynCompare of the texts is 0.
    bool Equals(const CWStrDyn& other) const;
    // The same against a NUL-terminated text; null counts as empty.
    bool EqualsText(const char16_t* text) const;

  private:
    // Appends n Windows-1252 bytes, each widened to its code unit.
    void AppendBytes(const char* bytes, uint32_t n);
};

CWStrDyn WStrDynConcat(const CWStrDyn& a, const CWStrDyn& b);

// -1, 0 or 1 by the first differing code unit (unsigned), stopping at the
// first NUL of either text.
int WStrDynCompare(const char16_t* a, const char16_t* b);

}  // namespace MTBase

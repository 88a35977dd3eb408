// Symbols: generic values that name an entry of the process-wide symbol
// table (symbol_table.h).
//
// Two symbols are equal when they name the same entry, and order by entry
// index, that is by first interning, not alphabetically.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CSymbolRep : public TGenericBody<CSymbolRep> {
  public:
    explicit CSymbolRep(uint32_t index) : TGenericBody(kGenericSymbol), m_index(index) {}

    CGenericBodyBase* Clone() const override;
    // Payload: the name's units (generic_binary.h); reading interns them.
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    bool IsEqualTo(const CSymbolRep& other) const { return m_index == other.m_index; }
    bool IsLessThan(const CSymbolRep& other) const { return m_index < other.m_index; }
    bool IsLessOrEqualTo(const CSymbolRep& other) const { return m_index <= other.m_index; }
    bool IsSameSymbol(const CSymbolRep& other) const { return IsEqualTo(other); }
    bool IsSymbolLess(const CSymbolRep& other) const { return IsLessThan(other); }

    uint32_t GetIndex() const { return m_index; }
    // The entry's name; empty when the table has no such entry.
    CUniStr GetName() const;

  private:
    uint32_t m_index;
};

class CSymbol : public CGeneric {
  public:
    CSymbol() = default;
    // Takes a reference on `rep` (may be null).
    explicit CSymbol(CSymbolRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a symbol is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CSymbolRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CSymbolRep>); }

    // Intern the name (10001 for a unit of code 32 or below) and make a
    // symbol; the handle stays null when the body cannot be allocated.
    static CSymbol ConstructFromWide(const char16_t* name);
    static CSymbol ConstructFromUniStr(const CUniStr& name);
    // A symbol for an entry index already known.
    static CSymbol ConstructFromEntry(uint32_t index);

    // The body, null for the null symbol.
    const CSymbolRep* GetSymbolRep() const { return dynamic_cast<const CSymbolRep*>(GetRep()); }
    // The name; empty for the null symbol.
    CUniStr GetName() const;
};

// The key order of maps keyed by symbols: true when both hold a body and
// a's entry index is below b's.
struct CSymbolLess {
    static bool Compare(const CSymbol& a, const CSymbol& b);
    bool operator()(const CSymbol& a, const CSymbol& b) const { return Compare(a, b); }
};

// The symbols True and False, interned first and kept for the life of the
// process.
const CSymbol& MTSymbolTrue();
const CSymbol& MTSymbolFalse();

}  // namespace MTBase

/*
 * Implements symbols as bodies that hold only an index into the process-wide symbol table.
 * Construction from a name and binary reading intern the name to get that index, and printing or
 * writing looks the name up again. Streams carry the name rather than the index, because an index
 * depends on the order of interning in the running process.
 */
#include "mt/libraries/mtbase/generic/symbol.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/generic/symbol_table.h"

namespace MTBase {

CGenericBodyBase* CSymbolRep::Clone() const {
    return new (std::nothrow) CSymbolRep(m_index);
}

void CSymbolRep::ReadBinary(CXFile& stream) {
    // Reads the name only; the kind number that WriteBinary puts first must already have been
    // consumed.
    m_index = CGenericSymbolTable::Instance().Intern(MTGenericReadUnits(stream));
}

void CSymbolRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericSymbol);
    MTGenericWriteUnits(stream, GetName());
}

CUniStr CSymbolRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CSymbolRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

CUniStr CSymbolRep::GetName() const {
    return CGenericSymbolTable::Instance().GetName(m_index);
}

CSymbol CSymbol::ConstructFromWide(const char16_t* name) {
    return ConstructFromEntry(CGenericSymbolTable::Instance().Intern(name));
}

CSymbol CSymbol::ConstructFromUniStr(const CUniStr& name) {
    return ConstructFromEntry(CGenericSymbolTable::Instance().Intern(name));
}

CSymbol CSymbol::ConstructFromEntry(uint32_t index) {
    return CSymbol(new (std::nothrow) CSymbolRep(index));
}

CUniStr CSymbol::GetName() const {
    const CSymbolRep* rep = GetSymbolRep();
    return rep != nullptr ? rep->GetName() : CUniStr();
}

bool CSymbolLess::Compare(const CSymbol& a, const CSymbol& b) {
    const CSymbolRep* left = a.GetSymbolRep();
    const CSymbolRep* right = b.GetSymbolRep();
    return left != nullptr && right != nullptr && left->IsSymbolLess(*right);
}

// Built on the first call; later calls return the same handle, so its body is shared.
const CSymbol& MTSymbolTrue() {
    static const CSymbol symbol = CSymbol::ConstructFromWide(u"True");
    return symbol;
}

const CSymbol& MTSymbolFalse() {
    static const CSymbol symbol = CSymbol::ConstructFromWide(u"False");
    return symbol;
}

}  // namespace MTBase

/*
 * Looks up rows and cells by chaining the null-tolerant views of generic values.
 */
#include "mt/libraries/mtbase/generic/generic_table.h"

#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/symbol.h"

namespace MTBase {

CGenericRowInTable::CGenericRowInTable(const CGeneric& value)
    : CAssociationBundle(value.AsBundle()) {}

double CGenericRowInTable::GetNumber(const CUniStr& column) const {
    return LookupName(column).AsNumber().GetValue();
}

CGenericTable::CGenericTable(const CGeneric& value) : CGenericSet(value.AsSet()) {}

void CGenericTable::AddColumn(const CUniStr& name) {
    m_columns.push_back(name);
}

void CGenericTable::LoadText(const CUniStr& text) {
    // Parsing finishes before the rows are touched, so a throw here changes nothing.
    const CGenericSet rows = MTGenericParse(text).AsSet();
    if (!rows.IsNull()) CGenericSet::operator=(rows);
}

CGenericRowInTable CGenericTable::FindRow(const CUniStr& column, const CUniStr& value) const {
    // Interned once, ahead of the loop, so a bad column name throws even when the table has no
    // rows.
    const CSymbol name = CSymbol::ConstructFromUniStr(column);
    for (auto it = Begin(); it != End(); ++it) {
        // A view of the wrong kind is null and its text empty, so the chain needs no checks
        // between its steps.
        if (it->AsBundle().Lookup(name).AsString().GetText().Equals(value)) {
            return CGenericRowInTable(*it);
        }
    }
    return CGenericRowInTable();
}

}  // namespace MTBase

// The generic table text: rows loaded with LoadText, then every string
// member of every row found again with FindRow.
//
// Input: text as FuzzUnits reads it.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_table.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/mt_exception.h"

using namespace MTBase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string units = fuzz::FuzzUnits(data, size);
    CGenericTable table;
    try {
        table.LoadText(CUniStr(units.data(), static_cast<int32_t>(units.size()), true));
    } catch (const CMTException&) {
        return 0;
    }
    for (auto it = table.Begin(); it != table.End(); ++it) {
        const CGenericRowInTable row(*it);
        if (row.IsNull()) continue;
        for (auto member = row.Begin(); member != row.End(); ++member) {
            const CUniStr column = member.GetName().GetName();
            (void)row.GetNumber(column);
            const CGenericString text = member.GetValue().AsString();
            // Rows that are not bundles or lack the member hold the empty
            // text too, so only other texts must find a row holding them.
            if (text.IsNull() || text.GetText().GetLength() == 0) continue;
            const CGenericRowInTable found = table.FindRow(column, text.GetText());
            fuzz::FuzzCheck(!found.IsNull(), "a row is not found by its own member");
            fuzz::FuzzCheck(found.LookupName(column).AsString().GetText().Equals(text.GetText()),
                            "FindRow found a row with another value");
        }
    }
    return 0;
}

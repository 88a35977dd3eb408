// Fuzz target: an inflection module (".MOD"). The bytes are read as a
// module; whatever the header claims, the table must hold only whole rows,
// a row count within them, and texts within their fields. Each row's
// pattern is then matched against every row's text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mt/engine/morphology/inflection/inflection_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace MTBase;
    size_t offset = 0;
    const MorphByteReader read = [&](void* buffer, uint32_t n) {
        if (n > size - offset) return false;
        std::memcpy(buffer, data + offset, n);
        offset += n;
        return true;
    };
    CInflectionTable table(1000);
    ReadInflectionModule(read, table);
    const auto& rows = table.GetRows();
    if (table.rowCount < 0 || static_cast<size_t>(table.rowCount) > rows.size()) std::abort();
    for (const CInflectionTableRow& row : rows) {
        if (row.text.GetLength() > kInflectionChoiceTextMax ||
            row.pattern.GetLength() > kInflectionPatternMax) {
            std::abort();
        }
        table.FindRowText(row.key, row.number);
    }
    for (const CInflectionTableRow& row : rows) {
        CArrayDyn<CStrFlag> list;
        const size_t listed = static_cast<size_t>(
            table.ListChoices(row.text, row.key, CDictAttrSet::ConstructFromBits(0x1000), list));
        if (listed > static_cast<size_t>(table.rowCount)) std::abort();
    }
    return 0;
}

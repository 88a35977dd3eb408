#include "mt/engine/morphology/inflection/inflection_module.h"

#include <vector>

namespace MTBase {
namespace {

int16_t ReadInt16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

CStrDyn CountedText(const uint8_t* field, uint32_t max) {
    const uint32_t length = field[0] < max ? field[0] : max;
    return CStrDyn(reinterpret_cast<const char*>(field + 1), length);
}

}  // namespace

ModuleReadResult ReadInflectionModule(const MorphByteReader& read, CInflectionTable& table) {
    uint8_t header[kInflectionModuleHeaderSize];
    if (!read(header, sizeof header)) return ModuleReadResult::kHeader;
    table.FreeRows();
    table.rowCount = ReadInt16(header);
    table.rowBytes = ReadInt16(header + 2);
    const uint32_t rows =
        table.rowBytes > 0 ? static_cast<uint32_t>(table.rowBytes) / kInflectionModuleRowSize : 0;
    std::vector<uint8_t> area(rows * kInflectionModuleRowSize);
    if (!area.empty() && !read(area.data(), static_cast<uint32_t>(area.size()))) {
        table.rowCount = 0;
        return ModuleReadResult::kRows;
    }
    auto& out = table.RefRows();
    out.reserve(rows);
    for (uint32_t i = 0; i < rows; ++i) {
        const uint8_t* row = &area[i * kInflectionModuleRowSize];
        CInflectionTableRow r;
        r.key = row[0];
        r.number = static_cast<uint16_t>(row[2] | (row[3] << 8));
        r.text = CountedText(row + 4, kInflectionChoiceTextMax);
        r.pattern = CountedText(row + 26, kInflectionPatternMax);
        out.push_back(r);
    }
    if (table.rowCount < 0) table.rowCount = 0;
    if (static_cast<uint32_t>(table.rowCount) > rows) table.rowCount = static_cast<int16_t>(rows);
    return ModuleReadResult::kOk;
}

}  // namespace MTBase

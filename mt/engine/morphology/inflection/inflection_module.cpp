/*
 * Converts inflection-choice rows between three shapes: source text, module bytes and the
 * in-memory table. Building goes from ParseInflectionModuleSource through a row vector to
 * WriteInflectionModule; loading goes through ReadInflectionModule straight into a table. Both
 * building steps apply the same field and size limits, so rows that parse without error also fit a
 * module. Reading is more lenient: it cuts or drops what does not fit instead of refusing it.
 */
#include "mt/engine/morphology/inflection/inflection_module.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace MTBase {
namespace {

// The two counted fields fill the row exactly: 4 + 1 + 21 = 26, and 26 + 1 + 29 = 56. A change to
// a text limit must move the offsets and the row size with it.
constexpr uint32_t kTextOffset = 4;
constexpr uint32_t kPatternOffset = 26;
// The area size is stored as a signed 16-bit number, which leaves room for 32767 / 56 = 585 rows.
constexpr uint32_t kLargestArea = 0x7FFF;

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Overwrites bytes inside a row that already has its full size, so the row length stays the same.
// The caller must have checked the text against its field, or it would run into the next one.
void PutCounted(std::string& row, uint32_t offset, const CStrDyn& text) {
    row[offset] = static_cast<char>(text.GetLength());
    row.replace(offset + 1, text.GetLength(), text.GetText(), text.GetLength());
}

// Dropping "\r" as well lets sources with CRLF line ends parse.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool ParseNumber(std::string_view s, uint32_t largest, uint32_t& value) {
    // The whole field must be digits: "12x", "-1" and an empty field are refused, as is a number
    // too large for 32 bits.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && value <= largest;
}

// One source line's row; the reason it is refused otherwise.
const char* ParseRow(std::string_view line, CInflectionTableRow& row) {
    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        // Only the first three bars separate fields; a later one stays part of the pattern.
        const size_t bar = i < 3 ? line.find('|') : std::string_view::npos;
        if (i < 3 && bar == std::string_view::npos) return "a row has four fields split by \"|\"";
        fields[i] = Trim(line.substr(0, bar));
        line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
    }
    uint32_t key = 0;
    uint32_t number = 0;
    if (!ParseNumber(fields[0], 0xFF, key)) return "the key is not a number 0-255";
    if (!ParseNumber(fields[1], 0xFFFF, number)) return "the choice number is not a number 0-65535";
    if (fields[2].size() > kInflectionChoiceTextMax) return "the text is longer than 21 characters";
    if (fields[3].size() > kInflectionPatternMax) return "the pattern is longer than 29 characters";
    // The row is filled only after each field has passed its check.
    row.key = static_cast<uint8_t>(key);
    row.number = static_cast<uint16_t>(number);
    row.text = CStrDyn(fields[2].data(), static_cast<uint32_t>(fields[2].size()));
    row.pattern = CStrDyn(fields[3].data(), static_cast<uint32_t>(fields[3].size()));
    return nullptr;
}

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
    // A failed header read returns before the table is touched, so its old rows remain.
    if (!read(header, sizeof header)) return ModuleReadResult::kHeader;
    table.FreeRows();
    table.rowCount = ReadInt16(header);
    table.rowBytes = ReadInt16(header + 2);
    // With N = 130 this gives 2 rows, and the last 18 bytes are not asked for.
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
        r.text = CountedText(row + kTextOffset, kInflectionChoiceTextMax);
        r.pattern = CountedText(row + kPatternOffset, kInflectionPatternMax);
        out.push_back(r);
    }
    // The negative count is raised to 0 first, because the cast in the next test would turn it
    // into a huge number. A count below the number of stored rows is kept.
    if (table.rowCount < 0) table.rowCount = 0;
    if (static_cast<uint32_t>(table.rowCount) > rows) table.rowCount = static_cast<int16_t>(rows);
    return ModuleReadResult::kOk;
}

bool WriteInflectionModule(const std::vector<CInflectionTableRow>& rows, std::string& bytes) {
    // Each refusal comes before bytes is cleared, so the caller's old content survives a false
    // result.
    if (rows.size() * kInflectionModuleRowSize > kLargestArea) return false;
    std::string area;
    for (const CInflectionTableRow& r : rows) {
        if (r.text.GetLength() > kInflectionChoiceTextMax ||
            r.pattern.GetLength() > kInflectionPatternMax) {
            return false;
        }
        // Starting from zeros gives the unused byte and the unused ends of the text fields a fixed
        // value.
        std::string row(kInflectionModuleRowSize, '\0');
        row[0] = static_cast<char>(r.key);
        row[2] = static_cast<char>(r.number & 0xFF);
        row[3] = static_cast<char>(r.number >> 8);
        PutCounted(row, kTextOffset, r.text);
        PutCounted(row, kPatternOffset, r.pattern);
        area += row;
    }
    bytes.clear();
    Put16(bytes, static_cast<uint32_t>(rows.size()));
    Put16(bytes, static_cast<uint32_t>(area.size()));
    bytes += area;
    return true;
}

bool ParseInflectionModuleSource(const std::string& text, const std::string& name,
                                 std::vector<CInflectionTableRow>& rows, std::string& error) {
    // On an error, rows still holds the lines read before the bad one.
    rows.clear();
    std::string_view rest(text);
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The comment is cut off before the fields are split, so neither text nor pattern can
        // contain "#". Skipped lines still count towards the reported line number.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        CInflectionTableRow row;
        if (const char* reason = ParseRow(line, row)) {
            error = name + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        rows.push_back(row);
    }
    if (rows.size() * kInflectionModuleRowSize > kLargestArea) {
        error = name + ": more rows than a module holds";
        return false;
    }
    return true;
}

}  // namespace MTBase

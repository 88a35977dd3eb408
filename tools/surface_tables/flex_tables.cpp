/*
 * Turns the table file written by flex and the lexer source into a CDfaTable whose rules carry the
 * parser's terminal numbers. ReadFlexTables decodes the file through CBigEndian and keeps the
 * accept, class and next-state tables, while RuleTokens scans the source for the token of each
 * rule. Rule order links the two inputs: accept number n means the n-th token, so the tables must
 * be generated from that same source. The parser table must be filled beforehand, as token names
 * are looked up in it.
 */
#include "tools/surface_tables/flex_tables.h"

#include <cstdint>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace surface_tables {

namespace {

constexpr uint32_t kFlexMagic = 0xF13C57B1;
constexpr uint16_t kIdAccept = 1;
constexpr uint16_t kIdEc = 5;
constexpr uint16_t kIdNxt = 8;

// Sequential reader over borrowed strings, which must outlive it. Unsigned and Seek keep m_pos at
// or below the size, so the subtraction in the length check cannot wrap.
class CBigEndian {
  public:
    CBigEndian(const std::string& bytes, const std::string& name) : m_bytes(bytes), m_name(name) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(m_name + ": " + what);
    }
    uint64_t Unsigned(int width) {
        if (static_cast<size_t>(width) > m_bytes.size() - m_pos) Fail("the file is cut short");
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | static_cast<uint8_t>(m_bytes[m_pos++]);
        return value;
    }
    int64_t Signed(int width) {
        const uint64_t value = Unsigned(width);
        // Sign extension by flipping the sign bit and subtracting it: byte 0xFE becomes 0x7E, and
        // 126 - 128 = -2; byte 0x05 becomes 133, and 133 - 128 = 5.
        const uint64_t sign = uint64_t{1} << (8 * width - 1);
        return static_cast<int64_t>(value ^ sign) - static_cast<int64_t>(sign);
    }
    size_t Position() const { return m_pos; }
    void Seek(size_t pos) {
        if (pos > m_bytes.size()) Fail("the file is cut short");
        m_pos = pos;
    }
    size_t Size() const { return m_bytes.size(); }

  private:
    const std::string& m_bytes;
    const std::string& m_name;
    size_t m_pos = 0;
};

// Entries are stored row by row and widened to 64 bits, so tables of different entry widths share
// one type.
struct CFlexTable {
    uint32_t rows = 0;
    uint32_t columns = 0;
    std::vector<int64_t> entries;
};

// The token of each rule of the lexer source, in order; -1 for skipped.
std::vector<int32_t> RuleTokens(const std::string& source, const std::string& name,
                                const lr_parser::CLrTable& parser) {
    std::istringstream lines(source);
    std::string line;
    int lineNumber = 0;
    int section = 1;
    std::vector<int32_t> tokens;
    // Matches an action that is a lone return of a name, with optional braces. Other actions are
    // recorded as kSkip.
    const std::regex returnAction(R"(^\s*\{?\s*return\s+([A-Za-z_][A-Za-z0-9_]*)\s*;\s*\}?\s*$)");
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(name + ":" + std::to_string(lineNumber) + ": " + what);
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("%%", 0) == 0) {
            if (++section == 3) break;
            continue;
        }
        // A rule has to begin in the first column; blank and indented lines do not count as rules.
        if (section != 2 || line.empty() || line[0] == ' ' || line[0] == '\t') continue;
        if (line.rfind("/*", 0) == 0) continue;
        if (line[0] == '<') fail("start conditions are not supported");
        // The pattern ends at the first blank outside quotes and brackets.
        size_t i = 0;
        // In a line with the pattern [ \t]+ followed by a blank and a semicolon, the blank at
        // index 1 is inside brackets and is passed over; the scan stops at index 6, leaving the
        // semicolon as the action. A backslash skips the character after it, so an escaped quote
        // or bracket changes no state.
        bool quoted = false;
        int brackets = 0;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '"' && brackets == 0)
                quoted = !quoted;
            else if (!quoted && c == '[')
                ++brackets;
            else if (!quoted && c == ']' && brackets > 0)
                --brackets;
            else if (!quoted && brackets == 0 && (c == ' ' || c == '\t'))
                break;
        }
        // A line ending in a backslash leaves i one past the size, where substr would throw; the
        // comparison catches that too.
        const std::string action = i < line.size() ? line.substr(i) : std::string();
        if (action.find_first_not_of(" \t") == std::string::npos) fail("a rule without action");
        if (action.find_first_not_of(" \t") == action.find('|') &&
            action.find_first_not_of(" \t|") == std::string::npos) {
            fail("\"|\" actions are not supported");
        }
        std::smatch match;
        if (std::regex_match(action, match, returnAction)) {
            const int32_t token = parser.FindTerminal(match[1].str());
            if (token < 0) fail("the grammar has no token " + match[1].str());
            tokens.push_back(token);
        } else {
            tokens.push_back(lr_parser::CDfaTable::kSkip);
        }
    }
    if (section < 2) throw std::runtime_error(name + ": no rules section");
    if (tokens.empty()) throw std::runtime_error(name + ": no rules");
    return tokens;
}

}  // namespace

lr_parser::CDfaTable ReadFlexTables(const std::string& tables, const std::string& tablesName,
                                    const std::string& lexerSource, const std::string& sourceName,
                                    const lr_parser::CLrTable& parser) {
    CBigEndian in(tables, tablesName);
    if (in.Unsigned(4) != kFlexMagic) in.Fail("wrong magic");
    const uint64_t headerSize = in.Unsigned(4);
    const uint64_t totalSize = in.Unsigned(4);
    if (totalSize > in.Size() || headerSize > totalSize) in.Fail("the file is cut short");
    // Skips the rest of the header, whatever its length.
    in.Seek(static_cast<size_t>(headerSize));
    // Indexed by table id, 0 to 8. Tables with higher ids are read to get past them and then
    // dropped; a repeated id replaces the earlier table.
    std::vector<CFlexTable> found(kIdNxt + 1);
    std::vector<bool> present(kIdNxt + 1, false);
    while (in.Position() < totalSize) {
        const size_t start = in.Position();
        const uint16_t id = static_cast<uint16_t>(in.Unsigned(2));
        const uint16_t flags = static_cast<uint16_t>(in.Unsigned(2));
        CFlexTable table;
        table.rows = static_cast<uint32_t>(in.Unsigned(4));
        table.columns = static_cast<uint32_t>(in.Unsigned(4));
        const int width = flags == 1 ? 1 : flags == 2 ? 2 : flags == 4 ? 4 : 0;
        if (width == 0) in.Fail("table " + std::to_string(id) + ": unsupported layout (use -Cfe)");
        // A one-dimensional table has 0 rows and counts as one row: 0 rows and 256 columns give
        // 256 entries. The product is taken in 64 bits, where two 32-bit sizes cannot overflow.
        const uint64_t count = uint64_t{table.rows == 0 ? 1 : table.rows} * table.columns;
        if (count > (totalSize - in.Position()) / static_cast<uint64_t>(width)) {
            in.Fail("the file is cut short");
        }
        table.entries.reserve(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i) table.entries.push_back(in.Signed(width));
        // Tables are padded to a multiple of 8 bytes from their own start: 22 bytes read round up
        // to 24. The limit by totalSize allows a last table without padding.
        const size_t end = (in.Position() - start + 7) / 8 * 8 + start;
        in.Seek(std::min(end, static_cast<size_t>(totalSize)));
        if (id < found.size()) {
            found[id] = std::move(table);
            present[id] = true;
        }
    }
    if (!present[kIdAccept] || !present[kIdEc] || !present[kIdNxt]) {
        in.Fail("needs the full tables with equivalence classes (flex -Cfe)");
    }
    const CFlexTable& accept = found[kIdAccept];
    const CFlexTable& ec = found[kIdEc];
    const CFlexTable& nxt = found[kIdNxt];
    const uint32_t states = nxt.rows;
    // At least two states are needed because the start state is 1, and at most 256 columns so that
    // a class number fits the uint8_t stored below.
    if (ec.columns != 256 || accept.columns != states || states < 2 || nxt.columns == 0 ||
        nxt.columns > 256) {
        in.Fail("table sizes do not match");
    }

    lr_parser::CDfaTable dfa;
    dfa.tokens = RuleTokens(lexerSource, sourceName, parser);
    const int64_t ruleCount = static_cast<int64_t>(dfa.tokens.size());
    dfa.classCount = nxt.columns;
    dfa.start = 1;
    for (int b = 0; b < 256; ++b) {
        const int64_t c = ec.entries[static_cast<size_t>(b)];
        if (c < 0 || c >= nxt.columns) in.Fail("class out of range");
        dfa.classes[b] = static_cast<uint8_t>(c);
    }
    dfa.next.assign(static_cast<size_t>(states) * dfa.classCount, 0);
    dfa.accepts.assign(states, 0);
    // Row 0 keeps its zeros, since a next state of 0 stands for no move. Entries of zero or below
    // in the flex table leave that 0 in place.
    for (uint32_t s = 1; s < states; ++s) {
        // Column 0 is the end of the buffer, which this lexer never reads.
        for (uint32_t c = 1; c < dfa.classCount; ++c) {
            const int64_t next = nxt.entries[static_cast<size_t>(s) * nxt.columns + c];
            if (next >= static_cast<int64_t>(states)) in.Fail("next state out of range");
            if (next > 0)
                dfa.next[static_cast<size_t>(s) * dfa.classCount + c] = static_cast<uint32_t>(next);
        }
        const int64_t rule = accept.entries[s];
        // Accept numbers count from 1, and 0 means no match. Flex gives numbers above the source's
        // own rules to its default rule and the end of the buffer, so those are left at 0.
        if (rule >= 1 && rule <= ruleCount) dfa.accepts[s] = static_cast<uint32_t>(rule);
    }
    try {
        dfa.Check();
    } catch (const std::exception& e) {
        in.Fail(e.what());
    }
    return dfa;
}

}  // namespace surface_tables

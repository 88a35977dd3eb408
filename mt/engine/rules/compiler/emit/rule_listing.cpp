/*
 * Writes a rule's source text to the rule listing as one or more numbered entries. ListRule adds
 * the newly scanned part of the scanner's block to the consumed text, cuts it after the rule's
 * last line and moves blockSkip back so that the surplus is taken in again with the next rule.
 * CleanListingText then makes the text fit for the listing and WriteEntryText writes it line by
 * line. Rules must be listed in source order, since blockSkip and ruleNumber carry over from call
 * to call.
 */
#include "mt/engine/rules/compiler/emit/rule_listing.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"

namespace MTBase {
namespace {

constexpr char kApostrophe = '\'';
// Entries are enclosed in apostrophes, so one inside the text or name is written as this byte and
// cannot be taken for the closing one.
constexpr char kListedApostrophe = static_cast<char>(180);

// The byte the listing writes for the escape of `value` ("~" and three
// digits, made by the compile driver for bytes above 127 and "~"); -1
// where the escape stays as written.
int32_t ListedByte(int32_t value) {
    struct Pair {
        uint8_t from, to;
    };
    static constexpr Pair kLetters[] = {
        {128, 199}, {129, 252}, {130, 233}, {131, 226}, {132, 228}, {133, 224}, {134, 229},
        {135, 231}, {136, 234}, {137, 235}, {138, 232}, {139, 239}, {140, 238}, {141, 236},
        {142, 196}, {143, 197}, {144, 201}, {146, 195}, {147, 244}, {148, 246}, {149, 242},
        {150, 251}, {151, 249}, {152, 255}, {153, 214}, {154, 220}, {160, 225}, {161, 237},
        {162, 243}, {163, 250}, {164, 241}, {165, 209}, {170, 165}, {171, 166}, {176, 171},
    };
    for (const Pair& pair : kLetters)
        if (pair.from == value) return pair.to;
    if ((value >= 180 && value <= 185) || value == 188 || value == 189) return 186;
    if (value == 156 || value == 186 || value == 187 || (value >= 190 && value <= 255))
        return value;
    // Reached for values such as 126, 145 or anything over 255, whose escapes the listing shows
    // unchanged.
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Replaces each "~" and three digits by one byte: "~130" gives 130, which ListedByte turns into
// 233. A "~" with fewer digits after it, or with a value ListedByte refuses, is copied as it
// stands.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '~' && i + 3 < text.size() && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) &&
            IsDigit(text[i + 3])) {
            const int32_t value =
                (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
            const int32_t byte = ListedByte(value);
            if (byte >= 0) {
                out += static_cast<char>(byte);
                // Skips the three digits; the loop's own step passes the "~".
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as an empty string is found at every place.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string ToString(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

void WriteEntryText(std::FILE* file, const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines that are empty or hold only spaces are dropped, except an unterminated last piece.
        // "a\r\n\nb" is written as "a" and "b", each with its own line end; empty text writes
        // nothing.
        if (last || line.find_first_not_of(' ') != std::string::npos) {
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), file);
        }
        start = end + 1;
    }
}

}  // namespace

CStrDyn CleanListingText(const CStrDyn& text) {
    std::string cleaned = ToString(text);
    for (char& c : cleaned)
        if (c == kApostrophe) c = kListedApostrophe;
    if (cleaned.find('~') != std::string::npos) cleaned = Unescape(cleaned);
    // A closing brace alone on its line becomes three spaces, which joins the lines before and
    // after it.
    ReplaceAll(cleaned, "\n}\n", "   ");
    return CStrDyn(cleaned.data(), static_cast<uint32_t>(cleaned.size()));
}

void ListRule(CRuleCompileState& compile, CIrProcedure& procedure) {
    // Take in what the scanner read of its last block.
    const std::string block = ToString(compile.lastBlock);
    // Limited to the block's size so that the copy below cannot run past its end.
    const uint32_t place = std::min<uint32_t>(compile.scannerPlace, block.size());
    if (compile.blockSkip < place)
        compile.consumedText.Append(
            CStrDyn(block.data() + compile.blockSkip, place - compile.blockSkip));
    compile.blockSkip = place;

    // The rule ends with its last ";" and that line's end; what follows
    // belongs to the next rule.
    std::string consumed = ToString(compile.consumedText);
    // For "<a> b;\r\nnext" the ";" is at 5 and the line break at 6, so `end` becomes 8 and `rest`
    // 4. Without a ";" the whole text counts as the rule and `rest` is 0.
    size_t end = consumed.rfind(';');
    if (end == std::string::npos) end = consumed.size();
    end = consumed.find_first_of("\r\n", end);
    if (end == std::string::npos) end = consumed.size();
    end = consumed.find_first_not_of("\r\n", end);
    if (end == std::string::npos) end = consumed.size();
    const uint32_t rest = static_cast<uint32_t>(consumed.size() - end);
    // The surplus may have begun in an earlier block, so the step back stops at 0 instead of
    // wrapping below it.
    compile.blockSkip = compile.blockSkip > rest ? compile.blockSkip - rest : 0;

    // A closing brace before the next rule's pattern is not part of it.
    const size_t brace = block.find("\n}", compile.blockSkip);
    const size_t pattern = block.find('<', compile.blockSkip);
    if (brace != std::string::npos && pattern != std::string::npos && brace < pattern)
        compile.blockSkip = static_cast<uint32_t>(brace + 2);
    consumed.resize(end);

    // Numbering starts over while the procedure holds no rule, so its first entry gets 1.
    if (procedure.GetRuleCount() == 0) procedure.ruleNumber = 0;
    const int32_t optional = compile.optionalCount;
    // Two to the power of the optional count, up to the cap: 3 gives 8 entries. Counts from 15 go
    // straight to the cap, which keeps the shift within 32 bits, and a negative count is taken as
    // 0 and gives one entry.
    const uint32_t entries =
        optional >= 15 ? kRuleListingMaxEntries
                       : std::min<uint32_t>(1u << std::max(optional, 0), kRuleListingMaxEntries);
    const std::string text = ToString(CleanListingText(CStrDyn(consumed.data(), consumed.size())));
    std::string name = ToString(compile.ruleSetName);
    for (char& c : name)
        if (c == kApostrophe) c = kListedApostrophe;
    // The entries of a rule differ only in their number. ruleListFile must be open here.
    for (uint32_t k = 0; k < entries; ++k) {
        ++procedure.ruleNumber;
        // Sixteen bytes hold the longest case: a space, ten digits, the tab, the apostrophe and
        // the terminator make 14.
        char number[16];
        std::snprintf(number, sizeof number, " %3u\t'",
                      static_cast<unsigned>(procedure.ruleNumber));
        const std::string head = name + number;
        std::fwrite(head.data(), 1, head.size(), compile.ruleListFile);
        WriteEntryText(compile.ruleListFile, text);
        std::fwrite("'\n", 1, 2, compile.ruleListFile);
    }
}

}  // namespace MTBase

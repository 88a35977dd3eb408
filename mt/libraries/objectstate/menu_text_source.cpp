/*
 * Turns the line-based text source into the bytes of a menu text file. BuildMenuTextFile first
 * gathers the lines in a map keyed by section and entry, because the writer needs the entry count
 * before it takes any text. The first fault ends the work, and the output is assigned last, so a
 * failure leaves it alone.
 */
#include "mt/libraries/objectstate/menu_text_source.h"

#include <map>
#include <utility>

#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"

namespace MTBase {

namespace {

constexpr int kMaxEntry = 4999;

// Reads a decimal number from the start of `text`, moving past it and one
// blank; false when there is none or it exceeds `max`.
bool Number(std::string_view& text, int max, int* value) {
    size_t digits = 0;
    // Stops at five digits, which are refused below, so the value stays under 10000 and cannot
    // overflow. In "9 01x b" the second number ends at x, which is not a blank, and fails.
    while (digits < text.size() && digits < 5 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits == 5 || (digits < text.size() && text[digits] != ' ')) return false;
    *value = 0;
    for (size_t i = 0; i < digits; ++i) *value = *value * 10 + (text[i] - '0');
    text.remove_prefix(digits < text.size() ? digits + 1 : digits);
    return *value <= max;
}

bool Fail(MenuTextSourceFault* fault, int line, const char* what) {
    fault->line = line;
    fault->what = what;
    return false;
}

}  // namespace

bool BuildMenuTextFile(std::string_view source, std::string* file, MenuTextSourceFault* fault) {
    std::map<std::pair<int, int>, std::string> texts;
    int entries = 0;
    size_t start = 0;
    for (int number = 1; start < source.size(); ++number) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        int section = 0;
        int entry = 0;
        // Each call cuts its number and one blank off the line, which then holds just the text: "3
        // 4 a b" leaves "a b". Section 0 is refused because that number ends the file's directory.
        if (!Number(line, 255, &section) || section == 0 || !Number(line, kMaxEntry, &entry))
            return Fail(fault, number, "expected \"SECTION ENTRY TEXT\"");
        if (line.size() > kMenuTextMaxRead) return Fail(fault, number, "text over 255 bytes");
        // The file ends each text with a NUL.
        if (line.find('\0') != std::string_view::npos)
            return Fail(fault, number, "text holds a NUL byte");
        if (!texts.emplace(std::make_pair(section, entry), std::string(line)).second)
            return Fail(fault, number, "entry given twice");
        if (entry + 1 > entries) entries = entry + 1;
    }
    CMenuTextFileWriter writer(static_cast<uint16_t>(entries));
    for (const auto& [key, text] : texts)
        writer.Set(static_cast<uint8_t>(key.first), static_cast<uint16_t>(key.second), text);
    // Even a source without texts builds a 10-byte directory, so an empty result means that an
    // offset did not fit.
    std::string built = writer.Build();
    if (built.empty()) return Fail(fault, 0, "too many texts for one menu text file");
    *file = std::move(built);
    return true;
}

}  // namespace MTBase

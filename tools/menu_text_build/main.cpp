// menu_text_build: writes the menu text file from its UTF-8 source.
//
//   menu_text_build SOURCE OUTPUT
//
// Source: one text a line, "SECTION ENTRY TEXT" (section 1 to 255, entry 0
// to 4999, the text up to the line's end, at most 255 bytes once in
// Windows-1252); lines starting with '#' and blank lines are skipped. Every
// section gets as many entries as the largest entry number plus one;
// entries not given are empty. A line that cannot be read, an entry given
// twice and a file too large for the format are reported as SOURCE:LINE
// (or SOURCE); the tool then exits with 1 (2 for wrong arguments) and
// leaves OUTPUT as it was.
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"
#include "tools/support/tool_files.h"
#include "tools/support/tool_text.h"

namespace {

constexpr int kMaxEntry = 4999;

int Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    return 1;
}

// Reads a decimal number from the start of `text`, moving past it and one
// blank; false when there is none or it exceeds `max`.
bool Number(std::string& text, int max, int* value) {
    size_t digits = 0;
    while (digits < text.size() && digits < 5 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits == 5 || (digits < text.size() && text[digits] != ' ')) return false;
    *value = std::stoi(text.substr(0, digits));
    text.erase(0, digits < text.size() ? digits + 1 : digits);
    return *value <= max;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: menu_text_build SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourcePath = argv[1];
    std::string source;
    if (!tools::ReadToolInput(sourcePath, &source)) return 1;
    std::string bytes;
    if (const int line = tools::SourceToWindows1252(source, &bytes); line != 0)
        return Fail(sourcePath + ":" + std::to_string(line),
                    "not UTF-8, or a character outside Windows-1252");

    std::map<std::pair<int, int>, std::string> texts;
    int entries = 0;
    size_t start = 0;
    for (int number = 1; start < bytes.size(); ++number) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = sourcePath + ":" + std::to_string(number);
        int section = 0;
        int entry = 0;
        if (!Number(line, 255, &section) || section == 0 || !Number(line, kMaxEntry, &entry))
            return Fail(where, "expected \"SECTION ENTRY TEXT\"");
        if (line.size() > MTBase::kMenuTextMaxRead) return Fail(where, "text over 255 bytes");
        if (!texts.emplace(std::make_pair(section, entry), line).second)
            return Fail(where, "entry given twice");
        if (entry + 1 > entries) entries = entry + 1;
    }
    MTBase::CMenuTextFileWriter writer(static_cast<uint16_t>(entries));
    for (const auto& [key, text] : texts)
        writer.Set(static_cast<uint8_t>(key.first), static_cast<uint16_t>(key.second), text);
    const std::string file = writer.Build();
    if (file.empty()) return Fail(sourcePath, "too many texts for one menu text file");
    return tools::WriteToolOutput(argv[2], file) ? 0 : 1;
}

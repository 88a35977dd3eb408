// The menu text source (tools/menu_text_build), any bytes after the UTF-8
// conversion: a source that builds a file must read back, every text the
// source gives found in its section and entry.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/menu_text_source.h"
#include "tools/support/tool_text.h"

using namespace MTBase;

namespace {

// The lines "SECTION ENTRY TEXT" the file must give back: every line whose
// first two fields are numbers (the builder took them all).
void CheckTexts(std::string_view source, CMenuTextFile& file) {
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const size_t first = line.find(' ');
        const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        const uint32_t section = std::stoul(std::string(line.substr(0, first)));
        const uint32_t entry = std::stoul(std::string(line.substr(first + 1, second - first - 1)));
        const std::string_view text =
            second == std::string_view::npos ? std::string_view() : line.substr(second + 1);
        CStrDyn found;
        fuzz::FuzzCheck(file.GetText(entry, section, found), "a built text is missing");
        fuzz::FuzzCheck(std::string_view(found.GetText(), found.GetLength()) == text,
                        "a built text reads back changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    MTFileInitDirectories(fuzz::FuzzScratchDir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string source;
    if (tools::SourceToWindows1252(input, &source) != 0) return 0;
    std::string file;
    MenuTextSourceFault fault;
    if (!BuildMenuTextFile(source, &file, &fault)) {
        fuzz::FuzzCheck(!fault.what.empty(), "a refused source without a reason");
        fuzz::FuzzCheck(file.empty(), "a refused source wrote a file");
        return 0;
    }
    fuzz::FuzzWriteScratchFile(kMenuTextFileName, file);
    CMenuTextFile menu;
    fuzz::FuzzCheck(menu.Open(kMenuTextFileName), "a built file does not open");
    CheckTexts(source, menu);
    menu.Close();
    return 0;
}

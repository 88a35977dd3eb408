// The menu text file: opened from a scratch file, then every entry of every
// section in its directory looked up, once from the file and once from the
// cache after Close.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"

using namespace MTBase;

namespace {

// Look-ups per section: the entry count the file states and two more, at
// most this many.
constexpr uint32_t kMaxLookups = 300;
constexpr size_t kMaxSections = 16;

// The section numbers of the directory records (a 0 ends the directory),
// as the file states them; look-ups of sections the reader refused must
// fail cleanly as well.
std::vector<uint32_t> SectionNumbers(const uint8_t* data, size_t size) {
    std::vector<uint32_t> sections;
    for (size_t at = 0; at + 10 <= size && sections.size() < kMaxSections; at += 10) {
        if (data[at + 1] == 0) break;
        sections.push_back(data[at + 1]);
    }
    return sections;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    MTFileInitDirectories(fuzz::FuzzScratchDir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWriteScratchFile(kMenuTextFileName,
                               std::string_view(reinterpret_cast<const char*>(data), size));
    CMenuTextFile file;
    const bool opened = file.Open(kMenuTextFileName);
    const std::vector<uint32_t> sections = SectionNumbers(data, size);
    const uint32_t stated = size >= 8 ? data[6] | uint32_t{data[7]} << 8 : 0;
    const uint32_t lookups = std::min(stated + 2, kMaxLookups);
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t s : sections) {
            for (uint32_t i = 0; i < lookups; ++i) {
                CStrDyn text;
                const bool found = file.GetText(i, s, text);
                fuzz::FuzzCheck(opened || !found, "a refused file gives a text");
                fuzz::FuzzCheck(text.GetLength() <= kMenuTextMaxRead, "a text longer than read");
            }
        }
        file.Close();
    }
    return 0;
}

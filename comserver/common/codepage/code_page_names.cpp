/*
 * Gives code pages a text to show and lists those that can be converted here. Names come from a
 * scan of a constant table, with the number itself as fallback. The list is built separately: the
 * converter's named pages are probed one by one, three Unicode pages are merged in, and the sorted
 * result is cached. A page can therefore have a name without being listed.
 */
#include "comserver/common/codepage/code_page_names.h"

#include <algorithm>

#include "comserver/common/codepage/system_code_page_converter.h"

namespace comserver {
namespace {

struct CodePageDisplayName {
    int32_t codePage;
    const char* name;
};

// 851 carries the name that ends "(850)", and the spellings are the
// program's own; clients show these texts as they are.
constexpr CodePageDisplayName kCodePageNames[] = {
    {1200, "UNICODE {wide characters}"},
    {1201, "UNICODE {wide characters - big endian}"},
    {1252, "ANSI (1252)"},
    {2, "MAC (2)"},
    {437, "IBM PC United States code page (437)"},
    {932, "Japanese SJIS {932}"},
    {65000, "UNICODE {UTF-7}"},
    {65001, "UNICODE {UTF-8}"},
    {850, "Latin I - MS-DOS Multilingual (850)"},
    {851, "Latin II - MS-DOS Slavic (850)"},
    {866, "Russian - MS-DOS (866)"},
    {936, "Chinese {Simplfied} (936)"},
    {949, "Korean (949)"},
    {950, "Chinese {Traditional} (950)"},
    {1250, "Eastern European Windows (1250)"},
    {1251, "Cyrilic (1251)"},
    {10000, "Roman {Macintosh} (10000)"},
    {10001, "Japanese {Macintosh} (10001)"},
    {50220, "Japanese JIS (50220)"},
};

std::vector<uint32_t> FindInstalledCodePages() {
    std::vector<uint32_t> pages;
    for (const int32_t page : SystemCodePageConverter::NamedCodePages()) {
        if (SystemCodePageConverter::IsAvailable(page))
            pages.push_back(static_cast<uint32_t>(page));
    }
    // The search keeps a page that the probe already found from being entered twice, since the
    // sort below does not remove duplicates.
    for (const uint32_t page : {1200u, 1201u, 65001u}) {
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

}  // namespace

std::string CodePageName(int32_t codePage) {
    for (const CodePageDisplayName& entry : kCodePageNames) {
        if (entry.codePage == codePage) return entry.name;
    }
    // An unlisted number, zero and negatives included, becomes plain decimal: 852 gives "852".
    return std::to_string(codePage);
}

const std::vector<uint32_t>& ListInstalledCodePages() {
    // Initialisation of a local static runs once even under concurrent first calls, so the
    // returned reference stays valid.
    static const std::vector<uint32_t> pages = FindInstalledCodePages();
    return pages;
}

}  // namespace comserver

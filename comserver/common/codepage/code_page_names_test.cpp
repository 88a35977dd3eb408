/*
 * Checks the name lookup against fixed texts and the installed list against the running system's
 * conversion. The list must be sorted, free of duplicates, usable and the same object on each
 * call. The results depend on the machine, which has to provide pages 932, 1252 and 65000.
 */
#include "comserver/common/codepage/code_page_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "comserver/common/codepage/system_code_page_converter.h"

namespace comserver {
namespace {

TEST(CodePageNames, NamesOrNumbers) {
    const struct {
        int32_t codePage;
        const char* name;
    } cases[] = {
        {851, "Latin II - MS-DOS Slavic (850)"},
        {850, "Latin I - MS-DOS Multilingual (850)"},
        {1200, "UNICODE {wide characters}"},
        {2, "MAC (2)"},
        {936, "Chinese {Simplfied} (936)"},
        {1251, "Cyrilic (1251)"},
        {50220, "Japanese JIS (50220)"},
        {852, "852"},
        {1253, "1253"},
        {0, "0"},
        {-5, "-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePageName(c.codePage), c.name);
}

TEST(CodePageNames, InstalledCodePagesAreFilledOnce) {
    const std::vector<uint32_t>& pages = ListInstalledCodePages();
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
    // Adjacent comparison finds every duplicate only because the list is sorted.
    EXPECT_EQ(std::adjacent_find(pages.begin(), pages.end()), pages.end());
    for (const uint32_t page : {932u, 1252u, 1200u, 1201u, 65000u, 65001u}) {
        EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << page;
    }
    // Every listed page of the system conversion converts.
    for (const uint32_t page : pages) {
        // These three are listed whether or not the system conversion offers them, so the probe
        // below does not apply.
        if (page == 1200 || page == 1201 || page == 65001) continue;
        char16_t unit = 0;
        EXPECT_EQ(SystemCodePageConverter(static_cast<int32_t>(page)).ToWide("A", 1, &unit, 1), 1)
            << page;
        EXPECT_EQ(unit, u'A') << page;
    }
    const size_t size = pages.size();
    // Equal addresses show that the second call returned the cached vector, not an equal copy.
    EXPECT_EQ(&ListInstalledCodePages(), &pages);
    EXPECT_EQ(ListInstalledCodePages().size(), size);
}

}  // namespace
}  // namespace comserver

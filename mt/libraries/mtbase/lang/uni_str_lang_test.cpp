#include "mt/libraries/mtbase/lang/uni_str_lang.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

struct FoldCase {
    const char16_t* text;
    int32_t language;
    const char16_t* folded;
};

TEST(UniStrLangTest, FoldForSearchPerLanguage) {
    const FoldCase cases[] = {
        {u"Gr\u00F6\u00DFe", 1002, u"GROESSE"},
        {u"\u00C4rger", 1002, u"AERGER"},
        {u"\u00FCber \u0152uvre \u00E6", 1002, u"UEBER OEUVRE AE"},
        {u"caf\u00E9", 1002, u"CAFE"},
        {u"Gr\u00F6\u00DFe", 1003, u"GROSE"},
        {u"\u00E9t\u00E9", 1003, u"ETE"},
        {u"ni\u00F1o", 1001, u"NINO"},
        {u"", 1002, u""},
        // Units the code page lacks stay as they are in both paths, also
        // when their low eight bits would name an umlaut.
        {u"\u03B1\u0100\u01DC\u04F6", 1002, u"\u03B1\u0100\u01DC\u04F6"},
        {u"\u03B1\u0100", 1000, u"\u03B1\u0100"},
    };
    for (const FoldCase& c : cases) {
        CUniStrLang text(CUniStr(c.text), c.language);
        text.FoldForSearch();
        EXPECT_TRUE(text.EqualsText(c.folded)) << c.language;
        EXPECT_EQ(text.GetLanguage(), c.language);
    }
}

}  // namespace
}  // namespace MTBase

/*
 * Checks the language definitions against the sample data and against small files written for each
 * case. The definitions are read from root 0, so each test points that root at its folder before
 * anything is read. The shared instance serves the look-up test; the others construct CLangDefs
 * directly, because each construction reads the file again.
 */
#include "mt/libraries/mtbase/lang/lang_defs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::RootZero;

TEST(LangDefsTest, EngineCodesFromTheSampleInstallation) {
    RootZero root(VANTREL_TEST_DATA_DIR);
    const struct {
        const char16_t* name;
        int32_t code;
    } cases[] = {{u"English", 1000}, {u"Spanish", 1001}, {u"German", 1002},
                 {u"French", 1003},  {u"Italian", 1004}, {u"Portuguese", 1005},
                 {u"Klingon", 0},    {u"german", 0},     {u"", 0}};
    // The names match exactly: "german" in lower case gives 0, like an unknown or an empty name.
    for (const auto& c : cases) EXPECT_EQ(MTLangEngineCodeFromName(CUniStr(c.name)), c.code);

    const CLangDefs& defs = CLangDefs::GetInstance();
    EXPECT_EQ(defs.GetLanguages().GetColumns().size(), 8u);
    const CGenericRowInTable german =
        defs.GetLanguages().FindRow(CUniStr(u"FullName"), CUniStr(u"German"));
    EXPECT_EQ(german.GetNumber(CUniStr(u"WindowsCode")), 7.0);
    EXPECT_FALSE(defs.GetLanguagePairs().FindRow(CUniStr(u"Source"), CUniStr(u"German")).IsNull());
}

void ExpectNotFound() {
    try {
        CLangDefs defs;
        ADD_FAILURE() << "read";
    } catch (const CMTSimpleException& e) {
        EXPECT_EQ(e.GetCode(), 11002);
        EXPECT_EQ(std::u16string(e.GetMessage().GetText()), u"File langdef.txt was not found.");
    }
}

TEST(LangDefsTest, MissingOrMalformedFileGives11002) {
    testing::TempDir folder;
    RootZero root(folder.Path(""));
    // The folder is still empty, so this covers the missing file.
    ExpectNotFound();
    // These cover an empty text, unclosed bundles, a missing LanguagePairs, a number in place of a
    // set, and a list in place of the bundle.
    for (const char* text :
         {"", "{Languages=[{FullName=\"A\"}]", "{Languages=[]}", "{Languages=5, LanguagePairs=[]}",
          "[1]", "{Languages=[], LanguagePairs=[] "}) {
        testing::WriteFileBytes(folder.Path("langdef.txt"), text);
        ExpectNotFound();
    }
}

TEST(LangDefsTest, AFinalZeroByteEndsTheText) {
    testing::TempDir folder;
    RootZero root(folder.Path(""));
    const std::string text =
        "{Languages=[{FullName=\"Caf\xE9\", EngineCode=1003}], LanguagePairs=[]}";
    // The explicit length 6 keeps the zero bytes; without it the string would end at the first one
    // and be empty.
    for (const std::string& bytes :
         {text, text + std::string(1, '\0'), text + std::string("\0junk\0", 6)}) {
        testing::WriteFileBytes(folder.Path("langdef.txt"), bytes);
        const CLangDefs defs;
        EXPECT_EQ(defs.GetLanguages()
                      .FindRow(CUniStr(u"FullName"), CUniStr(u"Caf\u00E9"))
                      .GetNumber(CUniStr(u"EngineCode")),
                  1003.0);
    }
}

}  // namespace
}  // namespace MTBase

/*
 * Checks the folder builders against literal paths, the refusal of codes that are not plain
 * letters, and the letter and extension helpers. Expected paths are built on GetInstallFolder()
 * where the base is empty, because that folder depends on where the test program runs; the other
 * cases pass a fixed base.
 */
#include "comserver/common/files/install_folders.h"

#include <gtest/gtest.h>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/options/translation_options.h"

namespace comserver {
namespace {

TEST(InstallFoldersTest, InstallFolderIsTheProgramFolderWithSeparator) {
    EXPECT_EQ(GetInstallFolder(), GetProgramFolder() + "/");
}

TEST(InstallFoldersTest, PairFolders) {
    const std::string install = GetInstallFolder();
    struct Case {
        const char* code1;
        const char* code2;
        const char* base;
        // A std::string, unlike the other fields, because most rows join it from `install` at run
        // time.
        std::string pair;
    };
    // The first two rows share a folder, the next two do not. "EN" is not "en", so its row is
    // swapped to "frEN".
    const Case cases[] = {
        {"en", "fr", "", install + "enfr/"}, {"fr", "en", "", install + "enfr/"},
        {"fr", "de", "", install + "defr/"}, {"de", "fr", "", install + "frde/"},
        {"EN", "fr", "", install + "frEN/"}, {"en", "fr", "/data/", "/data/enfr/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetLanguagePairFolder(c.code1, c.code2, c.base), c.pair) << c.code1 << c.code2;
    }
    EXPECT_EQ(GetUserDictionariesFolder("en", "fr", "/d/"), "/d/enfr/User Dictionaries/");
    // The two levels differ in order: "enfr" for the pair, "fren" for the direction.
    EXPECT_EQ(GetUserDictionaryPairFolder("fr", "en", ""),
              install + "enfr/User Dictionaries/fren/");
    EXPECT_EQ(GetLanguagePairFolderW(u"fr", u"en", "/d/"), u"/d/enfr/");
    EXPECT_EQ(GetUserDictionariesFolderW(u"es", u"en", "/d/"), u"/d/enes/User Dictionaries/");
    EXPECT_EQ(GetUserDictionaryPairFolderW(u"en", u"es", "/d/"),
              u"/d/enes/User Dictionaries/enes/");
}

TEST(InstallFoldersTest, CodesThatCouldLeaveTheFolderAreRefused) {
    // The last code starts with the two UTF-8 bytes of an accented letter, which are not ASCII
    // letters.
    for (const char* code : {"..", "e/n", "e\\n", ".", "e n", "\xC3\xA9n"}) {
        EXPECT_THROW(GetLanguagePairFolder(code, "fr", "/d/"), StringException) << code;
        // Puts the bad code second, so that both positions are covered.
        EXPECT_THROW(GetUserDictionaryPairFolder("en", code, "/d/"), StringException) << code;
    }
    EXPECT_THROW(GetLanguagePairFolderW(u"en", u"\u00E9s", "/d/"), StringException);
    // The explicit length keeps the NUL in the code; without it the string would end after "e".
    EXPECT_THROW(GetLanguagePairFolderW(u"en", std::u16string(u"e\0s", 3), "/d/"), StringException);
}

TEST(InstallFoldersTest, LetterCodesAndPairExtension) {
    // "EN" is not in the letter table and gets 'E' only as its first character; "nl" and "xy" show
    // that the fallback keeps the case.
    const std::pair<const char*, char> cases[] = {
        {"en", 'E'}, {"fr", 'F'}, {"de", 'G'}, {"es", 'S'}, {"it", 'I'},
        {"pt", 'P'}, {"nl", 'n'}, {"EN", 'E'}, {"xy", 'x'}, {"", '\0'},
    };
    for (const auto& [code, letter] : cases) EXPECT_EQ(LanguageCodeToLetter(code), letter) << code;

    TranslationOptions options;
    options.Parse(
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>");
    EXPECT_EQ(GetPairFileExtension(options), ".enes");
    // Default options are expected to have empty codes, which leaves the dot alone.
    EXPECT_EQ(GetPairFileExtension(TranslationOptions()), ".");
}

}  // namespace
}  // namespace comserver

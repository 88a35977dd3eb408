/*
 * Runs the extension predicates over tables of matching and near-miss spellings, then checks
 * language codes under several message languages. Each table row goes through the code as a plain
 * string, and the streamed extension or language names the row that failed.
 */
#include "comserver/common/files/type_predicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comserver/common/exceptions/message_language.h"

namespace comserver {
namespace {

TEST(TypePredicates, DocumentExtensionsAreWrittenWithoutADot) {
    // Both predicates are asked about each row, so a row also shows that the two lists do not
    // overlap. ".doc" and "odt " fail because the whole string must match, dot and trailing space
    // included.
    const struct {
        const char* extension;
        bool binary, zippedXml;
    } cases[] = {
        {"DOC", true, false}, {"doc", true, false},   {".doc", false, false}, {"Wpd", true, false},
        {"wps", true, false}, {"docx", false, true},  {"DotX", false, true},  {"sxw", false, true},
        {"ODT", false, true}, {"odt ", false, false}, {"", false, false},     {"txt", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBinaryDocumentExtension(c.extension), c.binary) << c.extension;
        EXPECT_EQ(IsZippedXmlDocumentExtension(c.extension), c.zippedXml) << c.extension;
    }
}

TEST(TypePredicates, ImageExtensionsTakeAnOptionalDot) {
    const std::vector<std::string> listed = GetImageFileExtensions();
    // ASSERT, because front(), back() and listed[3] below would be undefined on a list that is too
    // short.
    ASSERT_EQ(listed.size(), 15u);
    EXPECT_EQ(listed.front(), ".bmp");
    EXPECT_EQ(listed[3], ".djv");
    EXPECT_EQ(listed.back(), ".tiff");
    for (const std::string& extension : listed) {
        EXPECT_TRUE(IsImageFileExtension(extension)) << extension;
        // substr(1) drops the dot, so each listed extension is tried in both spellings.
        EXPECT_TRUE(IsImageFileExtension(extension.substr(1))) << extension;
    }
    // "..png" already starts with a dot and gets no other; "png." becomes ".png.", which is not
    // listed.
    const struct {
        const char* extension;
        bool image;
    } cases[] = {
        {"JPG", true}, {".Tif", true}, {"djvu", true},   {"jpe", false},
        {"", false},   {".", false},   {"..png", false}, {"png.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsImageFileExtension(c.extension), c.image) << c.extension;
}

TEST(TypePredicates, KnownLanguageCodesInEveryMessageLanguage) {
    // The localized name changes with the message language, and a known code must differ from it
    // in each one.
    for (MessageLanguage kind : {kMessageLanguageEnglish, kMessageLanguageFrench,
                                 kMessageLanguageChinese, kMessageLanguageRussian}) {
        // Declared inside the loop, so each object is destroyed before the next language is set.
        ScopedMessageLanguage language(kind);
        EXPECT_TRUE(IsKnownLanguageCode("en")) << kind;
        EXPECT_TRUE(IsKnownLanguageCode("zh_t")) << kind;
        EXPECT_FALSE(IsKnownLanguageCode("xx")) << kind;
        // Codes are case-sensitive, unlike extensions.
        EXPECT_FALSE(IsKnownLanguageCode("EN")) << kind;
        EXPECT_FALSE(IsKnownLanguageCode("")) << kind;
    }
}

}  // namespace
}  // namespace comserver

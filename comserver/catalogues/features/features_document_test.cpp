/*
 * Tests the Features reply from the outside: the code builds replies from option pairs, flags and
 * a base folder, then compares them with a golden text, looks for fragments, or reads them back
 * into a FeatureSet. Dictionary tests lay out files in a scratch installation first. The last
 * tests cover the state around a reply: the switches in the machine hive and the message language
 * of the calling thread.
 */
#include "comserver/catalogues/features/features_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "comserver/catalogues/features/feature_records.h"
#include "comserver/catalogues/features/features_goldens_testing.h"
#include "comserver/catalogues/features/features_testing.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

using testing::MakeOptions;
using testing::ScratchInstallation;

constexpr CapabilityFlags kAllOff{};

// By default no dictionary list is asked for and the base names no installation, so the reply
// depends on the language codes alone.
std::u16string Reply(const OptionMap& pairs, const CapabilityFlags& flags = kAllOff,
                     const std::string& base = "/nonexistent/") {
    return BuildFeaturesXml(MakeOptions(pairs), flags, base);
}

bool Holds(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

TEST(FeaturesDocumentTest, GoldenEnglishIntoGerman) {
    EXPECT_EQ(
        Reply(
            {{u"SourceLanguage", u"en"}, {u"TranslationLanguage", u"de"}, {u"UILanguage", u"de"}}),
        testing_support::kFeaturesEnglishIntoGerman);
}

// The content of the Features element is itself escaped text, as the golden shows. One XmlUnescape
// turns it into plain tags, and labels such as "&autor" appear as they stand in the label table.
TEST(FeaturesDocumentTest, FragmentsOfOtherDirections) {
    const std::u16string enpt = XmlUnescape(Reply(
        {{u"SourceLanguage", u"en"}, {u"TranslationLanguage", u"pt"}, {u"UILanguage", u"pt"}}));
    EXPECT_TRUE(Holds(enpt, u"<UIName>G\u00EAnero do &autor</UIName>\n"));
    EXPECT_TRUE(Holds(enpt,
                      u"<Name>Formality</Name>\n<UIName>&Formalidade</UIName>\n"
                      u"<Type>Combo</Type>\n<DefaultValue>Informal</DefaultValue>\n"));
    EXPECT_TRUE(Holds(enpt,
                      u"<V><Name>Formal Feminine Plural</Name>\n"
                      u"<UIName>Formal feminino plural</UIName>\n</V>\n</F>\n</FL>\n"));
    EXPECT_TRUE(Holds(enpt, u"(por exemplo \">>>\")"));

    const std::u16string fren =
        XmlUnescape(Reply({{u"SourceLanguage", u"fr"}, {u"TranslationLanguage", u"en"}}));
    EXPECT_TRUE(fren.starts_with(u"<Features><VendorCode>Harlan</VendorCode>\n"));
    EXPECT_TRUE(Holds(fren, u"<FL><Name>Input</Name>\n<UIName>Input</UIName>\n"));
    EXPECT_TRUE(Holds(fren, u"<UIName>Recognize email prefix quoting (e.g. '>>>')</UIName>\n"));
    // Searches for a second "<FL>" behind the first. French into English has no output options, so
    // the group "Input" must be the only one.
    EXPECT_EQ(fren.find(u"<FL>", fren.find(u"<FL>") + 1), std::u16string::npos);
}

TEST(FeaturesDocumentTest, Switches) {
    ScratchInstallation install;
    // The letters E and S stand before the domain's abbreviation in the file name. Only two of the
    // four domains get a file, so the expected list holds business and medical and also proves
    // that missing files are left out.
    for (const char* file : {"enes/ESbus.idd", "enes/ESmed.idd", "enes/User Dictionaries/A.enes"}) {
        install.AddFile(file);
    }
    const OptionMap enes = {
        {u"SourceLanguage", u"en"}, {u"TranslationLanguage", u"es"}, {u"UDFolders_0", u" "}};
    auto read = [&](const CapabilityFlags& flags) {
        // The starting values differ from the expected vendor code "Harlan" and browsing level 2,
        // so those checks pass only if FromXml has really read them from the reply.
        FeatureSet set(u"", 1, 1);
        set.FromXml(Reply(enes, flags, install.Base()));
        return set;
    };

    const FeatureSet off = read(kAllOff);
    EXPECT_FALSE(off.supportCreatingUDs);
    EXPECT_FALSE(off.supportDeletingUDs);
    EXPECT_TRUE(off.technicalDictionaries.empty());
    EXPECT_TRUE(off.userDictionaries.empty());

    const FeatureSet on = read({true, true, true});
    EXPECT_TRUE(on.supportCreatingUDs);
    EXPECT_TRUE(on.supportDeletingUDs);
    EXPECT_EQ(on.technicalDictionaries, (std::vector<TechnicalDictionaryInfo>{
                                            {u"business", u"Business"}, {u"medical", u"Medical"}}));
    // The folder value " " lists the user-dictionary folder itself, so the entry is the bare name
    // "A", without extension or folder prefix.
    EXPECT_EQ(on.userDictionaries, std::vector<std::u16string>{u"A"});
    EXPECT_EQ(on.vendorCode, u"Harlan");
    EXPECT_EQ(on.alternateWordLevel, 1);
    EXPECT_EQ(on.browsingLevel, 2);
    EXPECT_FALSE(on.isCompositeEngine);
    EXPECT_EQ(on.topLevelFeatures,
              (OptionMap{{u"MaximumDictionaries", u"50"}, {u"MaximumUserDictionaries", u"50"}}));
}

TEST(FeaturesDocumentTest, CreatingNeedsUserDictionaries) {
    const std::u16string reply = XmlUnescape(Reply({}, {false, true, false}));
    EXPECT_TRUE(Holds(reply,
                      u"<SupportCreatingUDs>0</SupportCreatingUDs>\n"
                      u"<SupportDeletingUDs>0</SupportDeletingUDs>\n"));
}

TEST(FeaturesDocumentTest, RefusedFoldersAndCodesLeaveTheDocumentWhole) {
    ScratchInstallation install;
    install.AddFile("enes/User Dictionaries/A.enes");
    install.AddFile("outside/B.enes");
    std::filesystem::create_directory_symlink(install.Base() + "outside",
                                              install.Base() + "enes/User Dictionaries/Link");
    // The reasons differ: ".." is no plain name, "/etc" starts with an empty part, "Work/../.."
    // has ".." behind a folder that does not exist, "*" is a wildcard, and "Link" resolves to a
    // folder outside. In the last pair the source code "e/" is at fault, while the folder value is
    // valid.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"en", u".."}, {u"en", u"/etc"}, {u"en", u"Work/../.."},
        {u"en", u"*"},  {u"en", u"Link"}, {u"e/", u" "},
    };
    for (const auto& [source, folder] : cases) {
        FeatureSet read(u"", 1, 1);
        read.FromXml(Reply({{u"SourceLanguage", std::u16string(source)},
                            {u"TranslationLanguage", u"es"},
                            {u"UDFolders_0", std::u16string(folder)}},
                           {true, true, true}, install.Base()));
        EXPECT_EQ(read.vendorCode, u"Harlan");
        // A refused value costs only the user dictionaries; the vendor code and the option groups
        // must still arrive.
        EXPECT_FALSE(read.groups.empty());
        EXPECT_TRUE(read.userDictionaries.empty()) << WideToNarrowAcp(folder);
    }
}

class FeaturesSwitchesTest : public testing::ScratchHivesTest {};

// The switches are read once per process: this must be the first reply of
// its process that reads them (ctest runs every test alone).
TEST_F(FeaturesSwitchesTest, ReplyReadsTheMachineHive) {
    ASSERT_EQ(MachineHive().CreateKey(std::string(kServiceKeyPath)), 0);
    Registry key(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath));
    // Only this switch is written. Expecting 1 for creating and deleting therefore also relies on
    // the creating switch being on when the key has no value for it.
    ASSERT_EQ(key.WriteDword("SupportsUserDictionaries", 1), 0);
    const std::u16string reply = XmlUnescape(BuildFeaturesXml(MakeOptions({})));
    EXPECT_TRUE(Holds(reply,
                      u"<SupportCreatingUDs>1</SupportCreatingUDs>\n"
                      u"<SupportDeletingUDs>1</SupportDeletingUDs>\n"));
}

TEST(FeaturesDocumentTest, MessageLanguageOfTheThreadIsKept) {
    // Sets a language other than that of the request, so that a reply which failed to restore the
    // thread's setting would leave French behind and be noticed.
    const ScopedMessageLanguage italian(kMessageLanguageItalian);
    EXPECT_TRUE(Holds(Reply({{u"UILanguage", u"fr"}}), u"Entr\u00E9e"));
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageItalian);
}

TEST(FeaturesDocumentTest, ConcurrentRepliesKeepTheirLanguages) {
    const std::u16string german = Reply({{u"UILanguage", u"de"}});
    const std::u16string french = Reply({{u"UILanguage", u"fr"}});
    // If the two replies were equal, a mix-up of languages between the threads could not show
    // below.
    ASSERT_NE(german, french);
    auto run = [](std::u16string_view ui, const std::u16string& expected, bool* same) {
        for (int i = 0; i < 200 && *same; ++i) {
            *same = Reply({{u"UILanguage", std::u16string(ui)}}) == expected;
        }
    };
    bool germanSame = true;
    bool frenchSame = true;
    // Each thread writes only its own flag, and the flags are read after both joins, so they need
    // no lock. The expected texts go by reference and outlive the threads.
    std::thread a(run, u"de", std::cref(german), &germanSame);
    std::thread b(run, u"fr", std::cref(french), &frenchSame);
    a.join();
    b.join();
    EXPECT_TRUE(germanSame);
    EXPECT_TRUE(frenchSame);
}

}  // namespace
}  // namespace comserver

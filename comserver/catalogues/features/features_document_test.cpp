#include "comserver/catalogues/features/features_document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "comserver/catalogues/features/feature_records.h"
#include "comserver/catalogues/features/features_testing.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

using testing::MakeOptions;
using testing::ScratchInstallation;

// English into German for a German interface, all switches off.
constexpr std::u16string_view kGoldenEnDe =
    uR"(<Features>&lt;VendorCode&gt;Harlan&lt;/VendorCode&gt;
&lt;SupportAlternateWord&gt;S&lt;/SupportAlternateWord&gt;
&lt;SupportsDictionaryBrowsing&gt;E&lt;/SupportsDictionaryBrowsing&gt;
&lt;IsCompositeEngine&gt;0&lt;/IsCompositeEngine&gt;
&lt;SupportCreatingUDs&gt;0&lt;/SupportCreatingUDs&gt;
&lt;SupportDeletingUDs&gt;0&lt;/SupportDeletingUDs&gt;
&lt;TopLevelFeatures&gt;&lt;t:Option Name="MaximumDictionaries"&gt;50&lt;/t:Option&gt;
&lt;t:Option Name="MaximumUserDictionaries"&gt;50&lt;/t:Option&gt;&lt;/TopLevelFeatures&gt;
&lt;FL&gt;&lt;Name&gt;Input&lt;/Name&gt;
&lt;UIName&gt;Eingabe&lt;/UIName&gt;
&lt;SourceLanguage&gt;1&lt;/SourceLanguage&gt;
&lt;F&gt;&lt;Name&gt;HandleInputEMailPrefixes&lt;/Name&gt;
&lt;UIName&gt;Email-Zitaten-Präfix erkennen (z.B. '&gt;&gt;&gt;')&lt;/UIName&gt;
&lt;Type&gt;CheckBox&lt;/Type&gt;
&lt;DefaultValue&gt;1&lt;/DefaultValue&gt;
&lt;/F&gt;
&lt;/FL&gt;
&lt;FL&gt;&lt;Name&gt;Output&lt;/Name&gt;
&lt;UIName&gt;Ausgabe&lt;/UIName&gt;
&lt;SourceLanguage&gt;1&lt;/SourceLanguage&gt;
&lt;F&gt;&lt;Name&gt;Gender&lt;/Name&gt;
&lt;UIName&gt;&amp;Autor Geschlecht&lt;/UIName&gt;
&lt;Type&gt;Combo&lt;/Type&gt;
&lt;DefaultValue&gt;Male&lt;/DefaultValue&gt;
&lt;V&gt;&lt;Name&gt;Male&lt;/Name&gt;
&lt;UIName&gt;männlich&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Female&lt;/Name&gt;
&lt;UIName&gt;weiblich&lt;/UIName&gt;
&lt;/V&gt;
&lt;/F&gt;
&lt;F&gt;&lt;Name&gt;Formality&lt;/Name&gt;
&lt;UIName&gt;&amp;Anrede&lt;/UIName&gt;
&lt;Type&gt;Combo&lt;/Type&gt;
&lt;DefaultValue&gt;Formal&lt;/DefaultValue&gt;
&lt;V&gt;&lt;Name&gt;Formal&lt;/Name&gt;
&lt;UIName&gt;Formal&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Familiar&lt;/Name&gt;
&lt;UIName&gt;Familiär&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Formal Plural&lt;/Name&gt;
&lt;UIName&gt;Formal - Plural&lt;/UIName&gt;
&lt;/V&gt;
&lt;V&gt;&lt;Name&gt;Familiar Plural&lt;/Name&gt;
&lt;UIName&gt;Familiär - Plural&lt;/UIName&gt;
&lt;/V&gt;
&lt;/F&gt;
&lt;/FL&gt;
</Features>
)";

constexpr CapabilityFlags kAllOff{};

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
        kGoldenEnDe);
}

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
    EXPECT_EQ(fren.find(u"<FL>", fren.find(u"<FL>") + 1), std::u16string::npos);
}

TEST(FeaturesDocumentTest, Switches) {
    ScratchInstallation install;
    for (const char* file : {"enes/ESbus.idd", "enes/ESmed.idd", "enes/User Dictionaries/A.enes"}) {
        install.AddFile(file);
    }
    const OptionMap enes = {
        {u"SourceLanguage", u"en"}, {u"TranslationLanguage", u"es"}, {u"UDFolders_0", u" "}};
    auto read = [&](const CapabilityFlags& flags) {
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
    EXPECT_EQ(on.userDictionaries, std::vector<std::u16string>{u"A"});
    EXPECT_EQ(on.vendorCode, u"Harlan");
    EXPECT_EQ(on.alternateWordLevel, 1);
    EXPECT_EQ(on.browsingLevel, 2);
    EXPECT_FALSE(on.isCompositeEngine);
    EXPECT_EQ(on.topLevelFeatures,
              (OptionMap{{u"MaximumDictionaries", u"50"}, {u"MaximumUserDictionaries", u"50"}}));
}

class FeaturesSwitchesTest : public testing::ScratchHivesTest {};

// The switches are read once per process: this must be the first reply of
// its process that reads them (ctest runs every test alone).
TEST_F(FeaturesSwitchesTest, ReplyReadsTheMachineHive) {
    ASSERT_EQ(MachineHive().CreateKey(std::string(kServiceKeyPath)), 0);
    Registry key(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath));
    ASSERT_EQ(key.WriteDword("SupportsUserDictionaries", 1), 0);
    const std::u16string reply = XmlUnescape(BuildFeaturesXml(MakeOptions({})));
    EXPECT_TRUE(Holds(reply,
                      u"<SupportCreatingUDs>1</SupportCreatingUDs>\n"
                      u"<SupportDeletingUDs>1</SupportDeletingUDs>\n"));
}

TEST(FeaturesDocumentTest, MessageLanguageOfTheThreadIsKept) {
    const ScopedMessageLanguage italian(kMessageLanguageItalian);
    EXPECT_TRUE(Holds(Reply({{u"UILanguage", u"fr"}}), u"Entr\u00E9e"));
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageItalian);
}

TEST(FeaturesDocumentTest, ConcurrentRepliesKeepTheirLanguages) {
    const std::u16string german = Reply({{u"UILanguage", u"de"}});
    const std::u16string french = Reply({{u"UILanguage", u"fr"}});
    ASSERT_NE(german, french);
    auto run = [](std::u16string_view ui, const std::u16string& expected, bool* same) {
        for (int i = 0; i < 200 && *same; ++i) {
            *same = Reply({{u"UILanguage", std::u16string(ui)}}) == expected;
        }
    };
    bool germanSame = true;
    bool frenchSame = true;
    std::thread a(run, u"de", std::cref(german), &germanSame);
    std::thread b(run, u"fr", std::cref(french), &frenchSame);
    a.join();
    b.join();
    EXPECT_TRUE(germanSame);
    EXPECT_TRUE(frenchSame);
}

}  // namespace
}  // namespace comserver

/*
 * Exercises the Features option schema from three sides. Option groups are appended to a local
 * FeatureSet and compared as short strings or label by label, the label tables are checked for
 * text their code page can hold, and dictionary lookups run against a scratch installation folder
 * of empty files, since presence and name alone decide the result. The message language is scoped
 * around the calls that read labels. The fixture for user dictionaries builds one folder tree, and
 * its tests vary only the UDFolders values passed in.
 */
#include "comserver/catalogues/features/features_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "comserver/catalogues/features/features_elements.h"
#include "comserver/catalogues/features/features_labels.h"
#include "comserver/catalogues/features/features_testing.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

using testing::MakeOptions;
using testing::ScratchInstallation;

// "Gender/Formality4" for the options of the group "Output"; "" without it.
std::u16string OutputOptions(std::u16string_view source, std::u16string_view target) {
    FeatureSet set(u"", 1, 2);
    AddOutputGroup(set, source, target);
    // Must come before the reads of groups[0], because a direction without options appends no
    // group.
    if (set.groups.empty()) return u"";
    EXPECT_EQ(set.groups[0].name, u"Output");
    EXPECT_TRUE(set.groups[0].sourceLanguage);
    std::u16string names;
    for (const FeatureOption& option : set.groups[0].options) {
        if (!names.empty()) names += u"/";
        // Name, default and number of values run together with no separator: Gender with default
        // Male and two values reads "GenderMale2". A changed default or a dropped value therefore
        // shows up as a different string.
        names += option.name + option.defaultValue + IntToWide(int32_t(option.values.size()));
    }
    return names;
}

TEST(FeaturesOptionsTest, OutputGroupByDirection) {
    const std::u16string genderFormal = u"GenderMale2/FormalityFormal4";
    struct Case {
        std::u16string_view source, target, options;
    };
    // The near misses matter as much as the hits. "PT" and "pt-BR" are not "pt", so they get the
    // four-value Formality of any other target, while "EN" and "en-US" are not "en", so as sources
    // they get no group.
    const Case cases[] = {
        {u"en", u"pt", u"GenderMale2/FormalityInformal6"},
        {u"en", u"de", genderFormal},
        {u"en", u"fr", genderFormal},
        {u"en", u"it", genderFormal},
        {u"en", u"es", genderFormal},
        {u"en", u"en", genderFormal},
        {u"en", u"", genderFormal},
        {u"en", u"PT", genderFormal},
        {u"en", u"pt-BR", genderFormal},
        {u"pt", u"en", u"AudienceIndirect2"},
        {u"it", u"en", u"AudienceIndirect2"},
        {u"es", u"en", u"AudienceIndirect2"},
        {u"fr", u"de", u"FormalityFormal4"},
        {u"fr", u"it", u"AudienceIndirect2"},
        {u"fr", u"es", u"AudienceIndirect2"},
        {u"de", u"fr", genderFormal},
        {u"fr", u"en", u""},
        {u"de", u"en", u""},
        {u"EN", u"de", u""},
        {u"en-US", u"de", u""},
        {u"", u"en", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputOptions(c.source, c.target), c.options)
            << WideToNarrowAcp(c.source) << "->" << WideToNarrowAcp(c.target);
    }
}

TEST(FeaturesOptionsTest, LabelsFollowTheMessageLanguage) {
    // Has to be in place before the groups are added, because labels are picked by the thread's
    // message language at that moment.
    const ScopedMessageLanguage german(kMessageLanguageGerman);
    FeatureSet set(u"", 1, 2);
    AddInputGroup(set);
    AddOutputGroup(set, u"en", u"de");
    ASSERT_EQ(set.groups.size(), 2u);
    EXPECT_EQ(set.groups[0].uiName, u"Eingabe");
    EXPECT_EQ(set.groups[0].options[0].type, kType_CheckBox);
    EXPECT_EQ(set.groups[0].options[0].defaultValue, u"1");
    EXPECT_TRUE(set.groups[0].options[0].values.empty());
    EXPECT_EQ(set.groups[1].uiName, u"Ausgabe");
    EXPECT_EQ(set.groups[1].options[0].uiName, u"&Autor Geschlecht");
    EXPECT_EQ(set.groups[1].options[0].values[0].uiName, u"m\u00E4nnlich");
    EXPECT_EQ(set.groups[1].options[1].uiName, u"&Anrede");

    // Languages without label texts of their own fall back to English, and so does the kind of an
    // empty language code. The inner scope overrides the German one for a single round.
    for (const MessageLanguage kind :
         {kMessageLanguageJapanese, kMessageLanguageRussian, LanguageCodeToKind(u"")}) {
        const ScopedMessageLanguage other(kind);
        FeatureSet english(u"", 1, 2);
        AddInputGroup(english);
        EXPECT_EQ(english.groups[0].uiName, u"Input") << kind;
        EXPECT_EQ(BuildTechnicalDictionaryNames().at("legal"), "Legal") << kind;
    }
}

TEST(FeaturesOptionsTest, LabelsFitTheCodePageOfTheirColumn) {
    // Collects every label row as a bare array of column texts, so that groups, options, option
    // values and domains all pass through the same loop below.
    std::vector<const char* const*> rows = {InputGroupLabels().texts, OutputGroupLabels().texts,
                                            EMailPrefixesOptionLabels().texts};
    for (const FeatureOptionTable* table :
         {&AuthorGenderOptionTable(), &FormalityOptionTable(), &GenderedFormalityOptionTable(),
          &AudienceOptionTable()}) {
        rows.push_back(table->option.texts);
        for (const FeatureLabelRow& value : table->values) rows.push_back(value.texts);
    }
    for (const TechnicalDomainRow& domain : TechnicalDomainRows()) rows.push_back(domain.texts);
    for (const char* const* texts : rows) {
        for (int column = 0; column < kNameColumnCount; ++column) {
            const std::u16string wide = NarrowToWideAcp(texts[column]);
            // The Chinese column is held to code page 936, all others to 1252. A character missing
            // from that page cannot survive the trip to bytes and back, so the result would differ
            // from the wide text.
            const int32_t codePage = column == static_cast<int>(NameColumn::kChinese) ? 936 : 1252;
            const std::string bytes = WideToCodePage(wide.data(), wide.size(), codePage, false);
            EXPECT_EQ(CodePageToWide(bytes.data(), bytes.size(), codePage, false), wide)
                << texts[column];
        }
    }
    // The characters as the client is shown them.
    EXPECT_EQ(NarrowToWideAcp(AuthorGenderOptionTable().option.texts[int(NameColumn::kFrench)]),
              u"&Genre de l\u2019auteur");
    // The two blanks before the dash belong to the label and must be kept.
    EXPECT_EQ(std::string(FormalityOptionTable().values[3].texts[int(NameColumn::kDutch)]),
              "Bevriend  - Meervoud");
}

TEST(FeaturesOptionsTest, TechnicalDictionariesOfTheDirection) {
    ScratchInstallation install;
    // Two dictionaries fit English into Spanish. The other two files are decoys: one has the
    // letters of the reverse direction, the other the wrong extension.
    install.AddFile("enes/ESbus.idd");
    install.AddFile("enes/ESmed.idd");
    install.AddFile("enes/SEleg.idd");  // Spanish into English
    install.AddFile("enes/EScom.txt");
    EXPECT_EQ(TechnicalDictionaryAbbreviation("legal"), "leg");
    EXPECT_EQ(TechnicalDictionaryAbbreviation("Legal"), "");

    const ScopedMessageLanguage german(kMessageLanguageGerman);
    FeatureSet set(u"", 1, 2);
    const auto enes = MakeOptions({{u"SourceLanguage", u"en"}, {u"TranslationLanguage", u"es"}});
    AddTechnicalDictionaries(set, enes, install.Base());
    // The order follows the domain keys, not the labels: "business" precedes "medical" although
    // Wirtschaft sorts after Medizin.
    EXPECT_EQ(set.technicalDictionaries,
              (std::vector<TechnicalDictionaryInfo>{{u"business", u"Wirtschaft"},
                                                    {u"medical", u"Medizin"}}));

    // Both directions share the folder "enes"; only the letters in the file name tell them apart.
    // SEleg.idd therefore counts here, and ESbus.idd does not.
    const auto esen = MakeOptions({{u"SourceLanguage", u"es"}, {u"TranslationLanguage", u"en"}});
    EXPECT_TRUE(TechnicalDictionaryExists(esen, "legal", install.Base()));
    EXPECT_FALSE(TechnicalDictionaryExists(esen, "business", install.Base()));
    // ESbus.idd is present, so the refusal comes from the codes alone: a missing target, then a
    // source holding a character that is not a letter.
    for (const OptionMap& pairs :
         {OptionMap{{u"SourceLanguage", u"en"}},
          OptionMap{{u"SourceLanguage", u"e/"}, {u"TranslationLanguage", u"es"}}}) {
        EXPECT_FALSE(TechnicalDictionaryExists(MakeOptions(pairs), "business", install.Base()));
    }
}

// Gives each test its own tree with one file for each listing rule, plus one link leading out of
// the user-dictionary folder and one staying inside.
class UserDictionaryListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops before any file is made: with an empty base the relative paths would land in the
        // working directory.
        ASSERT_FALSE(m_install.Base().empty());
        // Covers the system prefix, a name with an inner dot that loses only its last extension, a
        // character XML cannot hold, the reverse direction, and two levels of subfolders.
        for (const char* file : {"_sys_base.enes", "Root.enes", "My.Dict.enes", "a<b.enes",
                                 "Other.esen", "Work/Job.enes", "Work/Deep/Inner.enes"}) {
            m_install.AddFile(kFolder + file);
        }
        m_install.AddFile("outside/Secret.enes");
        // The links come after the files because AddFile creates the folder they are placed in.
        std::filesystem::create_directory_symlink(m_install.Base() + "outside",
                                                  m_install.Base() + kFolder + "Link");
        std::filesystem::create_directory_symlink(m_install.Base() + kFolder + "Work/Deep",
                                                  m_install.Base() + kFolder + "Near");
    }

    std::vector<std::u16string> List(OptionMap folders) {
        folders.emplace(u"SourceLanguage", u"en");
        folders.emplace(u"TranslationLanguage", u"es");
        return ListUserDictionaries(MakeOptions(folders), m_install.Base());
    }

    const std::string kFolder = "enes/User Dictionaries/";
    ScratchInstallation m_install;
};

TEST_F(UserDictionaryListTest, RootThenSubfolders) {
    // The single space lists the root without a prefix. Inner is absent because a folder's
    // subfolders are not searched.
    EXPECT_EQ(List({{u"UDFolders_0", u" "}, {u"UDFolders_1", u"Work"}}),
              (std::vector<std::u16string>{u"My.Dict", u"Root", u"Work\\Job"}));
    // Either separator is accepted, and the value is repeated as given before the added backslash.
    // Two spellings of one folder list its file twice.
    EXPECT_EQ(List({{u"UDFolders_0", u"Work\\Deep"}, {u"UDFolders_1", u"Work/Deep"}}),
              (std::vector<std::u16string>{u"Work\\Deep\\Inner", u"Work/Deep\\Inner"}));
    // A link that stays inside the folder counts.
    EXPECT_EQ(List({{u"UDFolders_0", u"Near"}}), std::vector<std::u16string>{u"Near\\Inner"});
    // Numbering starts at 0 and ends at the first gap, so Work at index 1 is not reached when
    // index 0 is absent or empty.
    EXPECT_TRUE(List({{u"UDFolders_1", u"Work"}}).empty());
    EXPECT_TRUE(List({{u"UDFolders_0", u""}, {u"UDFolders_1", u"Work"}}).empty());
}

TEST_F(UserDictionaryListTest, FoldersOutsideOrNotPlainAddNothing) {
    // The form of the value counts, not just where it leads: the last one ends in the real Work
    // folder but is refused for its "..". "Work/" and the doubled backslash have an empty part.
    // "Link" looks plain, but its real path lies outside. "Missing" is a plain name with no folder
    // behind it.
    const std::u16string_view refused[] = {
        u"..",   u"/etc",    u"Work/../..", u"*",
        u"Wo?k", u".",       u"Work/",      u"Work\\\\Deep",
        u"Link", u"Missing", u"  ",         u"../enes/User Dictionaries/Work"};
    for (const std::u16string_view folder : refused) {
        EXPECT_TRUE(List({{u"UDFolders_0", std::u16string(folder)}}).empty())
            << WideToNarrowAcp(folder);
    }
    // A refused folder takes nothing from the ones after it.
    EXPECT_EQ(List({{u"UDFolders_0", u".."}, {u"UDFolders_1", u"Work"}}),
              std::vector<std::u16string>{u"Work\\Job"});

    // The single space would list the root for a valid direction, so the empty result is due to
    // the source code "e/".
    const auto badCode = MakeOptions(
        {{u"SourceLanguage", u"e/"}, {u"TranslationLanguage", u"es"}, {u"UDFolders_0", u" "}});
    EXPECT_TRUE(ListUserDictionaries(badCode, m_install.Base()).empty());
}

// The checked listing refuses the whole request for one refused folder
// value, wherever it stands; a folder that is not there is no refusal.
TEST_F(UserDictionaryListTest, CheckedListingFailsOnARefusedFolder) {
    auto checked = [&](OptionMap folders, std::vector<std::u16string>* entries) {
        folders.emplace(u"SourceLanguage", u"en");
        folders.emplace(u"TranslationLanguage", u"es");
        // A leftover entry shows that the call replaces the caller's list, on failure as well as
        // on success.
        entries->push_back(u"stale");
        return ListUserDictionariesChecked(MakeOptions(folders), m_install.Base(), entries);
    };
    std::vector<std::u16string> entries;
    // The valid root folder comes first and would list two names by itself, so the empty result
    // proves that a later refusal discards everything. "a/../b" is refused although it would
    // resolve to a path inside.
    for (const std::u16string_view folder :
         {u"../../etc", u"/var", u"a/../b", u"*", u"Link", u"Work\\\\Deep"}) {
        EXPECT_FALSE(
            checked({{u"UDFolders_0", u" "}, {u"UDFolders_1", std::u16string(folder)}}, &entries))
            << WideToNarrowAcp(folder);
        EXPECT_TRUE(entries.empty());
    }
    EXPECT_TRUE(checked({{u"UDFolders_0", u"Missing"}, {u"UDFolders_1", u"Work"}}, &entries));
    EXPECT_EQ(entries, std::vector<std::u16string>{u"Work\\Job"});
}

}  // namespace
}  // namespace comserver

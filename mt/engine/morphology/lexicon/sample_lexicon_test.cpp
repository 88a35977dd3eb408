// Lexicons over the sample installation: the built general dictionaries
// and the compiled morphology tables, alone and in a dictionary list with a
// table dictionary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/features/infl_feature_rules.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class SampleLexiconTest : public ::testing::Test {
  protected:
    SampleLexiconTest() : physical_(VANTREL_TEST_DATA_DIR) {}
    static T_DICT_ISAM* OpenIsam(const char* name, int32_t language, int32_t other) {
        auto* dict = new T_DICT_ISAM(
            language, other, CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + name).c_str()));
        EXPECT_FALSE(dict->HasError()) << name << " " << dict->GetStatus();
        return dict;
    }
    CLexicon Open(const char* name, int32_t language, int32_t other) {
        return CLexicon(&physical_, language, other, OpenIsam(name, language, other));
    }
    // The headwords of the lines a word as written ends with.
    std::vector<std::string> Lookup(CLexicon& lexicon, const char* text,
                                    bool sentenceStart = false) {
        CLexiconRep& body = *lexicon.GetBody();
        CStrDynLang word(body.GetLanguage(), text);
        CLexiconData data(body.GetLanguage(), body.GetOtherLanguage());
        std::vector<std::string> out;
        if (!body.LookupNormalised(word, data)) return out;
        if (!body.SelectLinesBySpelling(sentenceStart, word, data)) return out;
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            out.push_back(Text(data.GetLineHeadword(i)) + "/" + Text(data.GetLineTranslation(i)));
        }
        return out;
    }
    CPhysical physical_;
};

using Lines = std::vector<std::string>;

TEST_F(SampleLexiconTest, EnglishWordsThroughTheGeneralDictionary) {
    CLexicon english = Open("EGGEN", 1000, 1002);
    ASSERT_FALSE(english.IsUnusable()) << english.GetBody()->status;
    EXPECT_EQ(Lookup(english, "house"), (Lines{"house/Haus"}));
    EXPECT_EQ(Lookup(english, "went"), (Lines{"go/gehen"}));
    // Spelling variants reach the lines of their dictionary spelling.
    for (const char* w : {"colour", "centre"}) {
        CStrDynLang word(1000, w);
        CLexiconData data(1000, 1002);
        ASSERT_TRUE(english.GetBody()->LookupNormalised(word, data)) << w;
        EXPECT_EQ(Text(data.GetLookupKey()), w);
        EXPECT_EQ(Text(data.GetLineTranslation(0)), w[1] == 'o' ? "Farbe" : "Zentrum");
    }
    EXPECT_EQ(Lookup(english, "PARIS"), (Lines{"Paris/Paris"}));
    EXPECT_EQ(Lookup(english, "paris"), Lines{});
    EXPECT_EQ(Lookup(english, "The", true), (Lines{"the/der"}));
    EXPECT_EQ(Lookup(english, "cafe"), (Lines{"caf\xE9/Caf\xE9"}));
    EXPECT_EQ(Lookup(english, "[house]"), Lines{});
    EXPECT_EQ(english.GetBody()->status, 0);
}

// The personal pronouns' forms are one word each, their case in the
// analysis: "her" is the object of "she", not a pronoun of its own; "it" and
// "you" may be either case. "her" also has the line of its possessive
// determiner.
TEST_F(SampleLexiconTest, EnglishPronounsKnowTheirObjectForms) {
    constexpr int32_t kSubject = 8, kObject = 9;
    constexpr uint8_t kPronounPos = 14;
    struct Case {
        const char* written;
        const char* headword;
        bool subject, object;
        uint8_t persons;  // 1, 2, 4 first to third singular; 8, 16, 32 plural
        bool determiner = false;
    };
    const Case cases[] = {
        {"I", "I", true, false, 1},        {"me", "I", false, true, 0},
        {"he", "he", true, false, 4},      {"him", "he", false, true, 0},
        {"she", "she", true, false, 4},    {"her", "she", false, true, 0, true},
        {"we", "we", true, false, 8},      {"us", "we", false, true, 0},
        {"they", "they", true, false, 32}, {"them", "they", false, true, 0},
        {"it", "it", true, true, 4},       {"you", "you", true, true, 18},
    };
    const CInflFeatureTable& table = GetInflectionFeatureTable(1000);
    for (const char* name : {"ESGEN", "EFGEN", "EIGEN", "EPGEN", "EGGEN"}) {
        CLexicon english = Open(name, 1000, 1001);
        for (const Case& c : cases) {
            CStrDynLang word(1000, c.written);
            CLexiconData data(1000, 1001);
            ASSERT_TRUE(english.GetBody()->LookupNormalised(word, data))
                << name << " " << c.written;
            ASSERT_TRUE(english.GetBody()->SelectLinesBySpelling(false, word, data));
            ASSERT_EQ(data.GetLineCount(), c.determiner ? 2u : 1u) << name << " " << c.written;
            uint32_t line = 0;
            while (line < data.GetLineCount() && data.GetLinePos(line, false) != kPronounPos)
                ++line;
            ASSERT_LT(line, data.GetLineCount()) << name << " " << c.written;
            EXPECT_EQ(Text(data.GetLineHeadword(line)), c.headword) << name;
            const CInflectionMap map = data.GetLineFeatureMap(line);
            EXPECT_EQ(InflFeatureMatchTable(table, 14, kSubject, map), c.subject)
                << name << " " << c.written;
            EXPECT_EQ(InflFeatureMatchTable(table, 14, kObject, map), c.object)
                << name << " " << c.written;
            EXPECT_EQ(map.GetAt(2), c.persons) << name << " " << c.written;
        }
    }
}

TEST_F(SampleLexiconTest, AccentsAndCaseInFrenchAndGerman) {
    CLexicon french = Open("FEGEN", 1003, 1000);
    EXPECT_EQ(Lookup(french, "Ecole", true), (Lines{"\xE9"
                                                    "cole/school"}));
    EXPECT_EQ(Lookup(french, "ecole"), (Lines{"\xE9"
                                              "cole/school"}));
    CLexicon german = Open("GEGEN", 1002, 1000);
    EXPECT_EQ(Lookup(german, "haus"), (Lines{"Haus/house"}));
}

// One noun line of a headword, as a table dictionary's edits take it.
CDictEntryList OneLine(const char* headword, const char* translation) {
    CDictEntry entry;
    entry.MakeUnique();
    entry.GetMutableRep()->Reset();
    entry.SetHeadword(headword);
    entry.SetTranslation(translation);
    entry.GetMutableRep()->partOfSpeech = 1;
    CDictEntryList lines;
    lines.entries.Add(entry);
    return lines;
}

// A dictionary list that tells when it is deleted.
class WatchedList : public T_DICT_LIST {
  public:
    WatchedList(bool* deleted) : T_DICT_LIST(1000, 1002), deleted_(deleted) {}
    ~WatchedList() override { *deleted_ = true; }

  private:
    bool* deleted_;
};

// The English general dictionary followed by a user table dictionary made
// in a scratch folder.
class ListLexiconTest : public SampleLexiconTest {
  protected:
    std::string UserBase() const { return scratch_.File("ENUSER"); }
    // A new user dictionary holding one line per {headword, translation}.
    T_DICT_TBL* NewUser(std::initializer_list<std::pair<const char*, const char*>> words) {
        auto* user = new T_DICT_TBL(1000, 1002, CStrDyn(UserBase().c_str()), T_DICT_TBL::kCreate,
                                    CStrDyn("user words"));
        EXPECT_EQ(user->GetStatus(), 0);
        for (const auto& [headword, translation] : words) {
            CDictEntryList lines = OneLine(headword, translation);
            EXPECT_EQ(user->AddEntries(0, CStrDyn(headword), &lines, nullptr), 0) << headword;
        }
        return user;
    }
    // A lexicon of the language over the general dictionary and a user
    // dictionary with those words; the lexicon owns the list.
    CLexicon Make(std::initializer_list<std::pair<const char*, const char*>> words,
                  int32_t language = 1000) {
        auto* list = new WatchedList(&deleted_);
        EXPECT_TRUE(list->AddMember(OpenIsam("EGGEN", 1000, 1002), CStrDyn("EGGEN"),
                                    T_DICT_LIST::kKindGeneral));
        EXPECT_TRUE(list->AddMember(NewUser(words), CStrDyn(UserBase().c_str()), 1));
        list_ = list;
        return CLexicon(&physical_, language, 1002, list);
    }

    testing::ScratchDir scratch_;
    T_DICT_LIST* list_ = nullptr;
    bool deleted_ = false;
};

TEST_F(ListLexiconTest, WordsOfBothMembersInMemberOrder) {
    CLexicon lexicon = Make({{"house", "Geb\xE4ude"}, {"greenhouse", "Treibhaus"}});
    ASSERT_FALSE(lexicon.IsUnusable()) << lexicon.GetBody()->status;
    EXPECT_EQ(Lookup(lexicon, "house"), (Lines{"house/Haus", "house/Geb\xE4ude"}));
    EXPECT_EQ(Lookup(lexicon, "Greenhouse", true), (Lines{"greenhouse/Treibhaus"}));
    EXPECT_EQ(Lookup(lexicon, "went"), (Lines{"go/gehen"}));
    EXPECT_EQ(lexicon.GetBody()->status, 0);
}

TEST_F(ListLexiconTest, UnknownLanguageKeepsItsStatusAndTheLastReleaseDeletesTheList) {
    CLexicon lexicon = Make({{"greenhouse", "Treibhaus"}}, 999);
    ASSERT_NE(lexicon.GetBody(), nullptr);
    EXPECT_EQ(lexicon.GetBody()->status, 3000);
    EXPECT_TRUE(lexicon.IsUnusable());
    CLexiconData data(999, 1002);
    EXPECT_FALSE(lexicon.GetBody()->AnalyseKnownWord(CStrDynLang(999, "GREENHOUSE"), data));
    EXPECT_FALSE(lexicon.GetBody()->AnalyseKnownWord(CStrDynLang(999, "HOUSE"), data));

    CLexicon copy;
    copy.Assign(lexicon);
    lexicon.Release();
    EXPECT_FALSE(deleted_);
    copy.Release();
    EXPECT_TRUE(deleted_);
    EXPECT_TRUE(copy.IsUnusable());
    // The user dictionary was closed with the list: it opens again, and
    // holds what was written.
    T_DICT_TBL reopened(1000, 1002, CStrDyn(UserBase().c_str()), T_DICT_TBL::kOpen, CStrDyn());
    EXPECT_EQ(reopened.GetStatus(), 0);
    EXPECT_EQ(reopened.GetEntryCount(), 1);
}

TEST_F(ListLexiconTest, AbbreviationPartnersAcrossTheMembers) {
    // The list holds the members' abbreviation keys in member order:
    // DR. of the general dictionary, then the user dictionary's.
    CLexicon lexicon = Make({{"Dr.", "Dr."}, {"etc.", "usw."}});
    EXPECT_EQ(Text(lexicon.GetFirstAbbreviation()), "DR.");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("DR.")), "ETC.");
    // Only the identical text matches a stored key.
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("Dr.")), "");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("dr.")), "");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("ETC.")), "");  // the last has no partner

    // An entry written through the list is seen by the next question.
    CDictEntryList lines = OneLine("z.b.", "e.g.");
    ASSERT_EQ(list_->AddEntries(1, CStrDyn("z.b."), &lines, nullptr), 0);
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("ETC.")), "Z.B.");
}

TEST_F(ListLexiconTest, AnEmptyAbbreviationListHasNoPartners) {
    auto* list = new T_DICT_LIST(1000, 1002);
    ASSERT_TRUE(
        list->AddMember(NewUser({{"greenhouse", "Treibhaus"}}), CStrDyn(UserBase().c_str()), 1));
    CLexicon lexicon(&physical_, 1000, 1002, list);
    EXPECT_EQ(lexicon.GetAbbreviations().GetSize(), 0u);
    EXPECT_EQ(Text(lexicon.GetFirstAbbreviation()), "");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("Dr.")), "");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("")), "");
}

TEST_F(ListLexiconTest, AUserDictionaryErrorReachesTheCallerOfTheLookup) {
    CLexicon lexicon = Make({{"greenhouse", "Treibhaus"}});
    CLexiconRep& body = *lexicon.GetBody();
    // Another owner of the user dictionary's table holds its lock.
    CStructBigSyntVantrel codec(1000, 1002);
    auto holder = CTableCT::ConstructOpen(
        CStrDyn((UserBase() + ".CDS").c_str()), CStrDyn((UserBase() + ".CDD").c_str()),
        CStrDyn((UserBase() + ".CDI").c_str()), &codec, CTableProperties());
    ASSERT_TRUE(holder->IsOpen()) << holder->state;
    ASSERT_TRUE(holder->LockTable());

    // The general dictionary knows "house", but the list's lookup fails as a
    // whole, and no spelling variant is tried after the error.
    for (const char* w : {"house", "greenhouse", "colour"}) {
        CStrDynLang word(1000, w);
        CLexiconData data(1000, 1002);
        EXPECT_FALSE(body.LookupNormalised(word, data)) << w;
        EXPECT_EQ(body.status, 35) << w;
        EXPECT_EQ(data.GetLineCount(), 0u) << w;
        body.status = 0;
    }

    holder->UnlockTable();
    EXPECT_EQ(Lookup(lexicon, "greenhouse"), (Lines{"greenhouse/Treibhaus"}));
    EXPECT_EQ(body.status, 0);
}

}  // namespace
}  // namespace MTBase

/*
 * Checks a lexicon over an in-memory dictionary: ownership, cached lookups, abbreviations,
 * spelling variants, cross-references, and the helpers for hyphenated and compound words. The
 * fixture first writes a small compiled English table, then Make builds a lexicon from the
 * fixture's physical tables and a new TestDict. Tests add words through the borrowed dict_ after
 * the lexicon exists, look them up through the lexicon or its body, and read the dictionary's
 * lookup counts to see what was really asked. Words are added as written but asked for by
 * upper-case key, so failing keys and counts use forms such as HOUSE.
 */
#include "mt/engine/morphology/lexicon/lexicon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mt/engine/dictionary/entries/abbreviation.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/morphology/testing/morph_fixture.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

using testing::MorphFixture;

// Verbs of code 1 form "went" from "go".
const char kEnglishTable[] = R"(
pos 0 base 0
code 1
pos 3 base 10
code 1
cat 1 chain go! went
)";

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// A dictionary that can fail a key with a back-end status and tells when
// it is deleted.
class TestDict : public testing::MemoryDict {
  public:
    // The flag must outlive the dictionary, because the destructor writes to it; with null the
    // deletion goes unreported.
    TestDict(bool* deleted = nullptr) : MemoryDict(kEnglish, 1001), deleted_(deleted) {}
    ~TestDict() override {
        if (deleted_ != nullptr) *deleted_ = true;
    }
    bool LookupWord(CStrDyn key, CDictionaryData* data) override {
        if (std::string(key.GetText(), key.GetLength()) == failingKey) {
            // The base class is not reached on this path, so the lookup is counted here; the tests
            // rely on the count to see that a failure is not retried.
            ++lookups[failingKey];
            SetStatus(42);
            return false;
        }
        if (!MemoryDict::LookupWord(key, data)) return false;
        for (uint32_t i = 0; i < data->GetLineCount(); ++i) {
            // Matched by the headword as written, not by the key, so "go" and "Go" can differ.
            // Only the result is changed; the stored word keeps its translation.
            auto it = translations.find(Text(data->GetLineHeadword(i)));
            if (it != translations.end()) data->SetLineTranslation(i, it->second.c_str());
        }
        return true;
    }
    int TotalLookups() const {
        int n = 0;
        for (const auto& [key, count] : lookups) n += count;
        return n;
    }
    std::string failingKey;
    // Translations that replace the stored ones, by headword.
    std::map<std::string, std::string> translations;

  private:
    bool* deleted_;
};

class LexiconTest : public ::testing::Test {
  protected:
    // The table has to be in place before Make, since a lexicon gets the fixture's physical tables
    // when it is built.
    void SetUp() override { fixture_.WriteTable(kEnglish, MorphFixture::Compile(kEnglishTable)); }
    // A lexicon over a new dictionary; the lexicon owns it.
    CLexicon Make(int32_t language = kEnglish) {
        dict_ = new TestDict(&deleted_);
        return CLexicon(&fixture_.Physical(), language, 1001, dict_);
    }
    MorphFixture fixture_;
    // Not to be used after the last lexicon sharing the body is released, which deletes the
    // dictionary.
    TestDict* dict_ = nullptr;
    bool deleted_ = false;
};

TEST_F(LexiconTest, UnknownLanguageKeepsItsStatusAndTheLastReleaseDeletesTheList) {
    CLexicon lexicon = Make(999);
    ASSERT_NE(lexicon.GetBody(), nullptr);
    // The body exists even though the language is unknown, so the status can be read from it; the
    // inflector is what is absent.
    EXPECT_EQ(lexicon.GetBody()->status, 3000);
    EXPECT_TRUE(lexicon.IsUnusable());
    EXPECT_EQ(lexicon.GetBody()->GetInflector().GetBody(), nullptr);
    dict_->AddWord("house", 1, 1);
    CLexiconData data(999, 1001);
    // The word is in the dictionary, but without an inflector the analysis still fails.
    EXPECT_FALSE(lexicon.GetBody()->AnalyseKnownWord(CStrDynLang(999, "HOUSE"), data));

    // The copy shares the body, so the first release leaves the dictionary alive and the second
    // deletes it.
    CLexicon copy(lexicon);
    lexicon.Release();
    EXPECT_FALSE(deleted_);
    copy.Release();
    EXPECT_TRUE(deleted_);
    EXPECT_TRUE(copy.IsUnusable());
}

TEST_F(LexiconTest, TranslationLookupsAreKeptUntilTheCacheIsCleared) {
    CLexicon lexicon = Make();
    dict_->AddWord("house", 1, 1);
    CLexiconData first(kEnglish, 1001);
    ASSERT_TRUE(lexicon.LookupInto("house", first, false));
    ASSERT_EQ(first.GetLineCount(), 1u);
    // Changes the caller's data only. The next lookup must not show "changed", which means the
    // cache does not share its lines with the caller.
    first.SetLineTranslation(0, "changed");
    // A line the kept result does not have yet.
    dict_->AddWord("house", 3, 1);
    CLexiconData again(kEnglish, 1001);
    ASSERT_TRUE(lexicon.LookupInto("house", again, false));
    // One line, although the dictionary now has two, shows that the answer came from the cache.
    ASSERT_EQ(again.GetLineCount(), 1u);
    EXPECT_NE(Text(again.GetLineTranslation(0)), "changed");
    // Data of another pair of languages is looked up afresh.
    CLexiconData other(kEnglish, 1002);
    ASSERT_TRUE(lexicon.LookupInto("house", other, false));
    // Two lines: the result kept for the pair 1000/1001 must not answer for 1000/1002.
    EXPECT_EQ(other.GetLineCount(), 2u);

    // Adding a word does not refresh kept results; it is clearing the cache that makes the second
    // line visible.
    lexicon.GetBody()->GetLookupCache().Clear();
    CLexiconData cleared(kEnglish, 1001);
    ASSERT_TRUE(lexicon.LookupInto("house", cleared, false));
    EXPECT_EQ(cleared.GetLineCount(), 2u);
    CLexiconData missing(kEnglish, 1001);
    EXPECT_FALSE(lexicon.LookupInto("garden", missing, false));
}

TEST_F(LexiconTest, AbbreviationPartners) {
    CLexicon lexicon = Make();
    EXPECT_FALSE(lexicon.IsUnusable());
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("Dr.")), "");
    // The two Add calls make one pair. It is read in one direction, from "Dr." to "Doctor", and
    // with exact case, so "dr." and "Doctor" find no partner.
    dict_->GetAbbreviations()->Add("Dr.");
    dict_->GetAbbreviations()->Add("Doctor");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("Dr.")), "Doctor");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("dr.")), "");
    EXPECT_EQ(Text(lexicon.FindAbbreviationPartner("Doctor")), "");
    EXPECT_EQ(Text(lexicon.GetFirstAbbreviation()), "Dr.");
    EXPECT_EQ(Text(CLexicon().FindAbbreviationPartner("Dr.")), "");
}

TEST_F(LexiconTest, LookupNormalisedFindsSpellingVariants) {
    CLexicon lexicon = Make();
    // "colorer" exists only for the case that needs two changes in a row.
    for (const char* w : {"house", "color", "center", "colorer"}) dict_->AddWord(w, 1, 1);
    struct Case {
        const char* word;
        const char* headword;
    } const cases[] = {
        {"house", "house"},
        {"colour", "color"},
        {"centre", "center"},
        // OUR -> OR misses, then RE -> ER works on COLORRE: COLORER.
        {"colourre", "colorer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        CStrDynLang word(kEnglish, c.word);
        CLexiconData data(kEnglish, 1001);
        ASSERT_TRUE(lexicon.GetBody()->LookupNormalised(word, data));
        ASSERT_GE(data.GetLineCount(), 1u);
        EXPECT_EQ(Text(data.GetLineHeadword(0)), c.headword);
        // The headword is the variant's, but the lookup key stays as written: "colour" finds
        // "color" and still reports "colour".
        EXPECT_EQ(Text(data.GetLookupKey()), c.word);
    }
    CStrDynLang missing(kEnglish, "flurb");
    CLexiconData data(kEnglish, 1001);
    EXPECT_FALSE(lexicon.GetBody()->LookupNormalised(missing, data));
    // A plain miss leaves status 0, which is how callers tell it from a back-end failure.
    EXPECT_EQ(lexicon.GetBody()->status, 0);
}

TEST_F(LexiconTest, RejectedFormsAndBackEndErrors) {
    CLexicon lexicon = Make();
    CLexiconRep& body = *lexicon.GetBody();
    for (const char* w : {"[x]", "ab c*"}) {
        CStrDynLang word(kEnglish, w);
        CLexiconData data(kEnglish, 1001);
        EXPECT_FALSE(body.LookupNormalised(word, data)) << w;
    }
    // Both forms are turned away before the dictionary is asked, so no key at all has been
    // counted.
    EXPECT_EQ(dict_->TotalLookups(), 0);
    CStrDynLang star(kEnglish, "abc*");
    CLexiconData data(kEnglish, 1001);
    // The result does not matter here; the count below shows that a starred single word gets
    // through with the star in its key.
    body.LookupNormalised(star, data);
    EXPECT_EQ(dict_->lookups["ABC*"], 1);

    // Given as the normalised key, since that is what the dictionary receives for "house".
    dict_->failingKey = "HOUSE";
    CStrDynLang house(kEnglish, "house");
    EXPECT_FALSE(body.LookupNormalised(house, data));
    EXPECT_EQ(body.status, 42);
    EXPECT_EQ(dict_->lookups["HOUSE"], 1);  // no variant tried after the error

    // The 42 stays in the body until something overwrites it, so the next check starts from a
    // cleared status.
    body.status = 0;
    int32_t matched = -1;
    CLexiconData prefix(kEnglish, 1001);
    // A prefix that matches nothing is still a success, with no lines.
    EXPECT_TRUE(body.LookupPrefixAndResolve("XYZ", matched, prefix));
    EXPECT_EQ(prefix.GetLineCount(), 0u);
}

TEST_F(LexiconTest, CrossReferencesTakeTheLinesOfTheirTarget) {
    CLexicon lexicon = Make();
    dict_->AddWord("go", 3, 1);
    dict_->AddWord("Go", 3, 1);  // another headword under the same key
    dict_->AddWord("went", 3, 1);
    dict_->translations["went"] = "@go, went";
    CLexiconRep& body = *lexicon.GetBody();
    CStrDynLang word(kEnglish, "went");
    CLexiconData data(kEnglish, 1001);
    ASSERT_TRUE(body.LookupNormalised(word, data));
    // The reference line becomes the line of "go" (not "Go"); the analysis
    // of "went" found the lines of GO after it.
    ASSERT_GE(data.GetLineCount(), 1u);
    // The target's line takes the place of the reference, so it comes first.
    EXPECT_EQ(Text(data.GetLineHeadword(0)), "go");
    EXPECT_EQ(Text(data.GetLineTranslation(0)), "t:go");
    // The second text keeps the headword of the line that referred here, so the way from "went" to
    // "go" is not lost.
    EXPECT_EQ(Text(data.GetLineRef(0).GetSecondText()), "went");
    EXPECT_EQ(Text(data.GetLookupKey()), "went");
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        EXPECT_NE(data.GetLineTranslation(i).GetCharAt(0), '@') << i;
    }

    // Resolved alone, the reference gives exactly the lines of "go".
    data = CLexiconData(kEnglish, 1001);
    // Reads the stored line without analysis, so no lines of GO stand beside the reference this
    // time.
    ASSERT_TRUE(body.LookupInDictionaries("WENT", data));
    ASSERT_TRUE(body.ResolveCrossReferences(data));
    // The key GO gives two lines; "Go" is dropped because its headword differs in case from the
    // target.
    ASSERT_EQ(data.GetLineCount(), 1u);
    EXPECT_EQ(Text(data.GetLineHeadword(0)), "go");

    // A target that does not exist drops the reference line.
    data.SetLineTranslation(0, "@nothing");
    // Dropping the only line is not a failure: the call returns true and leaves data empty.
    ASSERT_TRUE(body.ResolveCrossReferences(data));
    EXPECT_EQ(data.GetLineCount(), 0u);
}

TEST_F(LexiconTest, AReferenceWithoutUsableTargetLinesEndsTheResolution) {
    CLexicon lexicon = Make();
    dict_->AddWord("went", 3, 1);
    dict_->AddWord("gone", 3, 1);
    dict_->AddWord("Go", 3, 1);  // the key GO holds only another headword
    CLexiconRep& body = *lexicon.GetBody();
    CLexiconData data(kEnglish, 1001);
    // Builds one result with two lines, from "went" and "gone", and then turns both into
    // references.
    ASSERT_TRUE(body.LookupInDictionaries("WENT", data));
    CLexiconData gone(kEnglish, 1001);
    ASSERT_TRUE(body.LookupInDictionaries("GONE", gone));
    data.AddLine(gone.GetLineRef(0));
    data.SetLineTranslation(0, "@go, went");
    // This reference alone would be dropped, as in the test before. The first one ends the
    // resolution once "Go" is filtered out, so this one is never reached and survives.
    data.SetLineTranslation(1, "@nothing");
    ASSERT_TRUE(body.ResolveCrossReferences(data));
    ASSERT_EQ(data.GetLineCount(), 2u);  // both references stay unresolved
    EXPECT_EQ(Text(data.GetLineTranslation(0)), "@go, went");
    EXPECT_EQ(Text(data.GetLineTranslation(1)), "@nothing");
}

TEST_F(LexiconTest, HyphenPartLines) {
    CLexicon lexicon = Make();
    struct Case {
        const char* whole;
        const char* part;
        bool ok;
        int32_t length;
        const char* translation;  // of the line made
    } const cases[] = {
        {"ex-wife", "ex-", true, 2, "exex"},
        {"ex-wife", "wife", true, 4, "wifewife"},
        {"ex-wife", "ex-wife", true, 2, "exex"},
        {"exwife", "ex", false, 0, ""},    // no hyphen in the word
        {"-wife", "-wife", false, 0, ""},  // nothing before the hyphen
    };
    for (const Case& c : cases) {
        CLexiconData result(kEnglish, 1001);
        // Starts at -1 so that the 0 expected for refused words shows that the call wrote it.
        int32_t length = -1;
        EXPECT_EQ(
            lexicon.GetBody()->MakeHyphenPartLine(CStrDynLang(kEnglish, c.whole),
                                                  CStrDynLang(kEnglish, c.part), &length, result),
            c.ok)
            << c.whole << " " << c.part;
        EXPECT_EQ(length, c.length) << c.part;
        // A refused word makes no line, so there is no translation to read.
        if (c.ok) {
            EXPECT_EQ(Text(result.GetLineTranslation(0)), c.translation) << c.part;
        }
    }
}

TEST_F(LexiconTest, CompoundPartsByPlaceAndDiminutivesOfPhrases) {
    CLexicon lexicon = Make();
    CLexiconRep& body = *lexicon.GetBody();
    struct Case {
        uint8_t pos;
        bool last, first, inner;
    } const cases[] = {
        {1, true, true, true},     // nouns serve everywhere
        {15, false, true, true},   // a prefix never ends a compound
        {16, true, false, true},   // a suffix never begins one
        {6, false, false, false},  // prepositions serve nowhere
    };
    for (const Case& c : cases) {
        CLexiconData part(kEnglish, 1001);
        part.AddLine(CDictLine("x", c.pos, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));
        // The two flags are "last" and "first" in that order; with both false the part stands
        // inside the compound.
        EXPECT_EQ(body.IsCompoundPartUsable(part, true, false), c.last) << int(c.pos);
        EXPECT_EQ(body.IsCompoundPartUsable(part, false, true), c.first) << int(c.pos);
        EXPECT_EQ(body.IsCompoundPartUsable(part, false, false), c.inner) << int(c.pos);
    }
    // A recognisable value in the output argument shows whether a refused call touched it.
    CStrDynLang base(kEnglish, "kept");
    CLexiconData data(kEnglish, 1001);
    CStrDynLang twoWords(kEnglish, "two words");
    CStrDynLang starred(kEnglish, "word*");
    EXPECT_FALSE(body.TryDiminutive(twoWords, base, data));
    EXPECT_FALSE(body.TryDiminutive(starred, base, data));
    EXPECT_EQ(Text(base), "kept");  // refused before the split is asked
}

}  // namespace
}  // namespace MTBase

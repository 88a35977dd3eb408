/*
 * Checks the steps of language identification one by one, then the whole path on tiny profiles.
 * The free functions are run through tables of inputs and expected results, many of them at the
 * edge of a limit. For Identify, OwnProfiles installs made-up resources under the names the loader
 * looks for, so a test decides which languages exist and how far apart they lie. The identifier
 * loads on first use, so the resources must be in place before its first call.
 */
#include "comserver/common/langid/language_identifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "comserver/common/files/file_utilities.h"
#include "comserver/resources/resource_table.h"

namespace comserver {
namespace {

using Codes = std::vector<std::string>;

// A stored form: the mark, then the text as UTF-16LE.
std::string Stored(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first: U+7684 is stored as 84 76.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

TEST(PreDetectLanguage, TellingCharactersAndScripts) {
    struct Case {
        std::u16string text;
        const char* code;
        bool definitive;
        Codes candidates;
    };
    const Codes latin = {"nl", "en", "fr", "de", "it", "pl", "pt", "es", "tr"};
    const Codes cjk = {"zh_s", "zh_t", "ja", "ko"};
    // Several rows come in pairs around a limit: 50 and 51 units for the wider Chinese set, and
    // 201 and 202 units before a kana for the end of the scan.
    const Case cases[] = {
        {u"Stra\u00DFe und S\u00E3o", "de", true, {}},  // the first telling character wins
        {u"S\u00E3o Stra\u00DFe", "pt", true, {}},
        {u"\u00F1\u00E7\u00E9\u00FC\u0451", "ru", false, {"ru", "uk"}},  // nothing telling
        {u"Hello, world!", "de", false, latin},
        {std::u16string(1500, u'a'), "de", false, latin},
        {std::u16string(1501, u'a'), "de", false, latin},  // long ASCII text too
        {u"caf\u00E9", "de", false, latin},
        {u"o\u00F9 est", "fr", false, {"fr", "it"}},
        {u"\u0645\u0631\u062D\u0628\u0627", "ar", false, {"ar", "fa"}},
        {u"\u0661", "ar", true, {}},
        {u"\u05E9\u05DC\u05D5\u05DD", "he", true, {}},
        {u"\uD55C\uAD6D", "ko", true, {}},
        {std::u16string(50, u'\u4E2D'), "zh_s", false, cjk},
        {std::u16string(51, u'\u4E2D'), "zh_s", false, {"zh_s", "zh_t"}},
        {std::u16string(201, u'\u4E2D') + u"\u306E", "ja", true, {}},
        {std::u16string(202, u'\u4E2D') + u"\u306E", "zh_s", false, {"zh_s", "zh_t"}},
        {u"\u4E2D\u0434", "ru", false, {"ru", "uk"}},  // a later block overrides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        // Starts as the opposite of the expected value, so a function that forgot to write it
        // would fail.
        bool definitive = !c.definitive;
        // The old entry must vanish even when a telling character ends the scan at once.
        Codes candidates = {"stale"};
        EXPECT_EQ(PreDetectLanguage(c.text, &definitive, &candidates), c.code);
        EXPECT_EQ(definitive, c.definitive);
        EXPECT_EQ(candidates, c.candidates);
    }
}

TEST(NormalizeForIdentification, FoldsAndSpaces) {
    EXPECT_EQ(FoldCharacter(u'\u00C4', true), u'\u00E4');
    EXPECT_EQ(FoldCharacter(u'\u0141', true), u'a');
    // The low byte 0x7C is not checked again after folding, so a letter can become a bar, whereas
    // a typed bar becomes a space.
    EXPECT_EQ(FoldCharacter(u'\u017C', true), u'|');
    EXPECT_EQ(FoldCharacter(u'\u0120', true), u' ');
    EXPECT_EQ(FoldCharacter(u'1', true), u' ');
    EXPECT_EQ(FoldCharacter(u'{', false), u' ');
    // Without folding, a unit beyond ASCII passes through unchanged.
    EXPECT_EQ(FoldCharacter(u'\u00C4', false), u'\u00C4');

    struct Case {
        std::u16string text;
        std::u16string normalised;
        bool spaced;
    };
    // The Cyrillic row keeps its capitals because that language is not folded. In the Chinese row
    // the ASCII comma and space vanish, but U+3002 lies beyond ASCII and stays.
    const Case cases[] = {
        {u"Hello, world!", u" hello world ", true},
        {u"12 !! 3", u" ", true},
        {u"\u041F\u0440\u0438\u0432\u0435\u0442, \u041C\u0438\u0440",
         u" \u041F\u0440\u0438\u0432\u0435\u0442 \u041C\u0438\u0440 ", true},
        {u"\u4E2D\u6587, \u4E2D\u6587\u3002", u"\u4E2D\u6587\u4E2D\u6587\u3002", false},
    };
    for (const Case& c : cases) {
        std::u16string normalised = u"";
        // Begins with the wrong value to show that the call sets it.
        bool spaced = !c.spaced;
        EXPECT_EQ(NormalizeForIdentification(c.text, &normalised, &spaced, true, nullptr), "");
        EXPECT_EQ(normalised, c.normalised);
        EXPECT_EQ(spaced, c.spaced);
    }
    std::u16string untouched = u"x";
    bool spaced = false;
    EXPECT_EQ(NormalizeForIdentification(u"\u00DF", &untouched, &spaced, true, nullptr), "de");
    EXPECT_EQ(untouched, u"x");
    // With acceptDefinitive false the same letter is normalised instead. The result is appended,
    // so the earlier x stays in front.
    EXPECT_EQ(NormalizeForIdentification(u"\u00DF", &untouched, &spaced, false, nullptr), "");
    EXPECT_EQ(untouched, u"x \u00DF ");
}

TEST(ConfidenceLevel, ByRatioAndLength) {
    struct Case {
        float ratio;
        int length;
        int level;
    };
    // Ratio 1.9 gives 0 at length 50 but 1 at 150, because the long-text step never goes below 1.
    // Ratio 1.1 stays at 3 even at 5000 positions, as length counts only from 1.15 on.
    const Case cases[] = {
        {1.9f, 50, 0},   {1.9f, 150, 1},  {1.9f, 1200, 1},
        {1.5f, 50, 1},   {1.3f, 50, 2},   {1.3f, 150, 1},
        {1.17f, 50, 3},  {1.17f, 150, 2}, {1.17f, 1200, 1},
        {1.1f, 5000, 3}, {1.0f, 0, 3},    {std::numeric_limits<float>::quiet_NaN(), 50, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfidenceLevel(c.ratio, c.length), c.level) << c.ratio << " " << c.length;
    }
    EXPECT_EQ(ConfidenceWord(0), u"Very");
    EXPECT_EQ(ConfidenceWord(3), u"Not");
    EXPECT_EQ(ConfidenceWord(4), u"??? Unknown confidence");
    EXPECT_EQ(ConfidenceWord(-1), u"??? Unknown confidence");
}

TEST(LanguageGuess, RulesOut) {
    LanguageGuess german;
    german.code = "de";
    EXPECT_FALSE(german.RulesOut("de"));
    // A guess without a code rules nothing out.
    EXPECT_FALSE(LanguageGuess().RulesOut("de"));

    LanguageGuess french;
    french.code = "fr";
    french.confidence = 1;
    // At confidence 1 the empty candidate list does not matter.
    EXPECT_TRUE(french.RulesOut("de"));
    french.confidence = 3;
    french.length = 150;
    // At length 150 the ratio 1.1 is level 3, so de stays possible; 2.0 is level 1, so it is ruled
    // out. nl is not listed at all and counts as ruled out.
    french.candidates = {{"fr", 100, 1.0f}, {"de", 110, 1.1f}, {"it", 200, 2.0f}};
    EXPECT_FALSE(french.RulesOut("de"));
    EXPECT_TRUE(french.RulesOut("it"));
    EXPECT_TRUE(french.RulesOut("nl"));
    EXPECT_TRUE(french.RulesOut(""));
}

// An identifier over profiles given as texts.
class OwnProfiles {
  public:
    // Languages not passed in have no resource, so the identifier leaves them without a profile.
    explicit OwnProfiles(std::vector<std::pair<std::string, std::u16string>> profiles) {
        for (auto& [code, text] : profiles) {
            m_names.push_back("kTriGramDataSet_" + code + "_cooked");
            m_bytes.push_back(Stored(text));
        }
        // A second pass, after both vectors have stopped growing: growth moves the strings, which
        // would break a table entry that refers to them.
        for (std::size_t k = 0; k < m_names.size(); ++k) {
            m_table.push_back({"TRIG", m_names[k], m_bytes[k]});
        }
        m_installed = std::make_unique<ScopedResourceTable>(m_table);
    }
    // Constructed before the constructor body installs the table. This works because the profiles
    // are not loaded until the first identification or query.
    LanguageIdentifier identifier;

  private:
    std::vector<std::string> m_names, m_bytes;
    std::vector<ProgramResource> m_table;
    // Declared last and so destroyed first, while the table and the strings it was built from
    // still exist.
    std::unique_ptr<ScopedResourceTable> m_installed;
};

TEST(LanguageIdentifier, EmptyTextAndTellingCharacters) {
    OwnProfiles own({{"en", u" th\t100\t"}, {"de", u"en \t100\t"}});
    // The order is that of the identifier's own code list, not of the table passed in.
    EXPECT_EQ(own.identifier.LoadedLanguages(), (Codes{"en", "de"}));
    const LanguageGuess empty = own.identifier.Identify(u"");
    EXPECT_EQ(empty.code, "");
    EXPECT_EQ(empty.confidence, 3);
    EXPECT_EQ(empty.length, 0);
    EXPECT_TRUE(empty.candidates.empty());

    // U+00DF comes before U+00E3, so de is settled and nothing is scored, which leaves length at
    // 0.
    const LanguageGuess german = own.identifier.Identify(u"Gro\u00DF und S\u00E3o");
    EXPECT_EQ(german.code, "de");
    EXPECT_EQ(german.confidence, 0);
    EXPECT_EQ(german.length, 0);

    // Nothing but a space to score.
    const LanguageGuess none = own.identifier.Identify(u"12 !! 34");
    EXPECT_EQ(none.code, "");
    EXPECT_EQ(none.confidence, 3);
    EXPECT_EQ(none.length, 0);

    // Hello, world!: 13 normalised units, one chunk of 11 positions.
    const LanguageGuess hello = own.identifier.Identify(u"Hello, world!");
    // Positions are counted before the distances are judged, so the length does not depend on how
    // well the profiles fit.
    EXPECT_EQ(hello.length, 11);
}

TEST(LanguageIdentifier, ChineseScriptsAreNotHeldAgainstEachOther) {
    // Twenty units are few enough for ja to join the candidate set; ko is in it too but has no
    // profile here.
    const std::u16string text(20, u'\u7684');
    {
        OwnProfiles own(
            {{"zh_s", u"\u7684\t100\t"}, {"zh_t", u"\u7684\t100\t"}, {"ja", u"\u7684\t150\t"}});
        const LanguageGuess guess = own.identifier.Identify(text);
        EXPECT_EQ(guess.code, "zh_s");
        ASSERT_EQ(guess.candidates.size(), 3u);
        EXPECT_EQ(guess.candidates[1].code, "zh_t");
        EXPECT_FLOAT_EQ(guess.candidates[2].ratio, 1.5f);
        // The two Chinese profiles tie, which would mean level 3 if they were compared with each
        // other. Measured against ja, the ratio 1.5 gives level 1.
        EXPECT_EQ(guess.confidence, ConfidenceLevel(1.5f, 20));
    }
    {
        OwnProfiles own({{"zh_t", u"\u7684\t100\t"}, {"zh_s", u"\u7684\t100\t"}});
        const LanguageGuess guess = own.identifier.Identify(text);
        EXPECT_EQ(guess.code, "zh_s");  // equal distances: by code
        // With no third candidate, nothing speaks against Chinese.
        EXPECT_EQ(guess.confidence, 0);
    }
}

TEST(LanguageIdentifier, ZeroBestDistanceGivesNoNaN) {
    // en and de both come out at distance 0 and fr above it, so plain division would give 0/0 for
    // the first two.
    OwnProfiles own({{"en", u" ab\t0\t\nab \t0\t"},
                     {"de", u" ab\t0\t\nab \t0\t\nxy \t0\t"},
                     {"fr", u" ab\t500\t\nab \t500\t"}});
    const LanguageGuess guess = own.identifier.Identify(u"ab ab ab");
    ASSERT_EQ(guess.candidates.size(), 3u);
    EXPECT_EQ(guess.candidates[0].ratio, 1.0f);
    EXPECT_EQ(guess.candidates[1].ratio, 1.0f);
    EXPECT_FALSE(std::isnan(guess.candidates[2].ratio));
    // The runner-up has ratio 1, as close as the best, so the guess is not confident despite the
    // perfect match.
    EXPECT_EQ(guess.confidence, 3);
}

TEST(LanguageIdentifier, ChunkExcludingEveryLanguageKeepsTheEarlierCode) {
    // The profiles know "abc" only: after 250 positions of it come 500 of
    // "xyz", and the third chunk puts both languages over the threshold.
    OwnProfiles own({{"en", u" ab\t100\t\nabc\t100\t\nbc \t100\t\nc a\t100\t"},
                     {"de", u" ab\t100\t\nabc\t100\t\nbc \t100\t\nc a\t100\t"}});
    // The units come to 800 and normalise to 801, which leaves 799 positions. The third chunk ends
    // at 750, where the wider limit for up to 500 positions no longer applies.
    std::u16string text;
    while (text.size() < 250) text += u"abc ";
    while (text.size() < 800) text += u"xyz ";
    const LanguageGuess guess = own.identifier.Identify(text);
    // Both profiles are equal, so the earlier chunks chose de by code; the failing chunk leaves
    // that choice in place.
    EXPECT_EQ(guess.code, "de");
    EXPECT_EQ(guess.confidence, 3);
    EXPECT_TRUE(guess.candidates.empty());
    EXPECT_GT(guess.length, 500);  // more than one chunk
}

TEST(DumpCharacters, WritesTheDistinctUnitsInHex) {
    const std::string path = GetProgramFolder() + "/charDump.txt";
    { std::ofstream(path) << "stale\n"; }
    // The second a must not give a second line, and the old file content must be gone.
    DumpCharacters(u"abca");
    // Opened in binary mode so that the CR LF pairs reach the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "61\r\n62\r\n63\r\n");
    std::remove(path.c_str());
}

}  // namespace
}  // namespace comserver

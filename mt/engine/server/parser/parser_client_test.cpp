#include "mt/engine/server/parser/parser_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/libraries/mtbase/generic/symbol_table.h"
#include "mt/libraries/mtbase/mt_exception.h"

using MTBase::CAlignmentRecord;
using MTBase::CArrayDyn;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::testing::Firsts;
using MTBase::testing::InstallStandInParser;
using MTBase::testing::StandInParserBody;
using MTBase::testing::Thirds;
using ::testing::ElementsAre;

namespace {

// The engine code that ParserLanguageName turns into "eng", as the last test of the file shows.
constexpr int32_t kEnglish = 1000;

// A body whose every parse gives the same words.
class ScriptedParserBody : public CParserComponentRepBase {
  public:
    // Ignores the language and the text it is given, so a test can feed the client word types and
    // code units that no input would have to produce.
    MTBase::CUniStr GetComponentClassName() const override { return u"ParserComponent"; }
    SurfaceParserRef GetParser(const std::u16string&) override { return {&parser_, {}}; }
    std::vector<SurfaceSentence> ParseSentence(SurfaceParserRef&, const std::u16string&) override {
        return {sentence};
    }
    bool AddAbbreviations(SurfaceParserRef&, const std::vector<std::u16string>&) override {
        return true;
    }
    // `text` must outlive the body (a literal).
    void Add(std::u16string_view text, int32_t start, const char16_t* type) {
        // The length stays 0 because the server takes it from the text. `units` stays null too,
        // which is allowed since the literals outlive the sentence.
        sentence.words.push_back(
            {text, start, 0, MTBase::CGenericSymbolTable::Instance().Intern(type)});
    }

    SurfaceSentence sentence;

  private:
    CSurfaceLanguageParser parser_;
};

// A plain function rather than a capturing lambda, because ParserComponentFactory is a bare
// function pointer.
CParserComponentRepBase* MakeStandIn() {
    return new StandInParserBody({u"eng"});
}
CParserComponentRepBase* MakeGermanOnly() {
    return new StandInParserBody({u"ger"});
}

// Copies the token starts into a std::vector so that the gmock matchers can compare them.
std::vector<int32_t> Offsets(CAlignmentRecord& record) {
    const CArrayDyn<int32_t>& starts = record.GetAlignmentInfo().sourceUnitStarts;
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < starts.GetSize(); ++i) out.push_back(starts.GetAt(i));
    return out;
}

class ParserClientTest : public ::testing::Test {
  protected:
    // The handle and the factory belong to the process. A body left here would still be installed
    // in the next test, and the tests that begin with no component would fail.
    void TearDown() override {
        SetGlobalParserComponent(CParserComponentHandle());
        CParserComponentHandle::RegisterFactory(nullptr);
    }

    CStrTripleList Cut(const char* text, int32_t language = kEnglish) {
        return TokenizeWithParser(language, CStrDyn(text), &record_);
    }

    CAlignmentRecord record_;
};

// The stretch begins at 6 and is 16 characters long with its markers, so it ends before 22; the
// blank there puts "world" at 23. The two blanks inside it survive because the stretch is never
// split into words.
TEST_F(ParserClientTest, ProtectedStretchIsOneTokenWithMarkersAndNoClass) {
    InstallStandInParser();
    const CStrTripleList tokens = Cut("Hello ^$%Keep  this%$^ world.");
    EXPECT_THAT(Firsts(tokens), ElementsAre("Hello", "^$%Keep  this%$^", "world", "."));
    EXPECT_THAT(Thirds(tokens), ElementsAre("Word", "", "Word", "Punct"));
    EXPECT_THAT(Offsets(record_), ElementsAre(0, 6, 23, 28));
}

TEST_F(ParserClientTest, ProtectedStretchAtTheStartIsKept) {
    InstallStandInParser();
    const CStrTripleList tokens = Cut("^$%x%$^  Hello ^$%y%$^");
    EXPECT_THAT(Firsts(tokens), ElementsAre("^$%x%$^", "Hello", "^$%y%$^"));
    EXPECT_THAT(Offsets(record_), ElementsAre(0, 9, 15));
}

// The text is still cut at the opening marker, hence two parses. In the second one "c" stands at
// 5, and adding the start of that piece, 2, gives the expected 7.
TEST_F(ParserClientTest, OpeningMarkerWithoutClosingOneIsOrdinaryText) {
    StandInParserBody* body = InstallStandInParser();
    const CStrTripleList tokens = Cut("a ^$%b c");
    EXPECT_THAT(Thirds(tokens), ::testing::Each(::testing::Ne("")));
    EXPECT_THAT(Firsts(tokens), ElementsAre("a", "^$%b", "c"));
    EXPECT_THAT(Offsets(record_), ElementsAre(0, 2, 7));
    EXPECT_THAT(body->parsedTexts, ElementsAre(u"a ", u"^$%b c"));
}

// Three leading blanks put "Hello" at 3. The stretch fills 9 to 15 and four blanks follow, so
// "you" starts at 20.
TEST_F(ParserClientTest, LeadingBlanksShiftOffsets) {
    InstallStandInParser();
    Cut("   Hello ^$%x%$^    you");
    EXPECT_THAT(Offsets(record_), ElementsAre(3, 9, 20));
}

TEST_F(ParserClientTest, WindowsLatin1ReachesTheParserAndComesBackUnchanged) {
    StandInParserBody* body = InstallStandInParser();
    // 0x80 euro sign, 0x96 en dash, 0x92 right single quote.
    const CStrTripleList tokens = Cut("5\x80 \x96 don\x92t");
    EXPECT_THAT(body->parsedTexts, ElementsAre(u"5\u20AC \u2013 don\u2019t"));
    // The euro sign and the dash return to their own bytes, but the right single quote comes back
    // as the plain ASCII apostrophe.
    EXPECT_THAT(Firsts(tokens), ElementsAre("5\x80", "\x96", "don't"));
}

TEST_F(ParserClientTest, EveryOffsetNamesItsTokenInTheSource) {
    InstallStandInParser();
    for (const char* text :
         {"  He said \"yes\" (twice).  ^$%A%$^ Dr. Who's 12 cats?",
          "^$%one%$^^$%two%$^ 'quoted' <b>bold</b> x", "caf\xE9   ^$% open only"}) {
        // A fresh record for each text keeps the offsets of one round out of the next.
        CAlignmentRecord record;
        const CStrTripleList tokens = TokenizeWithParser(kEnglish, CStrDyn(text), &record);
        const std::string source(text);
        const std::vector<int32_t> offsets = Offsets(record);
        ASSERT_EQ(offsets.size(), tokens.GetCount()) << text;
        for (size_t i = 0; i < offsets.size(); ++i) {
            const std::string token =
                MTBase::testing::Str(tokens.GetFirstAt(static_cast<int32_t>(i)));
            const std::string cls =
                MTBase::testing::Str(tokens.GetThirdAt(static_cast<int32_t>(i)));
            const size_t at = static_cast<size_t>(offsets[i]);
            ASSERT_LT(at, source.size()) << text;
            // A quote token is a marker such as "-\"" that the source does not contain as such.
            // Only the source character at the offset can be looked for in the token; other tokens
            // must match the source in full.
            if (cls.find("Quote") != std::string::npos) {
                EXPECT_NE(token.find(source[at]), std::string::npos) << text << " " << token;
            } else {
                EXPECT_EQ(source.substr(at, token.size()), token) << text;
            }
        }
    }
}

TEST_F(ParserClientTest, QuoteClassesBecomeMarkersAndSpecialUnitsAreReplaced) {
    auto* body = new ScriptedParserBody;
    // The global handle keeps the body alive from here on, so the raw pointer stays usable for the
    // Add calls below.
    SetGlobalParserComponent(CParserComponentHandle(body));
    const std::vector<std::pair<const char16_t*, const char*>> quotes = {
        {u"RDQuote", "-\""}, {u"LDQuote", "\"-"},  {u"RQuote", "-'"},
        {u"LQuote", "'-"},   {u"Apostrophe", "'"}, {u"DoubleQuote", "\""}};
    for (const auto& [cls, marker] : quotes) body->Add(u"\u201C", 0, cls);
    // U+008C and U+009C become the letter pairs "OE" and "oe", U+008B and U+009B become angle
    // brackets, and the last three units become apostrophes. U+0152 and U+0153 in the next word
    // instead map to the single bytes 0x8C and 0x9C.
    body->Add(u"\u008Cuvre\u009C\u008Bx\u009B\u00B4\u0060\u201B", 1, u"Word");
    body->Add(u"\u0152\u0153", 2, u"Number");

    const CStrTripleList tokens = Cut("abc");
    std::vector<std::string> expected;
    for (const auto& quote : quotes) expected.push_back(quote.second);
    expected.push_back("OEuvreoe<x>'''");
    expected.push_back("\x8C\x9C");
    EXPECT_EQ(Firsts(tokens), expected);
    EXPECT_THAT(Thirds(tokens), ElementsAre("RDQuote", "LDQuote", "RQuote", "LQuote", "Apostrophe",
                                            "DoubleQuote", "Word", "Number"));
}

TEST_F(ParserClientTest, LanguageWithoutParserFallsBackToEnglish) {
    StandInParserBody* body = InstallStandInParser({u"eng"});
    // 1002 names German, which this body does not offer, while 999 already names English. The body
    // is shared by the three rounds, so it must have recorded three parses at the end.
    for (const int32_t language : {999, 1002, -1}) {
        CAlignmentRecord record;
        EXPECT_THAT(Firsts(TokenizeWithParser(language, CStrDyn("Guten Tag"), &record)),
                    ElementsAre("Guten", "Tag"))
            << language;
    }
    EXPECT_EQ(body->parsedTexts.size(), 3u);
}

TEST_F(ParserClientTest, NoParserGivesNoTokensAndLeavesTheRecord) {
    // A recognisable offset is planted first, so that a record that was cleared or rewritten would
    // show up in the last check.
    MTBase::testing::SetTokenOffsets(record_, {7});
    EXPECT_EQ(Cut("Hello").GetCount(), 0u);  // no component at all
    InstallStandInParser({u"ger"});
    EXPECT_EQ(Cut("Hello", 999).GetCount(), 0u);  // neither the language nor English
    EXPECT_THAT(Offsets(record_), ElementsAre(7));
}

// "A" and the empty word are dropped as too short. Unlike tokenizing, registering for a language
// without a parser does not fall back to English, which is why the English list must stay empty.
TEST_F(ParserClientTest, AbbreviationsOfTwoOrMoreCharactersReachTheLanguagesParser) {
    StandInParserBody* body = InstallStandInParser({u"eng", u"spa"});
    CArrayDyn<CStrDyn> words;
    for (const char* word : {"SR", "A", "", "ETC", "D\xD1"}) words.Add(CStrDyn(word));
    RegisterParserAbbreviations(1001, words);
    RegisterParserAbbreviations(1002, words);  // no German parser: nothing
    EXPECT_THAT(body->Find(u"spa")->abbreviations, ElementsAre(u"SR", u"ETC", u"D\u00D1"));
    EXPECT_TRUE(body->Find(u"eng")->abbreviations.empty());
}

TEST_F(ParserClientTest, InitCreatesTheComponentThroughTheFactory) {
    EXPECT_FALSE(InitParserTokenClasses());  // no factory
    CParserComponentHandle::RegisterFactory(&MakeGermanOnly);
    EXPECT_FALSE(InitParserTokenClasses());  // no English parser
    // Empties the handle so that the German-only body cannot influence the next call.
    SetGlobalParserComponent(CParserComponentHandle());
    CParserComponentHandle::RegisterFactory(&MakeStandIn);
    EXPECT_TRUE(InitParserTokenClasses());
    EXPECT_TRUE(static_cast<bool>(GetGlobalParserComponent()));
}

TEST_F(ParserClientTest, SettingTheComponentSharesTheBody) {
    CParserComponentHandle handle(new StandInParserBody);
    SetGlobalParserComponent(handle);
    // Hands the global handle its own content, which must neither replace the body nor lose it.
    // IsShared then shows that `handle` is not the only holder.
    SetGlobalParserComponent(GetGlobalParserComponent());
    EXPECT_EQ(GetGlobalParserComponent().Get(), handle.Get());
    EXPECT_TRUE(handle.IsShared());
}

// Codes outside the six known ones, here 999 and 1006, give "eng".
TEST(ParserLanguageNameTest, NamesOfEngineCodes) {
    const std::vector<std::pair<int32_t, std::u16string>> cases = {
        {1000, u"eng"}, {1001, u"spa"}, {1002, u"ger"}, {1003, u"fre"},
        {1004, u"ita"}, {1005, u"por"}, {999, u"eng"},  {1006, u"eng"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(ParserLanguageName(code), name) << code;
}

}  // namespace

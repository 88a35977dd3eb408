#include "mt/engine/component/scanner/tarn_component_rep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/testing/tarn_fixture.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTTarn {
namespace {

using MTBase::CGeneric;
using MTBase::CSymbol;
using MTBase::CUniStr;
using testing::LoadTarnBytes;
using testing::Records;
using testing::SentenceRecord;

// "eng": a period ends a sentence unless a lower-case word follows;
// "paren": a period and a closing parenthesis both end one; "never": the
// divisor is 0, so only a TAB ends a sentence.
const char* const kFixture =
    "{eng = {normal = 1, potential_chars = \".\", period_chars = \".\","
    "        features = (4 21), weights = (4 8 1)},"
    " paren = {normal = 1, potential_chars = \".)\", period_chars = \".\", paren_chars = \")\","
    "          features = (4 9), weights = (4 4 1)},"
    " never = {potential_chars = \".\", period_chars = \".\", features = (4), weights = (4 1)}}";

CTarnComponentRep Fixture() {
    return CTarnComponentRep(LoadTarnBytes(kFixture));
}

std::u16string Units(const CUniStr& text) {
    return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

std::u16string NameOf(const CGeneric& name) {
    return Units(name.AsSymbol().GetName());
}

TEST(TarnComponentRepTest, ScanText) {
    CTarnComponentRep scanner = Fixture();
    const struct {
        const char* configuration;
        const char16_t* text;
        std::vector<SentenceRecord> records;
    } cases[] = {
        // No potential character: one record, tokens counted.
        {"eng", u"no end here", {{0, 11, 3}}},
        // Ends right after a boundary: no final record.
        {"eng", u"One. Two.", {{0, 4, 2}, {4, 5, 0}}},
        // A trailing space after the boundary: a final record of length 1.
        {"eng", u"One. Two. ", {{0, 4, 2}, {4, 5, 0}, {9, 1, 0}}},
        // A lower-case word next: no boundary; the rest is the last record.
        {"eng", u"One. two", {{0, 8, 0}}},
        // Both candidates of "etc.)" accepted: the second gives length 0.
        {"paren", u"(see etc.) Then", {{0, 10, 3}, {10, 0, 0}, {10, 5, 0}}},
        // A TAB ends a sentence without the model.
        {"never", u"No. end\there. x", {{0, 8, 1}, {8, 7, 0}}},
        {"never", u"\t", {{0, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        ASSERT_FALSE(
            scanner.SelectConfiguration(CSymbol::ConstructFromUniStr(c.configuration)).IsNull());
        EXPECT_EQ(Records(scanner.ScanText(c.text, 0)), c.records) << std::string(c.configuration);
    }
}

TEST(TarnComponentRepTest, TheBoundaryModel) {
    const CTarnComponentRep scanner(
        LoadTarnBytes("{eng = {normal = 1, period_chars = \".\", correction = 3, features = (4),"
                      "        weights = (4 2)},"
                      " zero = {normal = 1, period_chars = \".\", correction = 1, features = (4),"
                      "         weights = (0 0)},"
                      " never = {period_chars = \".\", features = (4), weights = (4 1)}}"));
    BoundaryCandidate period;
    period.word = u"end.";
    period.leftPart = u"end";
    period.character = u'.';
    BoundaryCandidate colon = period;
    colon.character = u':';

    CTarnComponentRep model = scanner;
    // f0 = (1, 2), f1 = (0, 3): P0 = 4 * 2^2 = 16 against P1 = 2^3 = 8.
    EXPECT_TRUE(model.IsSentenceBoundary(period));
    // Nothing fires: P0 = P1 = 2^3, a ratio of exactly 0.5.
    EXPECT_FALSE(model.IsSentenceBoundary(colon));
    // P0 = 0 * 0^0 = 0 and P1 = 0^1 = 0: the ratio is not a number.
    model.SelectConfiguration(CSymbol::ConstructFromWide(u"zero"));
    EXPECT_FALSE(model.IsSentenceBoundary(period));
    // Divisor 0.
    model.SelectConfiguration(CSymbol::ConstructFromWide(u"never"));
    EXPECT_FALSE(model.IsSentenceBoundary(period));
}

TEST(TarnComponentRepTest, SelectingConfigurations) {
    CTarnComponentRep scanner = Fixture();
    EXPECT_EQ(NameOf(scanner.GetConfiguration()), u"eng");
    const MTBase::CGenericSet names = scanner.GetConfigurationNames();
    EXPECT_TRUE(names.Contains(CSymbol::ConstructFromWide(u"paren")));
    EXPECT_TRUE(names.Contains(CSymbol::ConstructFromWide(u"never")));

    const CGeneric paren = scanner.SelectConfiguration(CSymbol::ConstructFromWide(u"paren"));
    EXPECT_EQ(NameOf(paren), u"paren");
    // Unknown names and values that are no symbols change nothing.
    EXPECT_TRUE(scanner.SelectConfiguration(CSymbol::ConstructFromWide(u"klingon")).IsNull());
    EXPECT_TRUE(scanner.SelectConfiguration(CGeneric()).IsNull());
    EXPECT_EQ(NameOf(scanner.GetConfiguration()), u"paren");
    EXPECT_EQ(Records(scanner.ScanText(u"a.) b", 0)).size(), 3u);
}

TEST(TarnComponentRepTest, SentenceBySentence) {
    CTarnComponentRep scanner = Fixture();
    // Before any text: the end results.
    EXPECT_TRUE(scanner.NextSentence(0).IsEmpty());
    EXPECT_EQ(Units(scanner.NextSentenceText()), u"");
    EXPECT_TRUE(scanner.Rewind());

    EXPECT_EQ(Units(scanner.FirstSentence(u"One. Two. Three")), u"One.");
    EXPECT_EQ(Units(scanner.NextSentenceText()), u" Two.");
    // The rest after the last boundary is not a sentence here.
    EXPECT_EQ(Units(scanner.NextSentenceText()), u"");
    EXPECT_EQ(Units(scanner.FirstSentence(u"")), u"");

    // An empty text leaves the previous text and scanner in place.
    scanner.StartText(u"A. B. C.");
    EXPECT_TRUE(scanner.ScanText(u"", 0).IsEmpty());
    EXPECT_EQ(testing::Record(scanner.NextSentence(0)), (SentenceRecord{0, 2, 2}));

    // Rewind goes back to the start of the text.
    EXPECT_TRUE(scanner.Rewind());
    EXPECT_EQ(testing::Record(scanner.NextSentence(0)), (SentenceRecord{0, 2, 2}));
    EXPECT_EQ(testing::Record(scanner.NextSentence(0)), (SentenceRecord{2, 3, 1}));
    EXPECT_EQ(testing::Record(scanner.NextSentence(0)), (SentenceRecord{5, 3, 0}));
    EXPECT_TRUE(scanner.NextSentence(0).IsEmpty());
}

TEST(TarnComponentRepTest, CopyOnWrite) {
    CTarnComponentHandle original;
    original.SetRep(new CTarnComponentRep(LoadTarnBytes(kFixture)));
    original.GetTarnRep()->StartText(u"One. Two. Three.");
    ASSERT_EQ(Units(original.GetTarnRep()->NextSentenceText()), u"One.");

    CTarnComponentHandle copy = original;
    CTarnComponentRepBase* own = copy.MakePrivate();
    ASSERT_NE(own, original.GetTarnRep());
    EXPECT_EQ(copy.MakePrivate(), own);
    own->SelectConfiguration(CSymbol::ConstructFromWide(u"never"));
    EXPECT_EQ(Units(own->NextSentenceText()), u"");
    EXPECT_EQ(Records(own->ScanText(u"x\ty", 0)),
              (std::vector<SentenceRecord>{{0, 2, 2}, {2, 1, 0}}));

    // The original keeps its configuration and its place in its text.
    EXPECT_EQ(NameOf(original.GetTarnRep()->GetConfiguration()), u"eng");
    EXPECT_EQ(Units(original.GetTarnRep()->NextSentenceText()), u" Two.");
}

TEST(TarnComponentRepTest, CreateFromTheDataFolder) {
    CTarnComponentHandle handle;
    {
        MTBase::testing::TempDir folder;
        const MTBase::testing::RootZero root(folder.Path(""));
        EXPECT_EQ(MTBase::testing::CaughtCode([&] { handle.Create(); }), 11002);
        EXPECT_EQ(handle.GetTarnRep(), nullptr);
    }
    const MTBase::testing::RootZero root(VANTREL_TEST_DATA_DIR);
    handle.Create();
    ASSERT_NE(handle.GetTarnRep(), nullptr);
    EXPECT_EQ(NameOf(handle.GetTarnRep()->GetConfiguration()), u"eng");
    EXPECT_EQ(Units(handle.GetTarnRep()->GetComponentClassName()), u"TarnComponent");

    MTBase::CComponent made;
    CTarnInterface::Instance().CreateBody(made);
    ASSERT_NE(made.GetRep(), nullptr);
    EXPECT_EQ(Units(CTarnInterface::Instance().GetClassName()), u"TarnComponent");
}

}  // namespace
}  // namespace MTTarn

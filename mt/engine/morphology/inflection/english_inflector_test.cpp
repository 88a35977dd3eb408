#include "mt/engine/morphology/inflection/english_inflector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(EnglishInflector, ReflexiveMarker) {
    CEnglishInflector inflector(nullptr, nullptr, 1000);
    const struct {
        const char* headword;
        bool stripped;
        const char* after;
    } cases[] = {
        {"behave oneself", true, "behave"},
        {"pride oneself on", true, "pride on"},
        {"see", false, "see"},
        {"oneself", false, "oneself"},  // the marker starts with a blank
    };
    for (const auto& c : cases) {
        CStrDyn headword(c.headword);
        EXPECT_EQ(inflector.StripReflexiveMarker(&headword), c.stripped) << c.headword;
        EXPECT_EQ(Text(headword), c.after);
    }
    EXPECT_FALSE(inflector.StripReflexiveMarker(nullptr));
}

TEST(EnglishInflector, AuxiliaryWordsAndContractions) {
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1020)), "be");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1031)), "used to");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1033)), "want to");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1084)), "going");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1019)), "");
    EXPECT_EQ(Text(CEnglishInflector::GetAuxiliaryWord(1034)), "");

    const std::pair<const char*, const char*> contractions[] = {
        {"do not", "don't"},        {"will not", "won't"},
        {"does not", "doesn't"},    {"did not", "didn't"},
        {"is not", "is not"},       {"can not", "can not"},
        {"do not go", "do not go"}, {"", ""},
    };
    for (const auto& [full, contracted] : contractions) {
        EXPECT_EQ(Text(CEnglishInflector::ContractNegation(full)), contracted) << full;
    }
}

TEST(EnglishInflector, OrdinalSuffixes) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1st"},     {"2", "2nd"},     {"3", "3rd"},   {"4", "4th"},
        {"11", "11th"},   {"12", "12th"},   {"13", "13th"}, {"21", "21st"},
        {"111", "111th"}, {"102", "102nd"}, {"", "th"},
    };
    for (const auto& [number, ordinal] : cases) {
        EXPECT_EQ(std::string(number) + CEnglishInflector::OrdinalSuffix(number), ordinal);
    }
}

// The shared chain holds 8 entries, the English one 9; a shift at capacity
// writes nothing past it and is traced.
TEST(VerbChain, ShiftStaysWithinItsCapacity) {
    const testing::MorphFixture fixture;  // catches the trace
    const auto chain = [](int32_t count) {
        std::vector<CStrDyn> entries(11, CStrDyn("guard"));
        for (int32_t i = 1; i <= count; ++i) entries[i] = CStrDyn(std::to_string(i).c_str());
        return entries;
    };
    const auto texts = [](const std::vector<CStrDyn>& entries) {
        std::string out;
        for (size_t i = 1; i < entries.size(); ++i) out += Text(entries[i]) + " ";
        return out;
    };

    std::vector<CStrDyn> entries = chain(3);
    int32_t count = 3;
    CInflectorRep::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(texts(entries), "1 2 2 3 guard guard guard guard guard guard ");

    entries = chain(8);
    count = 8;
    CInflectorRep::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(texts(entries), "1 2 2 3 4 5 6 7 guard guard ");
    EXPECT_EQ(testing::MorphFixture::Messages(), std::vector<std::string>{"Verb chain full"});

    entries = chain(8);
    count = 8;
    CEnglishInflector::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(texts(entries), "1 2 2 3 4 5 6 7 8 guard ");
    CEnglishInflector::ShiftVerbChain(entries.data(), count);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(texts(entries), "1 2 2 2 3 4 5 6 7 guard ");
    EXPECT_EQ(testing::MorphFixture::Messages().size(), 2u);
}

}  // namespace
}  // namespace MTBase

// The grammar actions over the installed grammars: where a period ends a
// sentence.
#include "mt/engine/component/parser/surface_yacc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/parser/parser_component_rep.h"
#include "mt/libraries/mtbase/testing/root_zero.h"

namespace SurfaceParser {
namespace {

// Sentence texts with their words, "|" between sentences.
std::string Cut(const std::vector<SurfaceSentence>& sentences) {
    std::string out;
    for (const SurfaceSentence& s : sentences) {
        if (!out.empty()) out += " |";
        for (const SurfaceWord& w : s.words) out += " " + std::string(w.text.begin(), w.text.end());
    }
    return out;
}

TEST(SurfaceYacc, DecidesWhetherAFinalPeriodEndsTheSentence) {
    const MTBase::testing::RootZero root(VANTREL_TEST_DATA_DIR);
    const struct {
        const char16_t* language;
        std::vector<std::u16string> abbreviations;
        const char16_t* text;
        const char* expected;
    } cases[] = {
        // An abbreviation keeps its period and the sentence open.
        {u"eng", {}, u"Mr. Smith came.", " Mr . | Smith came . |"},
        {u"eng", {u"MR."}, u"Mr. Smith came.", " Mr. Smith came . |"},
        // English "p." goes through the set, any other lower-case letter
        // with a period is punctuation.
        {u"eng", {u"P."}, u"See p. Then now.", " See p. Then now . |"},
        {u"eng", {}, u"See p. Then now.", " See p . | Then now . |"},
        // Before a number on its line any period holds the sentence open.
        {u"eng", {}, u"See p. 5 now.", " See p. 5 now . |"},
        {u"eng", {}, u"See No. 5 now.", " See No. 5 now . |"},
        {u"eng", {}, u"See No.\n5 now.", " See No . | 5 now . |"},
        {u"eng", {u"A."}, u"Point a. Then b.", " Point a . | Then b . |"},
        // German "z." goes through the set; Spanish "a." never does.
        {u"ger", {u"Z."}, u"Nimm z. Beispiel.", " Nimm z. Beispiel . |"},
        {u"ger", {}, u"Nimm z. Beispiel.", " Nimm z . | Beispiel . |"},
        {u"spa", {u"A."}, u"Es la a. Bien.", " Es la a . | Bien . |"},
        // A deciding word made of periods leaves the sentence open.
        {u"eng", {}, u"Well ... fine.", " Well ... fine . |"},
        // An upper-case initial goes through the set.
        {u"eng", {u"J."}, u"Ask J. Doe.", " Ask J. Doe . |"},
        // A closing quote after the word's period leaves the period its own.
        {u"eng", {}, u"\"He came.\" Now.", " \" He came . \" | Now . |"},
        // So does a closing quote of the language's own.
        {u"spa", {}, u"\u00ABVino.\u00BB Bien.", " \xAB Vino . \xBB | Bien . |"},
        {u"ger", {}, u"\u00BBEr kam.\u00AB Nun.", " \xBB Er kam . \xAB | Nun . |"},
    };
    for (const auto& c : cases) {
        CParserComponentRep component;
        SurfaceParserRef parser = component.GetParser(c.language);
        ASSERT_TRUE(component.AddAbbreviations(parser, c.abbreviations));
        EXPECT_EQ(Cut(component.ParseSentence(parser, c.text)), c.expected)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(parser.message, u"");
    }
}

TEST(SurfaceYacc, ATooLongSentenceEndsTheParseWithItsMessage) {
    const MTBase::testing::RootZero root(VANTREL_TEST_DATA_DIR);
    CParserComponentRep component;
    SurfaceParserRef parser = component.GetParser(u"eng");
    std::u16string text;
    while (text.size() < 20000) text += u"word ";
    component.ParseSentence(parser, text);
    EXPECT_EQ(parser.message.rfind(u"\r\nMT exception caughtSentence is too Long\r\n" + text, 0),
              0u);
    // The parser serves the next text.
    EXPECT_EQ(Cut(component.ParseSentence(parser, u"Fine.")), " Fine . |");
    EXPECT_EQ(parser.message, u"");
}

}  // namespace
}  // namespace SurfaceParser

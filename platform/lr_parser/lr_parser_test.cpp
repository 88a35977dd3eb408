#include "platform/lr_parser/lr_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/lr_parser/parser_kit_exception.h"
#include "platform/lr_parser/testing/list_grammar.h"

namespace lr_parser {
namespace {

// Records each reduction as "rule:element texts" and counts errors.
class CRecordingParser : public CLrParser {
  public:
    using CLrParser::CLrParser;
    std::vector<std::string> reductions;
    int errors = 0;

  protected:
    bool Error(uint32_t state, int32_t token) override {
        ++errors;
        return CLrParser::Error(state, token);
    }
    void Reduce(uint32_t rule, uint32_t size, CLrStackElement& made) override {
        std::string record = std::to_string(rule) + ":";
        for (uint32_t i = 1; i <= size + 1; ++i) {
            const CLrStackElement* element = ElementFromProduction(i);
            if (element == nullptr) {
                record += i <= size ? "?" : "";
                continue;
            }
            const std::u16string_view text = InputText(element->text);
            record += element->hasLexeme ? std::string(text.begin(), text.end()) + "@" +
                                               std::to_string(element->lexeme.offset)
                                         : std::string("-");
            record += " ";
        }
        reductions.push_back(record);
        CLrParser::Reduce(rule, size, made);
    }
};

struct ParseCase {
    const char16_t* text;
    bool accepted;
    int errors;
    std::vector<std::string> reductions;
};

TEST(LrParser, ParsesAndRecoversAsTheGeneratorDoes) {
    const CLrTable table = testing_tables::ListGrammar();
    const CDfaTable dfa = testing_tables::ListLexer();
    const std::vector<ParseCase> cases = {
        {u"a a", true, 0, {"1:", "2:- a@0 ", "2:- a@2 "}},
        // c fits nowhere: the error terminal is shifted, c dropped, and
        // "error b" reduced.
        {u"a c b a", true, 1, {"1:", "2:- a@0 ", "3:- - b@4 ", "2:- a@6 "}},
        // Two bad tokens in a row are reported once.
        {u"c c b", true, 1, {"1:", "3:- - b@4 "}},
        // The end of input does not fit after an error: the parse gives up.
        {u"a c", false, 1, {"1:", "2:- a@0 "}},
        {u"", true, 0, {"1:"}},
    };
    for (const ParseCase& c : cases) {
        CLexStringConsumer input(c.text);
        CDfaLexer lexer(input, dfa);
        CRecordingParser parser(lexer, table);
        EXPECT_EQ(parser.Parse(), c.accepted);
        EXPECT_EQ(parser.errors, c.errors);
        EXPECT_EQ(parser.reductions, c.reductions);
    }
}

// One parser parses text after text: nothing of the elements of one parse
// (popped by recovery or reduced) carries over to the next.
TEST(LrParser, OneParserParsesTextAfterTextAsFreshOnesDo) {
    const CLrTable table = testing_tables::ListGrammar();
    const CDfaTable dfa = testing_tables::ListLexer();
    const std::u16string texts[] = {u"a c b a", u"a a a a", u"c c b", u"a c", u"b", u"a"};
    CLexStringConsumer reused(u"");
    CDfaLexer reusedLexer(reused, dfa);
    CRecordingParser parser(reusedLexer, table);
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::u16string& text : texts) {
            CLexStringConsumer input(text);
            CDfaLexer lexer(input, dfa);
            CRecordingParser fresh(lexer, table);
            const bool accepted = fresh.Parse();
            CLexStringConsumer next(text);
            reusedLexer.SetConsumer(next);
            parser.reductions.clear();
            parser.errors = 0;
            EXPECT_EQ(parser.Parse(), accepted);
            EXPECT_EQ(parser.reductions, fresh.reductions);
            EXPECT_EQ(parser.errors, fresh.errors);
        }
    }
}

TEST(LrParser, ElementsOutsideAReductionAreNull) {
    const CLrTable table = testing_tables::ListGrammar();
    const CDfaTable dfa = testing_tables::ListLexer();
    CLexStringConsumer input(u"a");
    CDfaLexer lexer(input, dfa);
    CRecordingParser parser(lexer, table);
    ASSERT_TRUE(parser.Parse());
    // Rule 2 has two elements: a third is never handed out.
    EXPECT_EQ(parser.reductions.back(), "2:- a@0 ");
}

// The lexer cuts the input a batch at a time; its exception comes when the
// parse reaches the place, after the reductions of the tokens before it,
// in the first batch or a later one.
TEST(LrParser, ALexerErrorEndsTheParseWhereItArose) {
    const CLrTable table = testing_tables::ListGrammar();
    const CDfaTable dfa = testing_tables::ListLexer();
    for (const int before : {1, 300, 1000}) {
        std::u16string text;
        std::vector<std::string> reductions = {"1:"};
        for (int i = 0; i < before; ++i) {
            reductions.push_back("2:- a@" + std::to_string(text.size()) + " ");
            text += u"a ";
        }
        text += u"\u00E9 a";
        CLexStringConsumer input(text);
        CDfaLexer lexer(input, dfa);
        CRecordingParser parser(lexer, table);
        EXPECT_THROW(parser.Parse(), CParserKitException);
        EXPECT_EQ(parser.reductions, reductions) << before;
    }
}

// A token that a rule "list : list A" reduces at once with the list below
// it is reduced into the list's element; the reduction still sees it in the
// state it was shifted into (3), the list's element in its own (1).
TEST(LrParser, ATokenReducedIntoTheElementBelowKeepsItsState) {
    class CStateParser : public CLrParser {
      public:
        using CLrParser::CLrParser;
        std::vector<std::pair<uint32_t, uint32_t>> states;

      protected:
        void Reduce(uint32_t rule, uint32_t, CLrStackElement&) override {
            if (rule == 2)
                states.emplace_back(ElementFromProduction(1)->state,
                                    ElementFromProduction(2)->state);
        }
    };
    const CLrTable table = testing_tables::ListGrammar();
    const CDfaTable dfa = testing_tables::ListLexer();
    CLexStringConsumer input(u"a a");
    CDfaLexer lexer(input, dfa);
    CStateParser parser(lexer, table);
    ASSERT_TRUE(parser.Parse());
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{1, 3}, {1, 3}};
    EXPECT_EQ(parser.states, expected);
}

// r : A r | A, nested as deep as the input is long: the stack grows past
// its first room, and a second parse reuses it.
TEST(LrParser, ANestingDeeperThanTheStacksFirstRoomParses) {
    CLrTable table;
    table.terminals = {"$end", "error", "A", "B", "C"};
    table.nonterminals = {"$accept", "r"};
    table.rules = {{0, 2}, {1, 2}, {1, 1}};
    table.actions.assign(5 * 5, CLrTable::kNoAction);
    table.defaults.assign(5, -1);
    table.gotos.assign(5 * 2, -1);
    table.actions[0 * 5 + 2] = CLrTable::ShiftAction(1);
    table.gotos[0 * 2 + 1] = 2;
    table.actions[1 * 5 + 2] = CLrTable::ShiftAction(1);
    table.actions[1 * 5 + 0] = CLrTable::ReduceAction(2);
    table.gotos[1 * 2 + 1] = 3;
    table.actions[2 * 5 + 0] = CLrTable::ShiftAction(4);
    table.defaults[3] = 1;
    table.defaults[4] = 0;
    table.Check();
    const CDfaTable dfa = testing_tables::ListLexer();
    std::u16string text;
    for (int i = 0; i < 100; ++i) text += u"a ";
    CLexStringConsumer input(text);
    CDfaLexer lexer(input, dfa);
    CRecordingParser parser(lexer, table);
    for (int pass = 0; pass < 2; ++pass) {
        input.SetPosition(0);
        parser.reductions.clear();
        ASSERT_TRUE(parser.Parse());
        ASSERT_EQ(parser.reductions.size(), 100u);
        EXPECT_EQ(parser.reductions.front(), "2:a@198 ");
        EXPECT_EQ(parser.reductions[1], "1:a@196 - ");
        EXPECT_EQ(parser.reductions.back(), "1:a@0 - ");
    }
}

TEST(LrParser, RefusesALexerWithTokensTheParserLacks) {
    const CLrTable table = testing_tables::ListGrammar();
    CDfaTable dfa = testing_tables::ListLexer();
    dfa.tokens[0] = static_cast<int32_t>(table.TerminalCount());
    CLexStringConsumer input(u"a");
    CDfaLexer lexer(input, dfa);
    EXPECT_THROW(CLrParser(lexer, table), CParserKitException);
}

TEST(LrParser, ATableThatReducesForeverIsRefusedDuringTheParse) {
    CLrTable table = testing_tables::ListGrammar();
    // State 3 (after "a") reduces the empty rule and goes back to itself.
    table.defaults[3] = 1;
    table.gotos[3 * table.NonterminalCount() + 1] = 3;
    const CDfaTable dfa = testing_tables::ListLexer();
    CLexStringConsumer input(u"a");
    CDfaLexer lexer(input, dfa);
    CLrParser parser(lexer, table);
    EXPECT_THROW(parser.Parse(), CParserKitException);
}

TEST(LrParser, ATableThatShiftsTheEndAgainIsRefusedDuringTheParse) {
    CLrTable table = testing_tables::ListGrammar();
    // The state after the end shifts the end once more instead of accepting.
    table.defaults[2] = -1;
    table.actions[2 * table.TerminalCount() + 0] = CLrTable::ShiftAction(2);
    const CDfaTable dfa = testing_tables::ListLexer();
    CLexStringConsumer input(u"a");
    CDfaLexer lexer(input, dfa);
    CLrParser parser(lexer, table);
    EXPECT_THROW(parser.Parse(), CParserKitException);
}

TEST(DfaLexer, TakesTheLongestMatchAndCountsUnits) {
    const CDfaTable dfa = testing_tables::ListLexer();
    // "aa" is one token (rule 4); blanks are skipped; offsets count units.
    CLexStringConsumer input(u"aa  b\u00E9");
    CDfaLexer lexer(input, dfa);
    CLexeme lexeme;
    ASSERT_TRUE(lexer.Next(&lexeme));
    EXPECT_EQ(lexeme.offset, 0);
    EXPECT_EQ(lexeme.length, 2);
    ASSERT_TRUE(lexer.Next(&lexeme));
    EXPECT_EQ(lexeme.offset, 4);
    EXPECT_EQ(lexeme.length, 1);
    // No rule matches the accented letter.
    EXPECT_THROW(lexer.Next(&lexeme), CParserKitException);
}

TEST(DfaLexer, MapsUnitsToWindows1252) {
    EXPECT_EQ(CDfaLexer::ByteOf(u'a'), 'a');
    EXPECT_EQ(CDfaLexer::ByteOf(u'\u00E9'), 0xE9);
    EXPECT_EQ(CDfaLexer::ByteOf(u'\u20AC'), 0x80);
    EXPECT_EQ(CDfaLexer::ByteOf(u'\u201C'), 0x93);
    EXPECT_EQ(CDfaLexer::ByteOf(u'\u0080'), 0x81);  // not in the code page
    EXPECT_EQ(CDfaLexer::ByteOf(u'\u4E2D'), 0x81);
    EXPECT_EQ(CDfaLexer::ByteOf(u'\0'), 0x81);
}

}  // namespace
}  // namespace lr_parser

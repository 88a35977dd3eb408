#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

using MTBase::CAlignmentRecord;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CWStrDyn;

namespace {

namespace fs = std::filesystem;

// Builds the string from pointer and length, so a zero character inside the text does not cut the
// result short.
std::string Narrow(const CWStrDyn& text) {
    const CStrDyn narrow(text);
    return std::string(narrow.GetText(), narrow.GetLength());
}

// Goes through c_str(), so the text ends at the first zero character. A test that needs a zero or
// a lone surrogate has to build its CWStrDyn character by character.
CWStrDyn Wide(const std::string& text) {
    return CWStrDyn(CStrDyn(text.c_str()));
}

// Joins tokens with a record that has no source text, unit lists or links, which leaves the
// spacing tables alone to decide. The brackets are passed as unknown-word markers on purpose: no
// expected text in SpacingTables gains one, which shows that a token without a link is not marked.
std::string Join(const std::vector<std::string>& tokens) {
    CStrTripleList list;
    for (const std::string& token : tokens) list.AddPair(CStrDyn(token.c_str()), CStrDyn());
    CAlignmentRecord alignment;
    alignment.MakeUnique();
    const CStrDyn joined =
        CVantrelServer::JoinOutputTokens(list, alignment, CStrDyn("["), CStrDyn("]"));
    return std::string(joined.GetText(), joined.GetLength());
}

TEST(JoinOutputTokensTest, SpacingTables) {
    struct Case {
        std::vector<std::string> tokens;
        std::string joined;
    };
    // The hyphen in the tokens -" and "- only tells which side the quote joins, and it is not
    // written: dijo, -" gives dijo" and "-, casa gives "casa. Bare quotes take turns, the first
    // opening and the second closing. A period after a token that already ends in one is dropped,
    // so "EE. UU." and "." end in a single period. The literal "\xBF" is kept apart from "Es"
    // because E is a hexadecimal digit and would be read as part of the escape.
    const Case cases[] = {
        {{"casa", ",", "perro", "."}, "casa, perro."},
        {{"(", "casa", ")"}, "(casa)"},
        {{"dijo", "-\"", "casa"}, "dijo\" casa"},
        {{"dijo", "\"-", "casa"}, "dijo \"casa"},
        {{"dijo", "-'", "casa"}, "dijo' casa"},
        {{"uno", "\x96", "dos"}, "uno-dos"},
        {{"\xBF", "Es", "roja", "?"},
         "\xBF"
         "Es roja?"},
        {{"a", "b"}, "a b"},
        {{"es", "<b>", "grande", "</b>", "."}, "es <b>grande</b>."},
        {{"<a href=\"x\">", "casa", "</a>", "y", "<br>"}, "<a href=\"x\">casa</a> y <br>"},
        {{"dijo", "\"", "Camina", "!", "\"", "y", "\"", "no", "\""}, "dijo \"Camina!\" y \"no\""},
        {{"vio", "'", "casa", "vieja", "'", "hoy"}, "vio 'casa vieja' hoy"},
        {{"y", "/", "o", "2", "/", "3"}, "y/o 2/3"},
        {{"a", "<", "b", ">", "c"}, "a < b > c"},
        {{"en", "EE. UU.", "."}, "en EE. UU."},
        {{"fin", ".", "."}, "fin."},
    };
    for (const Case& c : cases) EXPECT_EQ(Join(c.tokens), c.joined) << c.joined;

    // Every entry of both tables.
    const char* const before[] = {",",    ".",    ";",    "\x85", "?",     "!",   ")", ">>",
                                  "--",   "-\"",  "-'",   ":",    "]",     "}",   "%", "\x94",
                                  "\x92", "\x96", "\x97", "\xBB", "\\062", "...", ".."};
    // These tokens join the token before them. Only the absence of a blank is checked, not the
    // spelling, since some entries are written differently from the token.
    for (const char* token : before) {
        const std::string joined = Join({"x", token});
        EXPECT_EQ(joined.find(' '), std::string::npos) << token;
    }
    // These tokens join the token after them. "--", "\x96" and "\x97" stand in both lists, so they
    // join on both sides.
    const char* const after[] = {"(",    "{",    "[",    "\"-",  "'-",   "<<",
                                 "--",   "\x93", "\xBF", "\xA1", "\x91", "\x82",
                                 "\x84", "\x96", "\x97", "\xAB", "#",    "\\060"};
    for (const char* token : after) {
        const std::string joined = Join({token, "x"});
        EXPECT_EQ(joined.find(' '), std::string::npos) << token;
    }
}

// Tags keep the blanks they had in the source; where the output's tags
// do not match the source's one for one, the spacing tables decide.
TEST(JoinOutputTokensTest, TagsKeepTheSourceSpacing) {
    struct Case {
        const char* source;
        std::vector<std::string> tokens;
        std::string joined;
    };
    // In the first case the blanks inside <b> big </b> are carried over to grande. "The dog is <b>
    // big." has one tag against two in the output, so the match fails and the tables give
    // <b>grande</b> without blanks. In the elision cases the word before the tag decides: "The"
    // gets its blank although the source had L'<b>, and L' gets none although the source had "The
    // <b>".
    const Case cases[] = {
        {"The dog is <b> big </b>.",
         {"El", "perro", "es", "<b>", "grande", "</b>", "."},
         "El perro es <b> grande </b>."},
        {"The house<b>is</b>red.",
         {"La", "casa", "<b>", "es", "</b>", "roja", "."},
         "La casa<b>es</b>roja."},
        {"She reads <a href=\"x\">a book</a>.",
         {"Ella", "lee", "<a href=\"x\">", "un", "libro", "</a>", "."},
         "Ella lee <a href=\"x\">un libro</a>."},
        {"a < b <i>c</i>", {"a", "<", "b", "<i>", "c", "</i>"}, "a < b <i>c</i>"},
        {"The dog is <b> big.",
         {"El", "perro", "es", "<b>", "grande", "</b>", "."},
         "El perro es <b>grande</b>."},
        // A tag joined to an elided word is joined to an elided word only.
        {"L'<b>homme</b> mange.",
         {"The", "<b>", "man", "</b>", "eats", "."},
         "The <b>man</b> eats."},
        {"The <b>man</b> eats.",
         {"L'", "<b>", "homme", "</b>", "mange", "."},
         "L'<b>homme</b> mange."},
        {"L'<b>uomo</b> mangia.",
         {"L'", "<b>", "uomo", "</b>", "mangia", "."},
         "L'<b>uomo</b> mangia."},
    };
    for (const Case& c : cases) {
        CStrTripleList list;
        for (const std::string& token : c.tokens) list.AddPair(CStrDyn(token.c_str()), CStrDyn());
        CAlignmentRecord alignment;
        alignment.MakeUnique();
        // The source text is all that these records add to those of Join. There are no links or
        // unit offsets, so the tags have to be matched from the text itself.
        alignment.SetText(CStrDyn(c.source));
        const CStrDyn joined =
            CVantrelServer::JoinOutputTokens(list, alignment, CStrDyn(), CStrDyn());
        EXPECT_EQ(std::string(joined.GetText(), joined.GetLength()), c.joined) << c.source;
    }
}

// Marks next to the units they followed in the source keep the source's
// spacing: none where it had none, and blanks inside a run of marks; a
// blank the source had before a mark that the tables join, or between
// marks that no longer follow each other, is not kept.
TEST(JoinOutputTokensTest, MarksKeepTheSourceSpacing) {
    struct Case {
        const char* source;
        std::vector<std::string> sourceTokens;
        std::vector<std::string> tokens;
        std::vector<int32_t> from;  // the source unit of each output token, -1 none
        std::string joined;
    };
    // In "a ( ( b ) )" the blank between the two opening marks is kept because they form a run,
    // while the one between "(" and "b" goes because the tables join them: "un ( (b) )". In "<<
    // >>" the third token has no source unit, so nothing shows that the last two marks were
    // neighbours in the source, and they come out apart as "> >". "Come!!!" has no blank because
    // units 1 and 2 touch in "eats!!!".
    const Case cases[] = {
        {"<<<>>>", {"<", "<", "<", ">", ">", ">"}, {"<", "<", "<", ">", ">", ">"},
         {0, 1, 2, 3, 4, 5}, "<<<>>>"},
        {"(((((( )))))", {"(", "(", "(", "(", "(", "(", ")", ")", ")", ")", ")"},
         {"(", "(", "(", "(", "(", "(", ")", ")", ")", ")", ")"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "(((((( )))))"},
        {"a -- b", {"a", "-", "-", "b"}, {"un", "-", "-", "b"}, {0, 1, 2, 3}, "un -- b"},
        {"It eats!!!", {"It", "eats", "!!!"}, {"Come", "!!!"}, {1, 2}, "Come!!!"},
        {"a ( ( b ) )", {"a", "(", "(", "b", ")", ")"}, {"un", "(", "(", "b", ")", ")"},
         {0, 1, 2, 3, 4, 5}, "un ( (b) )"},
        {"x , y", {"x", ",", "y"}, {"x", ",", "y"}, {0, 1, 2}, "x, y"},
        {"red house !!", {"red", "house", "!!"}, {"casa", "roja", "!!"}, {1, 0, 2}, "casa roja !!"},
        {"<< >>", {"<", "<", ">", ">"}, {"<", "<", ">", ">"}, {0, 1, -1, 3}, "<< > >"},
        // The inverted marks make no node: the links' words count without them.
        {"\xA1\xA1Los perros comieron!!", {"\xA1", "\xA1", "Los", "perros", "comieron", "!!"},
         {"The", "dogs", "ate", "!!"}, {0, 1, 2, 3}, "The dogs ate!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CStrTripleList sources;
        CAlignmentRecord alignment;
        alignment.MakeUnique();
        alignment.SetText(CStrDyn(c.source));
        // This is a reference into the record, so the offsets added below go straight into the
        // alignment that the join reads.
        MTBase::CArrayDyn<int32_t>& starts = alignment.GetAlignmentInfo().sourceUnitStarts;
        size_t at = 0;
        // Each search starts where the previous token ended, so repeated marks get successive
        // offsets: "<<<>>>" gives 0 to 5, and "It eats!!!" gives 0, 3 and 7. The tokens of a case
        // must therefore occur in its source in the order listed; one that is not found would
        // store a meaningless offset.
        for (const std::string& token : c.sourceTokens) {
            sources.AddPair(CStrDyn(token.c_str()), CStrDyn());
            at = std::string_view(c.source).find(token, at);
            starts.Add(static_cast<int32_t>(at));
            at += token.size();
        }
        CStrTripleList targets;
        for (const std::string& token : c.tokens) targets.AddPair(CStrDyn(token.c_str()), CStrDyn());
        alignment.SetUnitList(CAlignmentRecord::kSourceUnits, sources);
        alignment.SetUnitList(CAlignmentRecord::kTargetUnits, targets);
        // Each side needs an index table built from the same list as its units, because the links
        // below refer to words by index.
        MTBase::CWordIndexTable sourceTable;
        sourceTable.BuildFromList(sources);
        alignment.SetSourceIndexTable(sourceTable);
        MTBase::CWordIndexTable targetTable;
        targetTable.BuildFromList(targets);
        alignment.SetTargetIndexTable(targetTable);
        // Link i belongs to output token i, so "from" must have one entry for each token. The
        // value -1 is stored as it is and means that the token has no source unit.
        for (int32_t i = 0; i < static_cast<int32_t>(c.from.size()); ++i) {
            MTBase::CWordLink link;
            link.SetSourceIndex(c.from[static_cast<size_t>(i)]);
            link.SetTargetIndex(i);
            alignment.SetWordLink(i, link);
        }
        const CStrDyn joined =
            CVantrelServer::JoinOutputTokens(targets, alignment, CStrDyn(), CStrDyn());
        EXPECT_EQ(std::string(joined.GetText(), joined.GetLength()), c.joined);
    }
}

TEST(JoinOutputTokensTest, OffsetsOfTheTokens) {
    CStrTripleList list;
    for (const char* token : {"La", "casa", "."}) list.AddPair(CStrDyn(token), CStrDyn());
    CAlignmentRecord alignment;
    alignment.MakeUnique();
    // The joined text is not needed here. The call also writes the start of each token into the
    // record it is given, and that is what the test reads.
    CVantrelServer::JoinOutputTokens(list, alignment, CStrDyn(), CStrDyn());
    const auto& starts = alignment.GetAlignmentInfo().targetUnitStarts;
    ASSERT_EQ(starts.GetSize(), 3U);
    // The joined text is "La casa.": La starts at 0, casa at 3 after the blank, and the period at
    // 7 directly after casa. An offset thus counts the blanks put in before the token.
    EXPECT_EQ(starts.GetAt(0), 0);
    EXPECT_EQ(starts.GetAt(1), 3);
    EXPECT_EQ(starts.GetAt(2), 7);
}

// Unknown words are marked with the prefix and suffix given; a known word
// never. The space after a marked token follows the marked text.
TEST(JoinOutputTokensTest, UnknownWordMarkers) {
    struct Case {
        std::vector<std::string> tokens;
        std::vector<int32_t> unknown;  // the others are linked as known words
        std::string prefix;
        std::string suffix;
        std::string joined;
    };
    // In "[(] casa[,]" the opening parenthesis loses its join to the next word, because the text
    // before the blank now ends in "]", while the comma still joins the word before it. Tags are
    // never wrapped even when flagged unknown: of tokens 1, 2 and 3 only grande gets brackets, and
    // they stand inside the tags.
    const Case cases[] = {
        {{"la", "casa", "roja"}, {1}, "", "", "la casa roja"},
        {{"la", "casa", "roja"}, {1}, "*", "", "la *casa roja"},
        {{"la", "casa", "roja"}, {1}, "[", "]", "la [casa] roja"},
        {{"la", "casa", "roja"}, {}, "[", "]", "la casa roja"},
        {{"(", "casa", ","}, {0, 2}, "[", "]", "[(] casa[,]"},
        {{"es", "<b>", "grande", "</b>"}, {1, 2, 3}, "[", "]", "es <b>[grande]</b>"},
        {{"es", "<b>", "grande", "</b>"}, {1, 2, 3}, "", "", "es <b>grande</b>"},
    };
    for (const Case& c : cases) {
        CStrTripleList list;
        for (const std::string& token : c.tokens) list.AddPair(CStrDyn(token.c_str()), CStrDyn());
        CAlignmentRecord alignment;
        alignment.MakeUnique();
        // The same list serves as source and target with each word linked to itself, so the
        // unknown flag is the only thing that differs between the words.
        alignment.SetUnitList(CAlignmentRecord::kSourceUnits, list);
        alignment.SetUnitList(CAlignmentRecord::kTargetUnits, list);
        MTBase::CWordIndexTable table;
        table.BuildFromList(list);
        alignment.SetSourceIndexTable(table);
        alignment.SetTargetIndexTable(table);
        for (int32_t i = 0; i < static_cast<int32_t>(c.tokens.size()); ++i) {
            MTBase::CWordLink link;
            link.SetSourceIndex(i);
            link.SetTargetIndex(i);
            // Flag 2 on the link is what makes a word unknown to the join; a marker is written
            // only for a flagged word.
            link.SetFlag2(std::count(c.unknown.begin(), c.unknown.end(), i) > 0);
            alignment.SetWordLink(i, link);
        }
        const CStrDyn joined = CVantrelServer::JoinOutputTokens(
            list, alignment, CStrDyn(c.prefix.c_str()), CStrDyn(c.suffix.c_str()));
        EXPECT_EQ(std::string(joined.GetText(), joined.GetLength()), c.joined);
    }
}

// A server on a scratch copy of the sample installation, stand-in parser.
class TranslateTextTest : public ::testing::Test {
  protected:
    // Each test gets its own copy of the installation, so it may change or delete files there. The
    // server is not created here, which lets a test do so before the engine reads the folder.
    void SetUp() override {
        MTBase::testing::InstallStandInParser();
        fs::copy(VANTREL_TEST_DATA_DIR, root_.Path(), fs::copy_options::recursive);
    }
    void TearDown() override {
        SetGlobalParserComponent(CParserComponentHandle());
        SetRuleOperationBudget(5000000);
    }

    // A session bound to source -> target.
    int32_t Bound(int32_t source, int32_t target) {
        // The server is created on the first call only. A second call opens another session on the
        // same server, as SteppedRun does for German, so changes to the installation must come
        // before the first call.
        if (server_ == nullptr) {
            server_ = std::make_unique<CVantrelServer>();
            server_->InitializeEngine(Wide(root_.Path()));
        }
        const int32_t h = server_->OpenSession();
        server_->SetSessionLanguagePair(h, server_->FindLanguagePair(source, target));
        return h;
    }

    // Members are destroyed in reverse order, so the server goes while the scratch directory it
    // was started on still exists. Keep root_ declared before server_.
    MTBase::testing::ScratchDir root_;
    std::unique_ptr<CVantrelServer> server_;
};

TEST_F(TranslateTextTest, SessionsWithoutADirection) {
    // Bound is not used here because it would give the session a direction.
    server_ = std::make_unique<CVantrelServer>();
    server_->InitializeEngine(Wide(root_.Path()));
    const int32_t h = server_->OpenSession();
    CServerSession* session = server_->GetSession(h);
    session->block.Init();
    EXPECT_EQ(server_->TranslateText(h, Wide("The house.")).GetLength(), 0U);
    // Error 1 stands for a session without a direction. The buffered run below then answers 0
    // although this call has already read the error.
    EXPECT_EQ(server_->GetLastError(h), 1);
    EXPECT_EQ(server_->RunTranslation(h), 0);
    EXPECT_EQ(server_->TranslateWordInContext(h, Wide("house")).GetSize(), 0U);
    MTBase::CArrayDyn<CStrDyn> out;
    // The entry put in beforehand shows that the call neither adds records nor clears the caller's
    // array when there is no direction.
    out.Add(CStrDyn("kept"));
    server_->BuildAlignmentRecords(h, CStrDyn("house"), &out);
    EXPECT_EQ(out.GetSize(), 1U);
    // A handle of -1 names no session. The calls answer with an empty result, and GetTextTokens
    // accepts a null alignment in that case.
    EXPECT_EQ(server_->TranslateText(-1, Wide("x")).GetLength(), 0U);
    EXPECT_EQ(server_->GetTextTokens(-1, CStrDyn("x"), nullptr).GetCount(), 0U);
}

// The sample installation's English-Spanish rules: Spanish word order and
// agreement, the verb by its subject, the subject pronoun dropped (linked
// to the verb), a question in the order of the English one.
TEST_F(TranslateTextTest, MainRoadEnglishSpanish) {
    const int32_t h = Bound(9, 10);
    const struct {
        const char* source;
        const char* target;
        const char* links;
    } cases[] = {
        {"The house is big.", "La casa es grande.", "The:0 house:1 is:2 big:3"},
        {"I buy the red house.", "Compro la casa roja.", "I:0 buy:0 the:1 red:3 house:2"},
        {"Is the house red?",
         "\xBF"
         "Es la casa roja?",
         "Is:1 the:2 house:3 red:4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Narrow(server_->TranslateText(h, Wide(c.source))), c.target);
        EXPECT_EQ(server_->GetLastError(h), 0);
        CAlignmentRecord alignment;
        server_->GetSessionAlignment(h, &alignment);
        EXPECT_EQ(MTBase::testing::DescribeSourceLinks(alignment), c.links);
    }
}

// A word the dictionaries lack is marked as "Unfound Word Marker" says; the
// known words never are.
TEST_F(TranslateTextTest, AnUnknownWordIsMarked) {
    const int32_t h = Bound(9, 10);
    // The option's value is split into the text before and after the word: "[]" gives one bracket
    // on each side, "*" gives only a prefix, and "None" gives neither.
    const std::pair<const char*, const char*> cases[] = {
        {"None", "La casa es zorp."},
        {"*", "La casa es *zorp."},
        {"[]", "La casa es [zorp]."},
    };
    for (const auto& [marker, target] : cases) {
        // The option is changed on a session that is already open and has translated before, so it
        // has to be read again for each translation.
        server_->GetSession(h)->options.SetValueByName(CStrDyn("Unfound Word Marker"),
                                                       CStrDyn(marker));
        EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("The house is zorp."))), target) << marker;
        EXPECT_EQ(server_->GetLastError(h), 0) << marker;
    }
}

TEST_F(TranslateTextTest, MainRoadEnglishGerman) {
    const int32_t h = Bound(9, 7);
    // The phrase has no verb and no final period, and the output must not gain one.
    EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("the red house"))), "das rote Haus");
    EXPECT_EQ(server_->GetLastError(h), 0);
}

TEST_F(TranslateTextTest, AStepLimitGivesTheNoticeAndKeepsThePreviousAlignment) {
    const int32_t h = Bound(9, 10);
    const std::string first = Narrow(server_->TranslateText(h, Wide("The house is big.")));
    CAlignmentRecord before;
    server_->GetSessionAlignment(h, &before);
    // A budget of one operation runs out at once, so the second sentence cannot be finished.
    SetRuleOperationBudget(1);
    EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("The house is red."))),
              "*** Engine was unable to finish translation ***");
    CAlignmentRecord after;
    server_->GetSessionAlignment(h, &after);
    // Compares the representations themselves, not their contents: the failed run must leave the
    // session holding the very record of the first sentence.
    EXPECT_EQ(after.GetRep(), before.GetRep());
    SetRuleOperationBudget(5000000);
    // With the budget restored the same session must give its first answer again, so the failed
    // run may leave nothing behind that changes the result.
    EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("The house is big."))), first);
}

TEST_F(TranslateTextTest, DamagedInputGivesCleanAnswers) {
    const int32_t h = Bound(9, 10);
    // Wide would stop at the zero, so the string is built character by character. The answers to
    // both odd inputs are ignored; what counts is that the calls return and the session goes on
    // working.
    CWStrDyn nul;
    nul.AppendChar(u'a');
    nul.AppendChar(0);
    nul.AppendChar(u'b');
    server_->TranslateText(h, nul);
    CWStrDyn surrogates;
    // The high surrogate comes first and the low one last with a letter between them, so neither
    // can form a pair.
    surrogates.AppendChar(0xD800);
    surrogates.AppendChar(u'x');
    surrogates.AppendChar(0xDC00);
    server_->TranslateText(h, surrogates);
    // The session still translates.
    EXPECT_NE(server_->TranslateText(h, Wide("The house is big.")).GetLength(), 0U);
    EXPECT_EQ(server_->GetLastError(h), 0);
}

TEST_F(TranslateTextTest, BufferedRun) {
    const int32_t h = Bound(9, 10);
    CAlignmentRecord alignment;
    alignment.MakeUnique();
    // Tokenizing also fills the alignment, and both must be handed to the session before
    // RunTranslation, which takes its input from there. A result of 1 means success.
    CStrTripleList input = server_->GetTextTokens(h, CStrDyn("The house is big."), &alignment);
    server_->SetSessionInput(h, &input, &alignment, CTreeNode());
    EXPECT_EQ(server_->RunTranslation(h), 1);
    CStrTripleList output;
    server_->GetSessionOutput(h, &output);
    EXPECT_GT(output.GetCount(), 0U);
    // An error nobody read makes the next run answer 0.
    server_->SetSessionLanguagePair(h, -1);
    // The pair index -1 is refused with error 12, and the session keeps its old direction. The run
    // answers 0 only because that error is still unread. GetLastError returns it and clears it, so
    // the last run succeeds, with the input still held from before.
    EXPECT_EQ(server_->RunTranslation(h), 0);
    EXPECT_EQ(server_->GetLastError(h), 12);
    EXPECT_EQ(server_->RunTranslation(h), 1);
}

// A text of 100,000 characters comes back whole: every sentence of it is
// answered. The text is one run of the rules, whose operation budget the
// installed rules would use up long before its end (the engine's notice
// is the answer then), so the run is given a budget that suits the text.
TEST_F(TranslateTextTest, AHundredThousandCharacters) {
    SetRuleOperationBudget(100000000);
    const int32_t h = Bound(9, 10);
    std::string text;
    while (text.size() < 100000) text += "The house is big. ";
    // The sentence with its blank has 18 characters, so the loop stops at 5556 copies, or 100008
    // characters. Cutting 8 of them leaves 5555 whole sentences and the fragment "The house " at
    // the end.
    text.resize(100000);
    const std::string out = Narrow(server_->TranslateText(h, Wide(text)));
    EXPECT_EQ(server_->GetLastError(h), 0);
    // Both counts must be 5555. A lost sentence would lower the output's count, and a period added
    // to the closing fragment would raise it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '.'), std::count(text.begin(), text.end(), '.'));
}

TEST_F(TranslateTextTest, SteppedRun) {
    // English-German without its rules database.
    std::filesystem::remove(std::filesystem::path(root_.Path()) / "EGGEN.RUL");
    // The German rules file is removed before this call because Bound creates the server, which
    // then starts without it. The English-Spanish session is not affected.
    const int32_t h = Bound(9, 10);
    // Describes a session with no stepped run: a step answers 1, meaning that it cannot go on, the
    // getters return empty values, a break rule set is not stored, and none of this counts as an
    // error. The same must hold before a run is prepared and after it is ended.
    const auto expectNoRun = [&](const char* when) {
        EXPECT_EQ(server_->StepRun(h, '2'), 1) << when;
        EXPECT_EQ(server_->GetStepTrace(h).GetLength(), 0U) << when;
        EXPECT_EQ(server_->GetStepRuleSet(h).GetLength(), 0U) << when;
        EXPECT_TRUE(server_->GetStepTree(h).IsEmpty()) << when;
        EXPECT_EQ(server_->GetStepNode(h).GetStepCount(), 0U) << when;
        EXPECT_EQ(server_->GetStepOperand(h).GetStepCount(), 0U) << when;
        server_->SetBreakRuleSet(h, Wide("main"));
        EXPECT_EQ(server_->GetBreakRuleSet(h).GetLength(), 0U) << when;
        EXPECT_EQ(server_->GetLastError(h), 0) << when;
    };
    expectNoRun("before the run");

    CAlignmentRecord alignment;
    alignment.MakeUnique();
    CStrTripleList input = server_->GetTextTokens(h, CStrDyn("The house is big."), &alignment);
    server_->SetSessionInput(h, &input, &alignment, CTreeNode());
    // Preparing answers 0 and already places the run in the rule set "main" with a tree, before
    // any step is taken. The checks that follow need a live run, so a failure stops the test here.
    ASSERT_EQ(server_->PrepareSteppedRun(h), 0);
    EXPECT_EQ(Narrow(server_->GetStepRuleSet(h)), "main");
    EXPECT_FALSE(server_->GetStepTree(h).IsEmpty());
    server_->SetBreakRuleSet(h, Wide("main"));
    EXPECT_EQ(Narrow(server_->GetBreakRuleSet(h)), "main");

    // Each command leaves the run able to go on until it has finished.
    for (const char command : {'2', '3', '5'}) {
        // The trace is read before each command, because a command that answers 0 without moving
        // the run would leave it unchanged.
        const std::string before = Narrow(server_->GetStepTrace(h));
        ASSERT_EQ(server_->StepRun(h, command), 0) << command;
        EXPECT_NE(Narrow(server_->GetStepTrace(h)), before) << command;
    }
    // '9' runs on to the end.
    int32_t result = 0;
    // StepRun answers 0 while the run can go on, so '9' may have to be repeated. The limit of 1000
    // calls makes a run that never finishes fail the test instead of hanging it.
    for (int32_t i = 0; i < 1000 && result == 0; ++i) result = server_->StepRun(h, '9');
    EXPECT_EQ(result, 1);
    // A finished run still has its trace until EndSteppedRun is called; after that the trace is
    // empty again.
    EXPECT_EQ(Narrow(server_->GetStepTrace(h)), "Finished");
    EXPECT_EQ(server_->GetLastError(h), 0);
    server_->EndSteppedRun(h);
    expectNoRun("after the run");

    // A run that fails: the step limit stops it, error 11.
    ASSERT_EQ(server_->PrepareSteppedRun(h), 0);
    // The budget is lowered after the run has been prepared, so that the failure falls in the
    // step. It stays at 1 for the rest of the test, and TearDown restores it.
    SetRuleOperationBudget(1);
    // A failed run answers 1 just as a finished one does, so only GetLastError tells them apart. A
    // further step on it answers 1 again.
    EXPECT_EQ(server_->StepRun(h, '9'), 1);
    EXPECT_EQ(server_->GetLastError(h), 11);
    EXPECT_EQ(server_->StepRun(h, '9'), 1);

    // No direction: 5, error 1. A direction without a rules database: no
    // executor.
    server_->GetSession(h)->block.Init();
    EXPECT_EQ(server_->PrepareSteppedRun(h), 5);
    EXPECT_EQ(server_->GetLastError(h), 1);
    const int32_t german = Bound(9, 7);
    server_->SetSessionInput(german, &input, &alignment, CTreeNode());
    // Preparing answers 0 even though there are no rules to run. A caller learns of it from the
    // missing executor, or from the first step, which answers 1.
    EXPECT_EQ(server_->PrepareSteppedRun(german), 0);
    EXPECT_EQ(server_->GetSession(german)->executor.Get(), nullptr);
    EXPECT_EQ(server_->StepRun(german, '2'), 1);
}

// The session's "Unfound Word Marker" chooses how the one unknown word is
// written; the known ones never are.
TEST_F(TranslateTextTest, TheSessionsMarkerChoosesTheMarks) {
    const int32_t h = Bound(9, 10);
    // Exact counts are compared instead of the translated text. One unknown word gives one pair of
    // brackets or one star, so a mark on a known word would push the count above 1.
    const struct {
        const char* value;
        long brackets;
        long stars;
    } cases[] = {{"[]", 1, 0}, {"*", 0, 1}, {"None", 0, 0}};
    for (const auto& c : cases) {
        server_->GetSession(h)->options.SetValueByName(CStrDyn("Unfound Word Marker"),
                                                       CStrDyn(c.value));
        const std::string out = Narrow(server_->TranslateText(h, Wide("The zorbly house.")));
        EXPECT_EQ(std::count(out.begin(), out.end(), '['), c.brackets) << c.value << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), ']'), c.brackets) << c.value << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '*'), c.stars) << c.value << ": " << out;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/core/word_link.h"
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

std::string Narrow(const CWStrDyn& text) {
    const CStrDyn narrow(text);
    return std::string(narrow.GetText(), narrow.GetLength());
}

CWStrDyn Wide(const std::string& text) {
    return CWStrDyn(CStrDyn(text.c_str()));
}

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
    };
    for (const Case& c : cases) EXPECT_EQ(Join(c.tokens), c.joined) << c.joined;

    // Every entry of both tables.
    const char* const before[] = {",",    ".",    ";",    "\x85", "?",     "!",   ")", ">>",
                                  "--",   "-\"",  "-'",   ":",    "]",     "}",   "%", "\x94",
                                  "\x92", "\x96", "\x97", "\xBB", "\\062", "...", ".."};
    for (const char* token : before) {
        const std::string joined = Join({"x", token});
        EXPECT_EQ(joined.find(' '), std::string::npos) << token;
    }
    const char* const after[] = {"(",    "{",    "[",    "\"-",  "'-",   "<<",
                                 "--",   "\x93", "\xBF", "\xA1", "\x91", "\x82",
                                 "\x84", "\x96", "\x97", "\xAB", "#",    "\\060"};
    for (const char* token : after) {
        const std::string joined = Join({token, "x"});
        EXPECT_EQ(joined.find(' '), std::string::npos) << token;
    }
}

TEST(JoinOutputTokensTest, OffsetsOfTheTokens) {
    CStrTripleList list;
    for (const char* token : {"La", "casa", "."}) list.AddPair(CStrDyn(token), CStrDyn());
    CAlignmentRecord alignment;
    alignment.MakeUnique();
    CVantrelServer::JoinOutputTokens(list, alignment, CStrDyn(), CStrDyn());
    const auto& starts = alignment.GetAlignmentInfo().targetUnitStarts;
    ASSERT_EQ(starts.GetSize(), 3U);
    EXPECT_EQ(starts.GetAt(0), 0);
    EXPECT_EQ(starts.GetAt(1), 3);
    EXPECT_EQ(starts.GetAt(2), 7);
}

// A server on a scratch copy of the sample installation, stand-in parser.
class TranslateTextTest : public ::testing::Test {
  protected:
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
        if (server_ == nullptr) {
            server_ = std::make_unique<CVantrelServer>();
            server_->InitializeEngine(Wide(root_.Path()));
        }
        const int32_t h = server_->OpenSession();
        server_->SetSessionLanguagePair(h, server_->FindLanguagePair(source, target));
        return h;
    }

    MTBase::testing::ScratchDir root_;
    std::unique_ptr<CVantrelServer> server_;
};

TEST_F(TranslateTextTest, SessionsWithoutADirection) {
    server_ = std::make_unique<CVantrelServer>();
    server_->InitializeEngine(Wide(root_.Path()));
    const int32_t h = server_->OpenSession();
    CServerSession* session = server_->GetSession(h);
    session->block.Init();
    EXPECT_EQ(server_->TranslateText(h, Wide("The house.")).GetLength(), 0U);
    EXPECT_EQ(server_->GetLastError(h), 1);
    EXPECT_EQ(server_->RunTranslation(h), 0);
    EXPECT_EQ(server_->TranslateWordInContext(h, Wide("house")).GetSize(), 0U);
    MTBase::CArrayDyn<CStrDyn> out;
    out.Add(CStrDyn("kept"));
    server_->BuildAlignmentRecords(h, CStrDyn("house"), &out);
    EXPECT_EQ(out.GetSize(), 1U);
    EXPECT_EQ(server_->TranslateText(-1, Wide("x")).GetLength(), 0U);
    EXPECT_EQ(server_->GetTextTokens(-1, CStrDyn("x"), nullptr).GetCount(), 0U);
}

// The source words' links in the session's alignment: "word:target index".
std::string SourceLinks(const CAlignmentRecord& alignment) {
    std::string text;
    for (uint32_t i = 0; i < alignment.GetWordLinkCount(); ++i) {
        const MTBase::CWordLink link = alignment.GetWordLink(i);
        if (link.GetText1().GetLength() == 0) continue;
        if (!text.empty()) text += " ";
        text += std::string(link.GetText1().GetText(), link.GetText1().GetLength()) + ":" +
                std::to_string(link.GetTargetIndex());
    }
    return text;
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
        EXPECT_EQ(SourceLinks(alignment), c.links);
    }
}

// A word the dictionaries lack is marked as "Unfound Word Marker" says; the
// known words never are.
TEST_F(TranslateTextTest, AnUnknownWordIsMarked) {
    const int32_t h = Bound(9, 10);
    const std::pair<const char*, const char*> cases[] = {
        {"None", "La casa es zorp."},
        {"*", "La casa es *zorp."},
        {"[]", "La casa es [zorp]."},
    };
    for (const auto& [marker, target] : cases) {
        server_->GetSession(h)->options.SetValueByName(CStrDyn("Unfound Word Marker"),
                                                       CStrDyn(marker));
        EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("The house is zorp."))), target) << marker;
        EXPECT_EQ(server_->GetLastError(h), 0) << marker;
    }
}

TEST_F(TranslateTextTest, MainRoadEnglishGerman) {
    const int32_t h = Bound(9, 7);
    EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("the red house"))), "das rote Haus");
    EXPECT_EQ(server_->GetLastError(h), 0);
}

TEST_F(TranslateTextTest, AStepLimitGivesTheNoticeAndKeepsThePreviousAlignment) {
    const int32_t h = Bound(9, 10);
    const std::string first = Narrow(server_->TranslateText(h, Wide("The house is big.")));
    CAlignmentRecord before;
    server_->GetSessionAlignment(h, &before);
    SetRuleOperationBudget(1);
    EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("The house is red."))),
              "*** Engine was unable to finish translation ***");
    CAlignmentRecord after;
    server_->GetSessionAlignment(h, &after);
    EXPECT_EQ(after.GetRep(), before.GetRep());
    SetRuleOperationBudget(5000000);
    EXPECT_EQ(Narrow(server_->TranslateText(h, Wide("The house is big."))), first);
}

TEST_F(TranslateTextTest, DamagedInputGivesCleanAnswers) {
    const int32_t h = Bound(9, 10);
    CWStrDyn nul;
    nul.AppendChar(u'a');
    nul.AppendChar(0);
    nul.AppendChar(u'b');
    server_->TranslateText(h, nul);
    CWStrDyn surrogates;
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
    CStrTripleList input = server_->GetTextTokens(h, CStrDyn("The house is big."), &alignment);
    server_->SetSessionInput(h, &input, &alignment, CTreeNode());
    EXPECT_EQ(server_->RunTranslation(h), 1);
    CStrTripleList output;
    server_->GetSessionOutput(h, &output);
    EXPECT_GT(output.GetCount(), 0U);
    // An error nobody read makes the next run answer 0.
    server_->SetSessionLanguagePair(h, -1);
    EXPECT_EQ(server_->RunTranslation(h), 0);
    EXPECT_EQ(server_->GetLastError(h), 12);
    EXPECT_EQ(server_->RunTranslation(h), 1);
}

}  // namespace

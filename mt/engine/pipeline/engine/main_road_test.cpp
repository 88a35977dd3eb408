// English sentences into Spanish through the engine of the direction on
// the built sample installation: its rules database (ESGEN.RUL, compiled
// from data/rules/ES.rules), its lexicons and its data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/core/word_link.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/options/session_options.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/libraries/mtbase/testing/root_zero.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::testing::Firsts;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using MTBase::testing::Str;
using Words = std::vector<std::string>;

class MainRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lexicons_.Physical().SetCommandLine(&switches_);
        const CStrDyn folder(VANTREL_TEST_DATA_DIR "/");
        engine_ = std::make_unique<CEngine20>(CStrDyn("englspan.QVX"), kEnglishCode, kSpanishCode,
                                              &images_, &lists_, &folder);
        engine_->SetSourceLexicon(lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode));
        engine_->SetTargetLexicon(lexicons_.Open("SEGEN", kSpanishCode, kEnglishCode));
        ASSERT_EQ(engine_->GetStatus(), 0);
        ASSERT_NE(engine_->GetRulesDatabase(), nullptr);
    }

    Words Translate(const char* text) {
        CStrTripleList input = MTBase::testing::CutTokens(text, &record_);
        CStrTripleList output;
        engine_->TranslateSentence(nullptr, input, output, record_, CTreeNode(), options_, nullptr,
                                   nullptr, 0, 0);
        return Firsts(output);
    }

    // The word links of the source words: "word:target index", in order.
    std::string SourceLinks() const {
        std::string text;
        for (uint32_t i = 0; i < record_.GetWordLinkCount(); ++i) {
            const MTBase::CWordLink link = record_.GetWordLink(i);
            if (link.GetText1().GetLength() == 0) continue;
            if (!text.empty()) text += " ";
            text += Str(link.GetText1()) + ":" + std::to_string(link.GetTargetIndex());
        }
        return text;
    }

    MTBase::testing::RootZero root_{VANTREL_TEST_DATA_DIR};
    MTBase::CCommandLineWordmate switches_;
    MTBase::testing::SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
    MTBase::CProcedureImageCache images_;
    MTBase::CStrFlagListCache lists_;
    CSessionOptions options_;
    CAlignmentRecord record_;
    std::unique_ptr<CEngine20> engine_;
};

// Spanish word order, agreement in gender and number, the verb by its
// subject, the subject pronoun dropped (its link goes to the verb's
// word), and a question in the order of the English one.
TEST_F(MainRoadTest, EnglishSentencesInSpanish) {
    const struct {
        const char* source;
        Words target;
        const char* links;
    } cases[] = {
        {"The house is big.", {"La", "casa", "es", "grande", "."}, "The:0 house:1 is:2 big:3"},
        {"I buy the red house.",
         {"Compro", "la", "casa", "roja", "."},
         "I:0 buy:0 the:1 red:3 house:2"},
        {"Is the house red?",
         {"\xBF", "Es", "la", "casa", "roja", "?"},
         "Is:1 the:2 house:3 red:4"},
        {"The houses are big.",
         {"Las", "casas", "son", "grandes", "."},
         "The:0 houses:1 are:2 big:3"},
        {"Are the houses red?",
         {"\xBF", "Son", "las", "casas", "rojas", "?"},
         "Are:1 the:2 houses:3 red:4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Translate(c.source), c.target);
        EXPECT_EQ(engine_->GetStatus(), 0);
        EXPECT_EQ(SourceLinks(), c.links);
    }
}

}  // namespace

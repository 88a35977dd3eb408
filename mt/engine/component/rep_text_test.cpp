/*
 * Checks sentence cutting, translation and tokenising through body_, in the forms that fill
 * strings and vectors and in those that fill a caller's buffer and count. The plain fixture sets
 * the pair 9 to 10 on the installed engine, so its expected texts are real translations. Two other
 * fixtures swap in their own server by assigning createServer_ before the base SetUp runs. One
 * lets a pair with source 18 be found, the other replaces translations and errors by a script.
 * That script is shared between test and server, so a test can change the answers and read the
 * requests between calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/testing/installed_body.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace Vantrel {
namespace {

class TextTranslation : public testing::InstalledBody {
  protected:
    void SetUp() override {
        InstalledBody::SetUp();
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(9, 10));
    }
};

// A sentence after the first one carries the blank before it in its own range, so joining the
// translated pieces gives back the spacing of the whole text without any separator being added.
TEST_F(TextTranslation, SentencesAreTranslatedOneByOneWithTheirBlanks) {
    const struct {
        std::u16string text;
        std::u16string translation;
    } cases[] = {
        {u"The house is big. I buy the red house.", u"La casa es grande. Compro la casa roja."},
        {u"The house is big. Is the house red?", u"La casa es grande. \u00BFEs la casa roja?"},
        {u"  The house is big.  ", u"  La casa es grande.  "},
        {u"   ", u"   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // The "<" must survive: Translate3 appends each translated sentence to what the string
        // already holds.
        std::u16string out = u"<";
        EXPECT_EQ(0, body_->Translate3(c.text, out));
        EXPECT_EQ(u"<" + c.translation, out);

        char16_t buffer[128] = {};
        uint32_t length = 128;
        EXPECT_EQ(0, body_->Translate(c.text.c_str(), buffer, &length));
        EXPECT_EQ(c.translation, std::u16string(buffer));
        EXPECT_EQ(0, body_->GetLastResult());
    }
}

// A document comes back line for line: a heading or list item without an
// end mark stays apart from the sentence on the next line, the line ends
// (CR LF too), tabs and blank lines stay where they were, and a sentence
// wrapped over two lines is translated whole and keeps its line end
// between words.
TEST_F(TextTranslation, ADocumentKeepsItsLines) {
    const struct {
        int32_t source;
        int32_t target;
        std::u16string text;
        std::u16string translation;
    } cases[] = {
        {9, 10,
         u"THE HOUSE\nThe house is big.\r\nIs the house red?\n\n- I buy the red house.\n"
         u"- The dog eats.\tThe cats run.\nThe women did not\neat.\n",
         u"LA CASA\nLa casa es grande.\r\n\u00BFEs la casa roja?\n\n- Compro la casa roja.\n"
         u"- El perro come.\tLos gatos corren.\nLas mujeres no\ncomieron.\n"},
        {7, 9,
         u"Die T\u00FCr\nDie T\u00FCr ist nicht rot.\nDer Hund ist alt und die Kinder\nlaufen.",
         u"The door\nThe door is not red.\nThe dog is old and the children\nrun."},
        {10, 9, u"Los perros\r\n1. Los perros comieron.\r\n2. Los perros comieron.\r\n",
         u"The dogs\r\n1. The dogs ate.\r\n2. The dogs ate.\r\n"},
        {12, 9, u"  <b>L'enfant</b>\n  L'enfant ne mange pas.\n",
         u"  <b>The child</b>\n  The child doesn't eat.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Replaces the fixture's pair for each case, because the source language selects both the
        // scanner configuration and the cuts made at line ends.
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(c.source, c.target));
        std::u16string out;
        EXPECT_EQ(0, body_->Translate3(c.text, out));
        EXPECT_EQ(c.translation, out);
    }
}

// In the first text the opening marker starts at 8 and "Stop." ends at 15, so that piece is held
// from 0; the next piece ends at 26 with the closing marker at 19, and both come out as one range
// {0, 27}. In the second text nothing closes the span, so all from 10 to the end becomes one range
// {10, 27}.
TEST_F(TextTranslation, MarkedSpansStayInOneSentence) {
    const struct {
        std::u16string text;
        std::vector<std::u16string> sentences;
    } cases[] = {
        {u"He said ^$%Stop. Go%$^ now. It is big. I buy it.",
         {u"He said ^$%Stop. Go%$^ now.", u" It is big.", u" I buy it."}},
        {u"It is big. ^$%Stop. Go now. I buy it.", {u"It is big.", u" ^$%Stop. Go now. I buy it."}},
        {u"It is big. I buy it.", {u"It is big.", u" I buy it."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::vector<TextRange> ranges = {{7, 7}};
        ASSERT_EQ(0, body_->SegmentText3(c.text, ranges));
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ((TextRange{7, 7}), ranges[0]) << "new ranges follow the old";
        std::vector<std::u16string> sentences;
        for (size_t i = 1; i < ranges.size(); ++i) {
            sentences.push_back(c.text.substr(static_cast<size_t>(ranges[i].start),
                                              static_cast<size_t>(ranges[i].length)));
        }
        EXPECT_EQ(c.sentences, sentences);
    }
}

// Capacity and count are in ints, two for a range. Two sentences fill 4 ints, yet a capacity of 4
// is refused with 109 and the count set to 5; on success the count is the 4 ints used.
TEST_F(TextTranslation, SentenceRangesInCFormNeedOneIntMore) {
    const std::u16string text = u"It is big. I buy it.";
    TextRange ranges[3] = {};
    const struct {
        uint32_t capacity;
        int code;
        uint32_t count;
    } cases[] = {{5, 0, 4}, {4, 109, 5}, {0, 109, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        ranges[0] = {9, 9};
        uint32_t count = c.capacity;
        EXPECT_EQ(c.code, body_->SegmentText(text.c_str(), ranges, &count));
        EXPECT_EQ(c.count, count);
        if (c.code == 0) {
            EXPECT_EQ((TextRange{0, 10}), ranges[0]);
            EXPECT_EQ((TextRange{10, 10}), ranges[1]);
        } else {
            // With some room the first range is written even though the call is refused; with a
            // capacity of 0 the array stays as it was.
            EXPECT_EQ(c.capacity == 0 ? 9 : 0, ranges[0].start);
        }
    }
    // A null text or array answers 116 and an empty text 108. The count is set again before each
    // call, since each of these refusals leaves it at 0.
    uint32_t count = 9;
    EXPECT_EQ(116, body_->SegmentText(nullptr, ranges, &count));
    EXPECT_EQ(0U, count);
    count = 9;
    EXPECT_EQ(116, body_->SegmentText(text.c_str(), nullptr, &count));
    EXPECT_EQ(0U, count);
    count = 9;
    EXPECT_EQ(108, body_->SegmentText(u"", ranges, &count));
    EXPECT_EQ(0U, count);
}

TEST_F(TextTranslation, TokensAndWhereTheyStand) {
    const std::u16string text = u"The  house is big.";
    // GetTextTokens3 clears the list it is given, so "old" must go, whereas GetTokenRanges3 below
    // keeps {7, 7} and appends.
    std::vector<std::u16string> tokens = {u"old"};
    ASSERT_EQ(0, body_->GetTextTokens3(text, tokens));
    EXPECT_EQ((std::vector<std::u16string>{u"The", u"house", u"is", u"big", u"."}), tokens);

    std::vector<TextRange> ranges = {{7, 7}};
    ASSERT_EQ(0, body_->GetTokenRanges3(text, ranges));
    EXPECT_EQ((std::vector<TextRange>{{7, 7}, {0, 3}, {5, 5}, {11, 2}, {14, 3}, {17, 1}}), ranges);

    // Tokens the cutter changed ("\"-" for a curly quote) are left out when
    // no character of theirs follows; else they land on the first that does.
    const struct {
        // In the second text the opening quote's token "\"-" first matches at the dash, giving {5,
        // 2}, and the search goes on from 7. "Hi" is no longer ahead, so it lands on the "i" of
        // "said" at 12 and moves the search to 14, where only "." is still found. A misplaced
        // token thus costs the ones after it.
        std::u16string text;
        std::vector<TextRange> ranges;
    } changed[] = {
        {u"\u201CHi\u201D he said.", {{1, 2}, {5, 2}, {8, 4}, {12, 1}}},
        {u"\u201CHi\u201D - he said.", {{5, 2}, {12, 2}, {14, 1}}},
        // A character the code page lacks reaches the cutter as "."; the
        // words after it stay where they are.
        {u"The \u0100house is big.", {{0, 3}, {4, 1}, {5, 5}, {11, 2}, {14, 3}, {17, 1}}},
    };
    for (const auto& c : changed) {
        ranges.clear();
        ASSERT_EQ(0, body_->GetTokenRanges3(c.text, ranges));
        EXPECT_EQ(c.ranges, ranges);
    }

    // Five tokens need 10 ints and no spare one, unlike SegmentText. The refused call leaves 10 in
    // count, which the second call then uses as its capacity.
    TextRange out[5];
    uint32_t count = 9;
    EXPECT_EQ(109, body_->GetTokenRanges(text.c_str(), out, &count));
    EXPECT_EQ(10U, count);
    EXPECT_EQ(0, body_->GetTokenRanges(text.c_str(), out, &count));
    EXPECT_EQ(10U, count);
    EXPECT_EQ((TextRange{5, 5}), out[1]);

    char16_t list[64];
    uint32_t length = 64;
    ASSERT_EQ(0, body_->GetTextTokens(text.c_str(), list, &length));
    // Each token is followed by two zero units: 14 characters and 10 zeros make 24. The length is
    // given explicitly because the zeros would otherwise end the string early.
    EXPECT_EQ(std::u16string(u"The\0\0house\0\0is\0\0big\0\0.\0\0", 24),
              std::u16string(list, length));
}

// A real server on which a language without a scanner configuration of its
// own (Korean, 18) stands for English as the source of the pair to Spanish.
class CForeignSourceServer : public CVantrelServer {
  public:
    int32_t FindLanguagePair(int32_t source, int32_t target) override {
        return CVantrelServer::FindLanguagePair(source == 18 ? 9 : source, target);
    }
};

// Built on InstalledBody directly, so that no pair is active before the test sets its own.
class ForeignSource : public testing::InstalledBody {
  protected:
    void SetUp() override {
        createServer_ = [] { return new CForeignSourceServer; };
        InstalledBody::SetUp();
    }
};

// ConfigurationName has no case for 18 and gives an empty name, so SegmentText3 falls back to
// "eng"; the ranges must be those of an English source.
TEST_F(ForeignSource, SentencesAreCutAsEnglish) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair3(18, 10));
    std::vector<TextRange> ranges;
    EXPECT_EQ(0, body_->SegmentText3(u"It is big. I buy it.", ranges));
    EXPECT_EQ((std::vector<TextRange>{{0, 10}, {10, 10}}), ranges);
}

// A real server whose translations and errors the test scripts; it keeps
// the texts it was asked to translate.
struct Script {
    std::vector<std::u16string> asked;
    std::u16string answer = u"traducido";
    int failingCall = -1;  // the call after which GetLastError answers 1
};

class CScriptedServer : public CVantrelServer {
  public:
    explicit CScriptedServer(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    MTBase::CWStrDyn TranslateText(int32_t, const MTBase::CWStrDyn& text) override {
        m_script->asked.emplace_back(text.GetText(), text.GetLength());
        return MTBase::CWStrDyn(m_script->answer.c_str());
    }
    // Depends on the number of texts asked so far, not on how often it is called itself, so
    // clearing `asked` also restarts the count. The default failingCall of -1 never matches.
    int32_t GetLastError(int32_t) override {
        return static_cast<int>(m_script->asked.size()) == m_script->failingCall ? 1 : 0;
    }

  private:
    std::shared_ptr<Script> m_script;
};

// script_ is made with the fixture, before SetUp, so the lambda captures a valid pointer. Tests
// must change the object it points to; assigning a new one to script_ would not reach the server.
class ScriptedTranslation : public TextTranslation {
  protected:
    void SetUp() override {
        createServer_ = [script = script_] { return new CScriptedServer(script); };
        TextTranslation::SetUp();
    }
    std::shared_ptr<Script> script_ = std::make_shared<Script>();
};

// The limit counts the sentence without its blanks: 3003 units with 3 blanks around them are still
// translated, while 3001 inner units come back unchanged and the server is not asked. The old
// content of out is replaced here, not appended to.
TEST_F(ScriptedTranslation, TheServerGetsSentencesUpToTheLimitWithoutTheirBlanks) {
    const std::u16string longest(3000, u'a');
    const std::u16string tooLong(3001, u'a');
    const struct {
        std::u16string segment;
        std::u16string out;
        std::vector<std::u16string> asked;
    } cases[] = {
        {u"  " + longest + u" ", u"  traducido ", {longest}},
        {u" " + tooLong + u"  ", u" " + tooLong + u"  ", {}},
        {u"    ", u"    ", {}},
        {u"\r\n\ta b\t\n", u"\r\n\ttraducido\t\n", {u"a b"}},
        {u"\n\t\r\n", u"\n\t\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment.size());
        script_->asked.clear();
        std::u16string out = u"old";
        EXPECT_EQ(0, body_->TranslateSegment3(c.segment, out));
        EXPECT_EQ(c.out, out);
        EXPECT_EQ(c.asked, script_->asked);
    }
}

TEST_F(ScriptedTranslation, TheGiveUpMarkerStandsAloneAndAnErrorStopsTheText) {
    // TranslateTrimmed compares the whole answer with this marker and returns it before asking for
    // the last error or putting blanks back.
    script_->answer = kUnfinishedTranslation;
    std::u16string out;
    EXPECT_EQ(0, body_->Translate3(u"The house is big.", out));
    EXPECT_EQ(kUnfinishedTranslation, out);

    script_->answer = u"Hecho.";
    // The first part left one text in `asked`; without clearing it the first sentence would
    // already count as call 2 and fail.
    script_->asked.clear();
    script_->failingCall = 2;
    out.clear();
    // The second sentence fails before anything of it, even its leading blank, reaches out, and
    // the third is never sent to the server.
    EXPECT_EQ(102, body_->Translate3(u"It is big. I buy it. Go now.", out));
    EXPECT_EQ(102, body_->GetLastResult());
    EXPECT_EQ(u"Hecho.", out) << "the sentences before the failing one stay";
    EXPECT_EQ((std::vector<std::u16string>{u"It is big.", u"I buy it."}), script_->asked);
}

}  // namespace
}  // namespace Vantrel

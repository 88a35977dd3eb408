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

TEST_F(TextTranslation, SentencesAreTranslatedOneByOneWithTheirBlanks) {
    const struct {
        std::u16string text;
        std::u16string translation;
    } cases[] = {
        {u"The house is big. I buy the red house.", u"La casa es grande. Compro la casa roja."},
        {u"  The house is big.  ", u"  La casa es grande.  "},
        {u"   ", u"   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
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
    int32_t GetLastError(int32_t) override {
        return static_cast<int>(m_script->asked.size()) == m_script->failingCall ? 1 : 0;
    }

  private:
    std::shared_ptr<Script> m_script;
};

class ScriptedTranslation : public TextTranslation {
  protected:
    void SetUp() override {
        createServer_ = [script = script_] { return new CScriptedServer(script); };
        TextTranslation::SetUp();
    }
    std::shared_ptr<Script> script_ = std::make_shared<Script>();
};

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
    script_->answer = kUnfinishedTranslation;
    std::u16string out;
    EXPECT_EQ(0, body_->Translate3(u"The house is big.", out));
    EXPECT_EQ(kUnfinishedTranslation, out);

    script_->answer = u"Hecho.";
    script_->asked.clear();
    script_->failingCall = 2;
    out.clear();
    EXPECT_EQ(102, body_->Translate3(u"It is big. I buy it. Go now.", out));
    EXPECT_EQ(102, body_->GetLastResult());
    EXPECT_EQ(u"Hecho.", out) << "the sentences before the failing one stay";
    EXPECT_EQ((std::vector<std::u16string>{u"It is big.", u"I buy it."}), script_->asked);
}

}  // namespace
}  // namespace Vantrel

// A stand-in engine library for the engine driver's tests. Built three
// ways: FAKE_ENGINE_VARIANT 0 is a working engine that notes its calls;
// 1 lacks the CreateMTobject export; 2 exports it but creates nothing.
//
// Its translation of a text is "ES:" followed by the text, unless the
// control block says otherwise; a text that begins with "SLOW:" takes two
// seconds (for tests that run the server as a process of its own).
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "comserver/engine/test_plugins/fake_engine_control.h"
#include "comserver/engine/test_plugins/stub_translator.h"

namespace fake_engine {
namespace {

FakeEngineControl& Control() {
    static FakeEngineControl control;
    return control;
}

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

class FakeEngine final : public StubTranslator {
  public:
    int Release() override {
        Note("Release");
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            ++Control().releases;
        }
        delete this;
        return 0;
    }
    int SetActiveLanguagePair(int source, int target) override {
        return Answer(
            0, "SetActiveLanguagePair " + std::to_string(source) + " " + std::to_string(target));
    }
    int LoadDomainDictionary(int source, int target, const char16_t* folder, uint32_t* domainId,
                             const char16_t* domain) override {
        Note("LoadDomainDictionary " + std::to_string(source) + " " + std::to_string(target) + " " +
             Narrow(domain) + " " + Narrow(folder));
        std::lock_guard<std::mutex> lock(Control().mutex);
        if (Control().refusedDictionaries.count(domain)) return m_last = 116;
        *domainId = m_nextDomain++;
        return m_last = 0;
    }
    int LoadLanguagePair(int source, int target, const char16_t* folder) override {
        int result;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            result = Control().loadPairResult;
        }
        return Answer(result, "LoadLanguagePair " + std::to_string(source) + " " +
                                  std::to_string(target) + " " + Narrow(folder));
    }
    int UnloadAllLanguagePairs() override { return Answer(0, "UnloadAllLanguagePairs"); }
    int SetOptionValue(int option, int value) override {
        int result;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            result = Control().setOptionResult;
        }
        return Answer(result,
                      "SetOptionValue " + std::to_string(option) + " " + std::to_string(value));
    }
    int SetDomainPriority(const uint32_t* ids, int count) override {
        std::string line = "SetDomainPriority";
        for (int i = 0; i < count; ++i) line += " " + std::to_string(ids[i]);
        return Answer(0, line);
    }
    int Translate(const char16_t* text, char16_t* out, uint32_t* length) override {
        Note("Translate " + Narrow(text));
        return m_last = TranslateInto(text, out, length);
    }
    int TranslateWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                               int* sourceSpans, uint32_t* sourceCount, int* targetSpans,
                               uint32_t* targetCount, int* links, uint32_t* linkCount) override {
        Note("TranslateWithAlignment " + Narrow(text));
        const int result = TranslateInto(text, out, length);
        if (result != 0) return m_last = result;
        std::vector<int> records;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            records = Control().alignment;
        }
        const auto needed = static_cast<uint32_t>(records.size() / 2);
        for (auto [array, count] :
             {std::pair{targetSpans, targetCount}, std::pair{sourceSpans, sourceCount},
              std::pair{links, linkCount}}) {
            if (*count < needed) {
                *count = needed;
                array[0] = 0;
                return m_last = MTApi2::kResultBufferTooSmall;
            }
        }
        for (size_t i = 0; i + 3 < records.size(); i += 4) {
            const int k = static_cast<int>(i / 2);
            targetSpans[k] = records[i];
            targetSpans[k + 1] = records[i + 1];
            sourceSpans[k] = records[i + 2];
            sourceSpans[k + 1] = records[i + 3];
            links[k] = records[i + 1] > 0 ? k : -1;
            links[k + 1] = records[i + 3] > 0 ? k : -1;
        }
        *sourceCount = *targetCount = *linkCount = needed;
        return m_last = 0;
    }
    int TranslateWord(const char16_t* request, char16_t* out, uint32_t* length) override {
        Note("TranslateWord " + Narrow(request));
        std::lock_guard<std::mutex> lock(Control().mutex);
        return m_last = ListReply(Control().wordList, out, length);
    }
    int FindTranslations(const char16_t* request, char16_t* out, uint32_t* length) override {
        Note("FindTranslations " + Narrow(request) + " " + std::to_string(*length));
        std::lock_guard<std::mutex> lock(Control().mutex);
        if (Control().findList.empty()) return m_last = 123;
        return m_last = ListReply(Control().findList, out, length);
    }
    int GetLastResult() override { return m_last; }

  private:
    // Translate's reply: "ES:" + text unless the control block gives one.
    int TranslateInto(const char16_t* text, char16_t* out, uint32_t* length) {
        std::u16string reply;
        int result;
        int delayMs;
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            reply = Control().translateReply.empty() ? u"ES:" + std::u16string(text)
                                                     : Control().translateReply;
            result = Control().translateResult;
            delayMs = Control().translateDelayMs;
            if (std::u16string_view(text).substr(0, 5) == u"SLOW:") delayMs = 2000;
            if (++Control().translatesAtOnce > Control().mostTranslatesAtOnce) {
                Control().mostTranslatesAtOnce = Control().translatesAtOnce;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        {
            std::lock_guard<std::mutex> lock(Control().mutex);
            --Control().translatesAtOnce;
        }
        if (result != 0) return result;
        if (reply.size() + 1 > *length) {
            *length = static_cast<uint32_t>(reply.size() + 1);
            out[0] = 0;
            return MTApi2::kResultBufferTooSmall;
        }
        reply.copy(out, reply.size());
        out[reply.size()] = 0;
        *length = static_cast<uint32_t>(reply.size() + 1);
        return 0;
    }
    // A list reply as the engine gives it: 109 and the length needed when
    // the buffer is too small.
    static int ListReply(const std::u16string& reply, char16_t* out, uint32_t* length) {
        if (reply.size() > *length) {
            out[0] = 0;
            *length = static_cast<uint32_t>(reply.size());
            return MTApi2::kResultBufferTooSmall;
        }
        reply.copy(out, reply.size());
        *length = static_cast<uint32_t>(reply.size());
        return 0;
    }
    void Note(const std::string& line) {
        std::lock_guard<std::mutex> lock(Control().mutex);
        Control().calls.push_back(line);
    }
    int Answer(int result, const std::string& line) {
        Note(line);
        return m_last = result;
    }

    thread_local static int m_last;
    uint32_t m_nextDomain = 101;
};

thread_local int FakeEngine::m_last = 0;

}  // namespace
}  // namespace fake_engine

extern "C" {

__attribute__((visibility("default"))) fake_engine::FakeEngineControl* FakeEngineControlBlock() {
    return &fake_engine::Control();
}

#if FAKE_ENGINE_VARIANT != 1
__attribute__((visibility("default"))) MTApi2::ZArazizuzido2* CreateMTobject() {
    {
        std::lock_guard<std::mutex> lock(fake_engine::Control().mutex);
        ++fake_engine::Control().creates;
    }
#if FAKE_ENGINE_VARIANT == 2
    return nullptr;
#else
    return new fake_engine::FakeEngine();
#endif
}
#endif
}

// Text translation through the component's C interface beside the server's
// own TranslateText on the same session (English to Spanish over the
// sample installation, the engine's surface parser):
//   ExportedTranslateOverTranslateText  one sentence: Translate on the
//       component (lock, scanner segmentation, the blanks trimmed and put
//       back, the error query, the text copied out) beside TranslateText
//       of the same sentence.
//   ExportedTranslate20OverTranslateText20  a text of 20 sentences in one
//       Translate call beside 20 TranslateText calls, one per sentence.
// The sentences are the lines of bench/data/english_sentences.txt that
// the component's scanner keeps as one sentence each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/component/vantrel_component.h"
#include "mt/engine/component/vantrel_interface.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "platform/engine_api/translator.h"

namespace {

using MTBase::CWStrDyn;

constexpr size_t kTextSentences = 20;
constexpr uint32_t kOutCapacity = 1 << 16;

// One component over the sample installation for the whole run, with the
// English-Spanish pair active.
struct Component {
    MTApi2::ZArazizuzido2* api = nullptr;
    Vantrel::CVantrelComponentRep* body = nullptr;
    std::vector<std::u16string> sentences;
    std::u16string text;  // the first kTextSentences sentences, one blank apart

    Component() {
        const std::string folder = std::string(VANTREL_BENCH_DATA_DIR) + "/";
        MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(0, MTBase::CStr(folder.c_str()));
        Vantrel::BodySetup setup;
        setup.engineFolder.assign(folder.begin(), folder.end());
        MTApi3::ZUvavezeravo3* facade =
            Vantrel::CreateComponentWith(setup, folder + "libVantrelEngineWrapper.so");
        api = dynamic_cast<MTApi2::ZArazizuzido2*>(facade);
        auto* component = dynamic_cast<Vantrel::CVantrelComponent*>(facade);
        if (api == nullptr || component == nullptr) std::abort();
        body = dynamic_cast<Vantrel::CVantrelComponentRep*>(component->GetBody());
        const std::u16string wideFolder(folder.begin(), folder.end());
        if (body == nullptr || api->LoadLanguagePair(9, 10, wideFolder.c_str()) != 0 ||
            api->SetActiveLanguagePair(9, 10) != 0) {
            std::abort();
        }
        std::ifstream in(VANTREL_BENCH_TEXT_DIR "/english_sentences.txt");
        for (std::string line; std::getline(in, line);) {
            const std::u16string sentence(line.begin(), line.end());
            std::vector<Vantrel::TextRange> ranges;
            if (sentence.empty() || sentence.front() == u' ' || sentence.back() == u' ' ||
                body->SegmentText3(sentence, ranges) != 0 || ranges.size() != 1) {
                continue;
            }
            sentences.push_back(sentence);
            if (sentences.size() <= kTextSentences) {
                if (!text.empty()) text += u' ';
                text += sentence;
            }
        }
        if (sentences.size() < kTextSentences) std::abort();
    }
};

Component& Shared() {
    static Component component;
    return component;
}

struct Sides {
    Component& component = Shared();
    std::vector<char16_t> out = std::vector<char16_t>(kOutCapacity);

    void ExportedSentence(size_t k) {
        Exported(component.sentences[k % component.sentences.size()]);
    }
    void ServerSentence(size_t k) { Server(component.sentences[k % component.sentences.size()]); }
    void ExportedText(size_t) { Exported(component.text); }
    void ServerText(size_t) {
        for (size_t i = 0; i < kTextSentences; ++i) Server(component.sentences[i]);
    }

    void Exported(const std::u16string& text) {
        uint32_t length = kOutCapacity;
        if (component.api->Translate(text.c_str(), out.data(), &length) != 0) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    void Server(const std::u16string& text) {
        CVantrelServer* server = component.body->GetServer();
        const int32_t session = component.body->GetSessionHandle();
        const CWStrDyn translated = server->TranslateText(session, CWStrDyn(text.c_str()));
        if (translated.GetLength() == 0 || server->GetLastError(session) != 0) std::abort();
    }
};

const bool kRegistered = [] {
    bench::RegisterPair<Sides>("ExportedTranslateOverTranslateText", 20, &Sides::ExportedSentence,
                               &Sides::ServerSentence);
    bench::RegisterPair<Sides>("ExportedTranslate20OverTranslateText20", 2, &Sides::ExportedText,
                               &Sides::ServerText);
    return true;
}();

}  // namespace

// The English surface parser over any text (ParseBuffer over the sample
// installation's tables): every word with a start starts inside the text,
// every word's text lies in the units its sentence holds, and when no
// failure is reported the records join to the text.
//
// Input: text as FuzzUnits reads it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/component/parser/parser_component_rep.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

using namespace MTBase;

namespace {

SurfaceParser::CParserComponentRep* g_component = nullptr;
SurfaceParserRef g_english;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(VANTREL_ENGINE_DATA_DIR));
    g_component = new SurfaceParser::CParserComponentRep();
    g_english = g_component->GetParser(u"eng");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::FuzzUnits(data, size);
    const std::vector<SurfaceSentence> records = g_component->ParseBuffer(g_english, text);
    std::u16string joined;
    for (const SurfaceSentence& record : records) {
        joined += record.text;
        const std::u16string_view units = record.units ? *record.units : std::u16string_view();
        for (const SurfaceWord& word : record.words) {
            if (word.text.empty()) continue;
            const auto first = reinterpret_cast<uintptr_t>(word.text.data());
            const auto begin = reinterpret_cast<uintptr_t>(units.data());
            fuzz::FuzzCheck(
                first >= begin && word.text.size() <= units.size() &&
                    first - begin <= (units.size() - word.text.size()) * sizeof(char16_t),
                "a word's text lies outside its sentence's units");
            if (word.start < 0) continue;
            fuzz::FuzzCheck(static_cast<size_t>(word.start) < text.size(),
                            "a word starts outside the text");
        }
    }
    if (g_english.message.empty()) {
        fuzz::FuzzCheck(joined == text, "the records do not join to the text");
    }
    return 0;
}

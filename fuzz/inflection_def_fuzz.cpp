// An inflection-definition file (".idf"): read from a scratch file for two
// interface languages, then every inflection and form of every part of
// speech named, and every form applied to a word. A definition that failed
// answers nothing.
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/rules/symbols/inflection_def.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using namespace MTBase;

namespace {

constexpr char kFileName[] = "Spanish.idf";
// Looked at per part of speech: the stated counts and one more, at most this many.
constexpr int32_t kMaxRows = 64;

void Walk(const CInflectionDef& definition) {
    for (uint8_t pos = 0; pos <= 21; ++pos) {
        const int32_t inflections = definition.CountInflections(pos);
        fuzz::FuzzCheck(definition.GetStatus() == 0 || inflections == 0,
                        "a failed definition counts inflections");
        for (int32_t i = 0; i <= inflections && i < kMaxRows; ++i) {
            definition.GetAttributeName(pos, i);
            const int32_t forms = definition.CountValues(pos, i);
            for (int32_t f = 0; f <= forms && f < kMaxRows; ++f) {
                definition.GetValueName(pos, i, f);
                CWordInfo word;
                definition.ApplyForm(word, pos, i, f);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    MTFileInitDirectories(fuzz::FuzzScratchDir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzWriteScratchFile(kFileName,
                               std::string_view(reinterpret_cast<const char*>(data), size));
    for (const uint32_t interfaceLanguage : {9u, 10u}) {
        Walk(CInflectionDef(1001, interfaceLanguage, CStrDyn(kFileName)));
    }
    return 0;
}

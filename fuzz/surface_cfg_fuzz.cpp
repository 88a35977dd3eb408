// The surface parser's grammar configuration: the bytes of a ".cfg" file
// (widened as Latin-1) either read into arrays that agree with each other
// (one slot per production number up to the largest, word elements and
// types in step, flags 0 or 1), or are refused with 10003 (syntax or
// content) or 11002 (a file the text names is missing).
//
// Input: the file's bytes.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/component/parser/surface_configuration.h"
#include "mt/libraries/mtbase/mt_exception.h"

using namespace MTBase;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    // "@name" opens files in root 0: the empty scratch folder.
    fuzz::FuzzScratchAsDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string units(size, u'\0');
    for (size_t i = 0; i < size; ++i) units[i] = data[i];
    SurfaceParser::CSurfaceConfiguration configuration;
    try {
        configuration = SurfaceParser::ReadSurfaceConfiguration(
            CUniStr(units.data(), static_cast<int32_t>(units.size()), true));
    } catch (const CMTSimpleException& e) {
        fuzz::FuzzCheck(e.GetCode() == kMTErrorSyntax || e.GetCode() == kMTErrorFileNotFound ||
                            e.GetCode() == 10001,
                        "a refused configuration is neither 10003, 10001 nor 11002");
        return 0;
    }
    const size_t slots = configuration.sentenceFlags.size();
    fuzz::FuzzCheck(slots <= SurfaceParser::kMaxProductionNumber + 1u, "too many slots");
    fuzz::FuzzCheck(configuration.possibleSentenceFlags.size() == slots &&
                        configuration.wordElements.size() == slots &&
                        configuration.wordTypes.size() == slots,
                    "the per-production arrays differ in size");
    for (size_t i = 0; i < slots; ++i) {
        fuzz::FuzzCheck(
            configuration.sentenceFlags[i] <= 1 && configuration.possibleSentenceFlags[i] <= 1,
            "a flag other than 0 or 1");
        fuzz::FuzzCheck(configuration.wordElements[i].size() == configuration.wordTypes[i].size(),
                        "word elements and types out of step");
    }
    return 0;
}

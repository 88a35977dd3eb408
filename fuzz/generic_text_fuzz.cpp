// The generic stream text form: what parses prints, in the compact and the
// indented form, and reads back to the same text.
//
// Input: text as FuzzUnits reads it.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

using namespace MTBase;

namespace {

// The value read from text printed by the writer; a writer's text that does
// not read back is a finding.
CGeneric ReadPrinted(const CUniStr& text) {
    try {
        return MTGenericParse(text);
    } catch (const CMTException&) {
        fuzz::FuzzCheck(false, "printed text does not read back");
    }
    return CGeneric();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzSetUp();
    // "@name" opens files in root 0: the scratch folder, with one file.
    fuzz::FuzzWriteScratchFile("a.txt", "text");
    fuzz::FuzzScratchAsDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string units = fuzz::FuzzUnits(data, size);
    const CUniStr text(units.data(), static_cast<int32_t>(units.size()), true);

    CGeneric value;
    try {
        value = MTGenericParse(text);
    } catch (const CMTException&) {
        return 0;
    }

    // The null value prints as nothing, which is no value to read.
    if (value.IsNull()) return 0;
    const CUniStr compact = value.ToText();
    fuzz::FuzzCheck(ReadPrinted(compact).ToText().Equals(compact), "compact text round trip");
    for (uint32_t options : {0u, kGenericTextSortBundles}) {
        const CUniStr indented = value.ToIndentedText(options);
        fuzz::FuzzCheck(ReadPrinted(indented).ToIndentedText(options).Equals(indented),
                        "indented text round trip");
    }
    return 0;
}

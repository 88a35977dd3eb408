// The surface-parser client: the first byte picks the engine language (one
// code past the six included), the rest is the Windows-1252 text, protected
// stretches and all, cut by the stand-in parser body. Every token has one
// offset, inside the text; a protected stretch starts with its opening
// marker there.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/testing/stand_in_parser.h"

using MTBase::CStrDyn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        MTBase::testing::InstallStandInParser();
        return true;
    }();
    (void)installed;

    fuzz::FuzzBytes bytes(data, size);
    const int32_t language = 1000 + bytes.TakeByte() % 7;
    const std::string_view text = bytes.Rest();
    MTBase::CAlignmentRecord record;
    const MTBase::CStrTripleList tokens = TokenizeWithParser(
        language, CStrDyn(text.data(), static_cast<uint32_t>(text.size())), &record);

    const MTBase::CArrayDyn<int32_t>& offsets = record.GetAlignmentInfo().sourceUnitStarts;
    fuzz::FuzzCheck(offsets.GetSize() == tokens.GetCount(), "one offset per token");
    for (uint32_t i = 0; i < offsets.GetSize(); ++i) {
        const int32_t offset = offsets.GetAt(i);
        fuzz::FuzzCheck(offset >= 0 && static_cast<size_t>(offset) < text.size(),
                        "offset inside the text");
        const CStrDyn cls = tokens.GetThirdAt(static_cast<int32_t>(i));
        if (cls.GetLength() == 0) {
            fuzz::FuzzCheck(text.substr(static_cast<size_t>(offset), 3) == "^$%",
                            "a protected stretch starts at its marker");
        }
    }
    return 0;
}

// The phrase patterns of multi-word dictionary entries: a cursor reads any
// pattern through without running past it, a valid pattern gives as many
// head tokens as it counted, and a reset cursor reads the same tokens again.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/dictionary/units/token_cursor.h"

using namespace MTBase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the entry's part of speech (phrase sets are
    // read for 11 only; verbs mark their first token).
    const uint8_t pos = data[0] % 22;
    const CStrDyn pattern(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
    CTokenCursor cursor;
    cursor.Init(1000, "head", pos, 0, pattern, CTranslationSlot());
    fuzz::FuzzCheck(cursor.GetPattern().CharFromEnd(0) == ';', "the pattern is not terminated");

    const auto headTokens = [&] {
        std::vector<std::string> tokens;
        for (uint32_t k = 0; k < cursor.GetTokenCount(); ++k) {
            if (!cursor.NextTokenInRange()) break;
            tokens.emplace_back(cursor.GetToken().GetText(), cursor.GetToken().GetLength());
        }
        return tokens;
    };
    const std::vector<std::string> first = headTokens();
    if (cursor.Reset() == 0) {
        fuzz::FuzzCheck(first.size() == cursor.GetTokenCount(), "a counted head token is missing");
        fuzz::FuzzCheck(headTokens() == first, "a reset cursor reads other tokens");
    }
    // Reading on never loops: every token moves the position forward.
    cursor.Reset();
    for (uint32_t n = 0; cursor.NextToken(); ++n) {
        fuzz::FuzzCheck(n <= cursor.GetPattern().GetLength(), "the cursor does not move on");
    }
    return 0;
}

// Test support: a "main" (assembler text) that translates word by word:
// every word node takes its dictionary translation (Disambiguate) and is
// inflected (InflectWord); nothing is ordered or made to agree.
#pragma once

namespace MTBase {

inline constexpr char kLexicalMain[] =
    "procedure 14 main\n"
    "rule 1\n"
    "  GroupNode . - 50\n"
    "produce\n"
    "  Disambiguate -\n"
    "  CallIntrinsic 300\n"
    "end\n"
    "  Return\n";

}  // namespace MTBase

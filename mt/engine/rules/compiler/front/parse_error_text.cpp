/*
 * Maps the parser state where a parse stopped to a menu-text entry through a generated table, then
 * looks up that entry's text.
 */
#include "mt/engine/rules/compiler/front/parse_error_text.h"

#include <iterator>

#include "mt/libraries/objectstate/menu_text_file.h"

namespace MTBase {
namespace {

constexpr uint8_t kNone = 0xFF;

// Per parser state: the place of its nonterminal, or kNone.
constexpr uint8_t kStateTexts[] = {
#include "rule_parser_states.inc"
};

}  // namespace

int32_t ParseErrorEntry(uint32_t state) {
    // The range test must come first, as it guards the table access. A state whose table byte is 1
    // gives entry 391.
    if (state >= std::size(kStateTexts) || kStateTexts[state] == kNone) return kParseErrorNoEntry;
    return static_cast<int32_t>(kParseErrorFirstEntry + kStateTexts[state]);
}

CStrDyn ParseErrorText(uint32_t state) {
    const int32_t entry = ParseErrorEntry(state);
    if (entry == kParseErrorNoEntry) return CStrDyn();
    return MenuTextLookup(static_cast<uint32_t>(entry), kParseErrorSection);
}

uint32_t RuleParserStateCount() {
    return static_cast<uint32_t>(std::size(kStateTexts));
}

}  // namespace MTBase

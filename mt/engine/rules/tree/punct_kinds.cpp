/*
 * Maps punctuation texts to kind numbers and back by a linear search over one constant table. Both
 * directions stop at the first match, so row order is part of the data: it settles which kind a
 * repeated text gets and which text stands for a kind that several rows share. The two lookups are
 * therefore not inverses: the byte 0x93 gives kind 5, while kind 5 gives back a double quote
 * followed by a dash.
 */
#include "mt/engine/rules/tree/punct_kinds.h"

#include <cstring>
#include <iterator>

namespace {

// The plain form of a kind has to stay ahead of its joined forms: kind 44 is held by ",", "-,",
// ",-" and "~,", and PunctKindText answers the first. Moving a row can change the result of either
// lookup.
constexpr CPunctKindRow kPunctKinds[] = {
    // The single characters and typographic forms.
    {",", 44},
    {"\"", 34},
    {"'", 39},
    {"-\"", 6},
    {"\"-", 5},
    {"-'", 4},
    {"'-", 3},
    {"/", 47},
    {"\\", 92},
    {".", 46},
    {"%", 37},
    {"...", 1},
    {";", 59},
    {":", 58},
    {"-", 45},
    {"(", 40},
    {")", 41},
    {"--", 2},
    {"?", 63},
    {"!", 33},
    {"#", 35},
    {"$", 36},
    {"\x80", 36},
    {"\xA5", 36},
    {"\xA3", 36},
    {"\xA2", 36},
    {"&", 38},
    {"*", 42},
    {"+", 43},
    {"<", 60},
    {">", 62},
    {"\x8B", 60},
    {"\x9B", 62},
    {"@", 64},
    {"[", 91},
    {"]", 93},
    {"^", 94},
    {"`", 96},
    {"{", 123},
    {"}", 125},
    {"|", 124},
    {"~", 126},
    {"\xA6", -90},
    // Typographic quotes and dashes; the apostrophe row repeats the first.
    {"\x96", 7},
    {"\x91", 3},
    {"\x92", 4},
    {"\x93", 5},
    {"\x94", 6},
    {"\xAB", 5},
    {"\xBB", 6},
    {"'", 39},
    // A dash before a character; the dash and the double dash are spelled apart.
    {"-,", 44},
    {"-/", 47},
    {"-\\", 92},
    {"-.", 46},
    {"-%", 37},
    {"-...", 1},
    {"-;", 59},
    {"-:", 58},
    {"~-~", 45},
    {"-(", 40},
    {"-)", 41},
    {"~--~", 2},
    {"-?", 63},
    {"-!", 33},
    {"-#", 35},
    {"-$", 36},
    {"-&", 38},
    {"-*", 42},
    {"-+", 43},
    {"-<", 60},
    {"->", 62},
    {"-@", 64},
    {"-[", 91},
    {"-]", 93},
    {"-^", 94},
    {"-`", 96},
    {"-{", 123},
    {"-}", 125},
    {"-|", 124},
    {"-~", 126},
    {"-\xA6", -90},
    // A dash after a character; the dash row is never reached ("--" above wins).
    {",-", 44},
    {"/-", 47},
    {"\\-", 92},
    {".-", 46},
    {"%-", 37},
    {"...-", 1},
    {";-", 59},
    {":-", 58},
    {"--", 45},
    {"(-", 40},
    {")-", 41},
    {"~--~~", 2},
    {"?-", 63},
    {"!-", 33},
    {"#-", 35},
    {"$-", 36},
    {"&-", 38},
    {"*-", 42},
    {"+-", 43},
    {"<-", 60},
    {">-", 62},
    {"@-", 64},
    {"[-", 91},
    {"]-", 93},
    {"^-", 94},
    {"`-", 96},
    {"{-", 123},
    {"}-", 125},
    {"|-", 124},
    {"~-", 126},
    {"\xA6-", -90},
    // A tilde before a character.
    {"~,", 44},
    {"~\"", 34},
    {"~/", 47},
    {"~\\", 92},
    {"~.", 46},
    {"~%", 37},
    {"~...", 1},
    {"~;", 59},
    {"~:", 58},
    {"~~~-", 45},
    {"~(", 40},
    {"~)", 41},
    {"~~~--", 2},
    {"~?", 63},
    {"~!", 33},
    {"~#", 35},
    {"~$", 36},
    {"~&", 38},
    {"~*", 42},
    {"~+", 43},
    {"~<", 60},
    {"~>", 62},
    {"~@", 64},
    {"~[", 91},
    {"~]", 93},
    {"~^", 94},
    {"~`", 96},
    {"~{", 123},
    {"~}", 125},
    {"~|", 124},
    {"~~", 126},
    {"~\xA6", -90},
};
// A change in the number of rows has to be made here and in the rows the test builds.
static_assert(std::size(kPunctKinds) == 145);

}  // namespace

// The span views constant static storage, so it stays valid for the whole run and callers free
// nothing.
std::span<const CPunctKindRow> PunctKindTable() {
    return kPunctKinds;
}

int32_t PunctKindOf(const MTBase::CStrDyn& text) {
    const size_t length = text.GetLength();
    // The length test comes first so that memcmp stays inside both texts and a NUL in the token
    // counts: a comma plus NUL has length 2 and misses the one-byte row. Empty text matches
    // nothing, as no row is empty.
    for (const CPunctKindRow& row : kPunctKinds) {
        // Byte-identical texts are the only ones that compare equal.
        if (std::strlen(row.text) == length && std::memcmp(row.text, text.GetText(), length) == 0) {
            return row.kind;
        }
    }
    return 0;
}

MTBase::CStrDyn PunctKindText(int32_t kind) {
    // No row has kind 0, the answer for unknown text, so the search is skipped.
    if (kind == 0) return MTBase::CStrDyn();
    for (const CPunctKindRow& row : kPunctKinds) {
        if (row.kind == kind) return MTBase::CStrDyn(row.text);
    }
    return MTBase::CStrDyn();
}

// The character entity tables of the XML escaper and unescaper.
//
// Both tables are constant arrays in a fixed order, which decides ties; they
// need no start-up and may be read from any thread.
#pragma once

#include <span>
#include <string_view>

namespace comserver {

// One row: a UTF-16 code unit and its entity name, which ends with ";"
// ("nbsp;" for U+00A0). The ";" belongs to the name: lookups compare it and
// the escaper writes it. Names are ASCII.
struct CharEntity {
    char16_t code;
    std::u16string_view name;
};

// The 243 HTML 4 character entities the program knows: the Latin-1 set in
// code order, "fnof;", the special set less quot, amp, lt, gt, OElig, oelig,
// Scaron, scaron, Yuml, circ and tilde, the Greek letters, a second "ndash;"
// and "mdash;", then the symbol set in its published order.
std::span<const CharEntity> HtmlEntityTable();

// The five predefined XML entities: "lt;", "gt;", "amp;", "apos;", "quot;".
std::span<const CharEntity> XmlEntityTable();

// The name of the first row of `table` whose code is `code`; empty when none.
std::u16string_view FindEntityName(std::span<const CharEntity> table, char16_t code);

// The first row of `table` whose whole name (";" included) begins `text`,
// comparing ASCII letters exactly or, with `ignoreCase`, ignoring their case;
// null when none.
const CharEntity* FindEntity(std::span<const CharEntity> table, std::u16string_view text,
                             bool ignoreCase);

}  // namespace comserver

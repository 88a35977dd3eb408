// The writers of the generic stream text form (generic_text_reader.h reads
// it back).
//
// Compact form, per kind:
//   symbol       the name (nothing when the symbol's entry does not exist)
//   string       "text" with every \ doubled and every " written \"
//   number       the value as by the C format "%.10g" in the C locale;
//                infinities as 1e+999 and -1e+999, which read back as such
//   association  name=value, a null value written () (in a bundle:
//                nothing)
//   bundle       {name=value,name=value} in name order
//   set          [member,member] in set order, a null member written ()
//   list         (a b c), a head whose text is empty written (); a last
//                tail that is neither a cell nor null as (a b . tail)
//   variable     the name
//   tree node    its indented text with options 0 (tree_node_rep.h)
//   file         @ and the file name
//   DAG          the DAG's dump (dag.h)
//   blob         #BLOB#
//
// Indented form (options bit 0: bundle members in ascending name order,
// else in the bundle's order; passed on unchanged to nested values):
//   association  t = name=, v = the value's indented text; v becomes
//                IndentText(v) when t and v together exceed 50 units or v
//                holds a line feed
//   bundle, set  {a=1, b=2} on one line, or, when that text has 50 units or
//                more or holds a line feed, "{\n" then each member, ", "
//                after all but the last, each followed by "\n", then "}\n"
//   list         as the compact form with "\n " between heads and " .\n "
//                before a dotted tail, the parts written indented
//   blob         #BLOB <byte count> #
//   others       as the compact form
//
// The writers do not fail (a pool failure may shorten the text).
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

constexpr uint32_t kGenericTextSortBundles = 1;

// The compact and indented text of a body. The kinds above whose body
// classes leave printing to this writer (symbol to variable) are printed
// here; the others by their body's ToText / ToIndentedText. A body class of
// the first group overrides its text operations with these two calls.
CUniStr MTGenericBodyToText(const CGenericBodyBase& body);
CUniStr MTGenericBodyToIndentedText(const CGenericBodyBase& body, uint32_t options);

// The compact text of `value`; empty for the null value.
CUniStr MTGenericToText(const CGeneric& value);
// The indented text of `value`; empty for the null value.
CUniStr MTGenericToIndentedText(const CGeneric& value, uint32_t options);
// The same, but "*NULL*" for the null value.
CUniStr MTGenericToIndentedTextOrNull(const CGeneric& value, uint32_t options);

// `prefix` before the text (nothing for an empty text) and after every line
// feed that another unit follows, except the line feeds inside a string's
// quotes (with its \ escapes), which belong to the string.
CUniStr IndentGenericText(const CUniStr& text, const CUniStr& prefix);
// IndentGenericText with four blanks; four blanks for an empty text.
CUniStr IndentText(const CUniStr& text);
bool ContainsLineFeed(const CUniStr& text);

// A number as by "%.10g" (C locale); infinities as above.
CUniStr MTGenericNumberText(double value);

}  // namespace MTBase

// The reader of the generic stream text form (generic_text_writer.h writes
// it).
//
// Syntax by the first character of a value (white space and comments before
// a value are skipped):
//   ( list      (a b c), (a . tail), () the null value; in a list "." always
//               marks the dotted tail, so (.5) is the number 5
//   [ set       [a, b, c], the commas optional; equal members kept once
//   { bundle    {name = value, ...}; name= with "," or "}" next is a null
//               value; a repeated name keeps the last value
//   < node      <Label {attributes}> and optionally /<child ...> ... \ with
//               every child a tree node (no comments inside a node)
//   " string    \ makes the next character literal
//   @ file      @name: a plain file name in the engine's data folder
//               (root 0), opened read-only; up to white space, ",", ), ]
//               or }, at signs left out of the name
//   _ variable  _name
//   letter      symbol, or association name=value; letters, digits, _ and ~
//   digit + - . number: [sign] digits [. digits] [e|E [sign] digits]
// Comments: /* ... */ (ends at the first "*/") and // to the end of the line
// and its run of line ends; they may stand before any value and wherever a
// list item, set member or bundle member may start. Letters, digits and
// white space are the classes of char_class.h.
//
// Every syntax error throws CMTSimpleException 10003; the message is a fixed
// text and the context, the last (at most) 100 units before the position:
//   Unrecognized character in Generic stream : "<context>"
//   Error in generic stream : "<context>"         (a required character)
//   Unexpected end of generic stream : "<context>"
//   Invalid numeric argument : "<context>"
//   Error in generic stream: expected char: {\n<context>\n    (and "=",
//   Error in generic stream: expected chars: white space, }, or /\n...)
// Values nested deeper than kGenericMaxNesting are refused with the second
// message; a refused file name with "Invalid file name in generic stream :
// " and the name in quotes. A missing file gives 11002 "File not found : "
// and the name. The symbol table's 10001 passes through.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

// Reads one value from the start of `text`; text after it is not examined.
CGeneric MTGenericParse(const CUniStr& text);

// Reads the value that starts at `*position` and leaves `*position` after
// it (or where an error was found).
CGeneric ReadGenericValue(const CUniStr& text, uint32_t* position);

}  // namespace MTBase

// Line ends that end a sentence. The sentence scanner reads a line end as a
// blank, so a line without an end mark (a heading, a list item) would run
// into the sentence of the next line. A line end ends the sentence before
// it when
// - a blank line follows it (a paragraph ends there), or
// - the next line begins with a list mark (a bullet or dash, or a number
//   closed by "." or ")", then a blank), or
// - the line has no end mark and does not run on (its last character is
//   not a comma, semicolon, hyphen or dash, an opening bracket, a solidus,
//   "&", "+", "=" or a full stop the scanner kept inside its sentence),
//   and the next line begins with a capital letter (after opening quotes,
//   brackets and markup tags).
// A sentence wrapped over lines whose next line begins with a small letter
// or a digit stays one sentence; its line ends are blanks inside it. A
// wrapped line that happens to break before a capitalised word (a name,
// "I") is cut there as well.
#pragma once

#include <string_view>
#include <vector>

namespace Vantrel {

// The positions, in order, at which `text` is cut: each just after the
// last character of a line whose line end ends its sentence, so that the
// line end leads the next sentence. A line end is LF, FF, the line and
// paragraph separators, or a CR not followed by LF.
std::vector<size_t> SentenceCutsAtLineEnds(std::u16string_view text);

}  // namespace Vantrel

// Line ends that end a sentence. The sentence scanner reads a line end as a
// blank, so a line without an end mark (a heading, a list item) would run
// into the sentence of the next line, while a sentence wrapped over lines
// must stay whole. A line end ends the sentence before it when
// - a blank line follows it (a paragraph ends there), or
// - the next line begins with a list mark (a bullet or dash, or a number
//   closed by "." or ")", then a blank), or
// - the line has no end mark and does not run on (its last character is
//   not a comma, semicolon, hyphen or dash, an opening bracket, a solidus,
//   "&", "+", "=" or a full stop the scanner kept inside its sentence), the
//   next line begins with a capital letter (after opening quotes, brackets
//   and markup tags), and the line stands apart as a heading or an item:
//   1. it is written in capitals and the next line is not ("GOOD NEWS"), or
//   2. it does not end with a word after which a sentence goes on (an
//      article, preposition, conjunction or title: "with", "the", "Mr";
//      run_on_words.h), does not begin with a small letter (such a line
//      goes on with a sentence from the line before), and it stops short:
//      it is at most two thirds as wide as its paragraph, and the first word
//      of the next line would have fit after it.
// A paragraph here is the run of lines between blank lines; its width is
// that of its widest line, or 40 columns when all its lines are narrower
// (wrapped prose is wider: a short text of a heading and a line or two is
// measured against that). A tab advances to the next multiple of 8.
// So a line of wrapped prose, which fills its paragraph's width, runs on
// into the next line whatever that begins with (a name, "I"), and so does a
// line whose last word needs the next line; a heading, a list item or a
// paragraph of one line without an end mark ("Chapter one", "Introduction")
// ends there. Wrapped prose narrower than 40 columns whose lines break
// before a capital can be cut as headings would be.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vantrel {

// The positions, in order, at which `text` is cut: each just after the
// last character of a line whose line end ends its sentence, so that the
// line end leads the next sentence. A line end is LF, FF, the line and
// paragraph separators, or a CR not followed by LF. `language` is the
// text's primary language number (run_on_words.h).
std::vector<size_t> SentenceCutsAtLineEnds(std::u16string_view text, int32_t language);

}  // namespace Vantrel

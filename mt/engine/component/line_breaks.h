// The line ends of a sentence wrapped over lines, put back into its
// translation, so that a wrapped paragraph keeps its number of lines. The
// engine reads a line end inside a sentence as a blank and translates the
// sentence on one line; each run of blanks of the source that holds a line
// end then replaces the run of blanks of the translation nearest to the
// same relative position (the share of the sentence's length before it),
// the runs taken in order, each later than the one before. A run keeps its
// units as the source had them (CR LF, the indentation of the next line).
// A translation with fewer runs of blanks than the source has line ends
// keeps as many line ends as it has runs (the first ones), so a short
// translation joins the last lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {

struct KeptLineBreak {
    size_t at = 0;  // the run of blanks of the translation it replaces
    size_t length = 0;
    std::u16string blanks;  // the source's run of blanks with its line end
};

// Where the line ends of `source` (a sentence without blanks at its ends)
// go in `translation` (its translation, likewise), in order.
std::vector<KeptLineBreak> PlaceLineBreaks(std::u16string_view source,
                                           std::u16string_view translation);

// `translation` with the runs of blanks of `breaks` replaced.
std::u16string WithLineBreaks(std::u16string_view translation,
                              const std::vector<KeptLineBreak>& breaks);

// Where a position of the translation (one that lies outside the runs of
// `breaks`) moves once the runs are replaced.
size_t ShiftedByLineBreaks(size_t position, const std::vector<KeptLineBreak>& breaks);

}  // namespace Vantrel

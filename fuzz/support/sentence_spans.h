// The check the program's sentence scanner must pass on any text: its
// sentence spans and the blanks between them cover the text exactly, in
// order, and every word range lies inside the text.
#pragma once

#include <string_view>

#include "comserver/common/scanner/syntax_lists.h"

namespace fuzz {

// Stops the run (FuzzCheck) when the lists scan `text` otherwise.
void CheckSentenceSpans(const comserver::SyntaxLists& lists, std::u16string_view text);

}  // namespace fuzz

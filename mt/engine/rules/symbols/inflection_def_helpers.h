// Small operations the inflection-definition reader and the server's
// inflection queries share.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CInflectionDef;

// The four-letter code naming a language's section in a definition file:
// "ENGL", "FREN", "GERM", "ITAL", "PORT" or "SPAN" for the primary language
// ids 9, 12, 7, 16, 22 and 10; "ENGL" for any other id. The answer shares
// one process-wide text per code.
CStrDyn LanguageIdToSectionCode(int32_t languageId);

// When the line starts with `keyword` (given in upper case), compared with
// the line's first characters upper-cased, removes the keyword and the
// blanks at both ends of the rest and answers 1; otherwise answers 0 and
// leaves the line as it was.
int32_t StripKeywordPrefix(const CStrDyn& keyword, CStrDyn& line);

// Releases the text the reader holds for its current line, leaving it empty.
void ReleaseReaderText(CStrDyn& lineText);

// The number of inflection rows of the definition's own language whose part
// of speech is the low byte of `key`: what the server answers when asked how
// many inflections a part of speech has.
int32_t CountAttributeRows(const CInflectionDef& definition, int32_t key);

}  // namespace MTBase

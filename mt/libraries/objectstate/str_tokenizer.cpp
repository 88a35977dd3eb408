/*
 * Walks a text with a position that Next advances field by field, while GetToken scans from the
 * start on each call and leaves the position alone.
 */
#include "mt/libraries/objectstate/str_tokenizer.h"

namespace MTBase {

void CStrTokenizer::Start(const CStrDyn& text, const CStrDyn& delimiters) {
    AssignParts(text, delimiters);
    position_ = 0;
}

// A position beyond the end of a shorter new text makes Next return false.
void CStrTokenizer::AssignParts(const CStrDyn& text, const CStrDyn& delimiters) {
    text_ = text;
    delimiters_ = delimiters;
}

bool CStrTokenizer::IsDelimiter(char c) const {
    const char* set = delimiters_.GetText();
    for (uint32_t i = 0; i < delimiters_.GetLength(); ++i) {
        if (set[i] == c) return true;
    }
    return false;
}

bool CStrTokenizer::Next(CStrDyn& out) {
    out = CStrDyn();
    const uint32_t length = text_.GetLength();
    if (length == 0 || position_ >= length) return false;
    const char* text = text_.GetText();
    uint32_t end = position_;
    while (end < length && !IsDelimiter(text[end])) ++end;
    out = CStrDyn(text + position_, end - position_);
    // Steps over the delimiter. For "a," the position becomes 2, the text's length, so no empty
    // field follows the last comma.
    position_ = end + 1;
    return true;
}

CStrDyn CStrTokenizer::GetToken(uint32_t n) const {
    const uint32_t length = text_.GetLength();
    const char* text = text_.GetText();
    uint32_t run = 0;
    uint32_t i = 0;
    while (i < length) {
        while (i < length && IsDelimiter(text[i])) ++i;
        if (i == length) break;
        const uint32_t start = i;
        while (i < length && !IsDelimiter(text[i])) ++i;
        // The count is raised before the comparison, so n = 0 matches no run.
        if (++run == n) return CStrDyn(text + start, i - start);
    }
    return CStrDyn();
}

char CStrTokenizer::CurrentDelimiter() const {
    const char c = text_.GetCharAt(position_);
    // Next has already passed the delimiter that ended its field, so this looks at the character
    // after it. A space that is itself a delimiter gives the same result as no delimiter.
    return position_ < text_.GetLength() && IsDelimiter(c) ? c : ' ';
}

}  // namespace MTBase

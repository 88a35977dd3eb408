// Where one sentence lies in a text, and its XML form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace comserver {

// Offsets and lengths in UTF-16 code units of the whole text. The gaps
// OrigStartWS and OrigEndWS are the blanks before and after the sentence
// that belong to it; together the spans of a text cover it whole.
struct SentenceSpan {
    int32_t OrigStartWS = 0;
    int32_t Start = 0;
    int32_t Length = 0;
    int32_t OrigEndWS = 0;

    bool operator==(const SentenceSpan&) const = default;

    // A "Sentence" element holding the elements "OrigStartWS", "Start",
    // "Length" and "OrigEndWS" in this order, each the field in decimal.
    std::u16string ToXml() const;

    // Reads each field from the first element of its name anywhere in
    // `text` (the enclosing "Sentence" element is not needed); a missing,
    // empty or non-numeric element gives 0. Never fails.
    void FromXml(std::u16string_view text);
};

}  // namespace comserver

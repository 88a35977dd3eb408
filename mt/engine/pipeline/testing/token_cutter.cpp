/*
 * Cuts a sentence into token triples in one pass from left to right and notes where each token
 * starts. The outer loop separates blanks, markup tags and runs of other characters; a run is then
 * split into leading marks, a word and trailing marks. Tokens and offsets grow together, so entry
 * i of one belongs to entry i of the other.
 */
#include "mt/engine/pipeline/testing/token_cutter.h"

#include <cstdint>
#include <string>

namespace MTBase::testing {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsOpening(char c) {
    return c == '(' || c == '[' || c == '{' || c == '\xBF' || c == '\xA1';
}

bool IsClosing(char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' ||
           c == ']' || c == '}';
}

// Holds a view of the text, which must outlive it, and collects tokens across calls, so one object
// serves one text.
class Cutter {
  public:
    explicit Cutter(std::string_view text) : text_(text) {}

    CStrTripleList Cut(CArrayDyn<int32_t>& offsets) {
        size_t i = 0;
        while (i < text_.size()) {
            if (IsBlank(text_[i])) {
                ++i;
            } else if (text_[i] == '<') {
                const size_t end = text_.find('>', i);
                // A '<' without a closing '>' takes the rest of the text as one tag.
                const size_t stop = end == std::string_view::npos ? text_.size() : end + 1;
                Add(i, text_.substr(i, stop - i), "AngleBracketTag", offsets);
                i = stop;
            } else {
                size_t end = i;
                while (end < text_.size() && !IsBlank(text_[end]) && text_[end] != '<') ++end;
                CutChunk(i, end, end < text_.size(), offsets);
                i = end;
            }
        }
        return tokens_;
    }

  private:
    void Add(size_t at, std::string_view token, const char* tag, CArrayDyn<int32_t>& offsets) {
        tokens_.AddTriple(CStrDyn(token.data(), static_cast<uint32_t>(token.size())), CStrDyn(),
                          tag);
        offsets.Add(static_cast<int32_t>(at));
    }

    // A run of non-blank characters: leading marks, the word, trailing marks.
    void CutChunk(size_t begin, size_t end, bool more, CArrayDyn<int32_t>& offsets) {
        // A lone apostrophe is left for the closing loop and becomes "-'", while a lone double
        // quote counts as opening.
        while (begin < end && (IsOpening(text_[begin]) || text_[begin] == '"' ||
                               (text_[begin] == '\'' && begin + 1 < end))) {
            const char c = text_[begin];
            Add(begin, c == '"' ? "\"-" : c == '\'' ? "'-" : text_.substr(begin, 1), "", offsets);
            ++begin;
        }
        size_t stop = end;
        while (stop > begin &&
               (IsClosing(text_[stop - 1]) || text_[stop - 1] == '"' || text_[stop - 1] == '\'')) {
            --stop;
        }
        // For "Dr. Smith" the word is cut back to "Dr" with stop at 2; moving stop to 3 puts the
        // full stop back.
        if (more && IsAbbreviation(begin, stop, end)) ++stop;
        if (stop > begin) Add(begin, text_.substr(begin, stop - begin), "", offsets);
        // Trailing marks are found from the end but added in text order: "house)." gives "house",
        // ")" and ".".
        for (size_t k = stop; k < end; ++k) {
            const char c = text_[k];
            Add(k, c == '"' ? "-\"" : c == '\'' ? "-'" : text_.substr(k, 1), "", offsets);
        }
    }

    // A short capitalised word followed by its full stop inside the text
    // ("Dr.", "Mr.") keeps the stop.
    bool IsAbbreviation(size_t begin, size_t stop, size_t end) const {
        return stop < end && text_[stop] == '.' && stop - begin <= 3 && text_[begin] >= 'A' &&
               text_[begin] <= 'Z';
    }

    std::string_view text_;
    CStrTripleList tokens_;
};

}  // namespace

CStrTripleList CutTokens(std::string_view text, CAlignmentRecord* record) {
    CArrayDyn<int32_t> offsets;
    CStrTripleList tokens = Cutter(text).Cut(offsets);
    if (record != nullptr) SetTokenOffsets(*record, offsets);
    return tokens;
}

void SetTokenOffsets(CAlignmentRecord& record, const CArrayDyn<int32_t>& offsets) {
    record.MakeUnique();
    // Works on the present alignment info and replaces one array, so its other contents survive.
    CAlignmentInfo info = record.GetAlignmentInfo();
    info.sourceUnitStarts = offsets;
    record.SetAlignmentInfo(info);
}

}  // namespace MTBase::testing

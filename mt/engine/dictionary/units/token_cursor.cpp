/*
 * Reads a pattern token by token: each read starts at position_ and leaves it on the next token or
 * on the ':' or ';' that ends the part. Init brings the text into the form head, ':', tail, ';'
 * and runs NextToken over both parts, so the counts and the invalid mark come from the reader that
 * callers use later. NextToken chooses ReadWord, ReadQuoted or ReadSet by the character it meets
 * and leaves its result in token_ and repeat_, which the next call overwrites. The list functions
 * hold cursors in a shared body and call MakeUnique before a change.
 */
#include "mt/engine/dictionary/units/token_cursor.h"

#include <new>

#include "mt/engine/dictionary/attributes/attr_names.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"

namespace MTBase {
namespace {

constexpr uint8_t kVerb = 3;
constexpr uint8_t kPhrase = 11;
constexpr uint32_t kMaxSetNumber = 8;

// '<' and '(' are not delimiters, so a '<' inside a word stays part of it and opens a set only at
// the start of a token.
bool IsWordDelimiter(char c) {
    return c == '{' || c == ' ' || c == ';' || c == ':' || c == '*' || c == '"' || c == ',';
}

// Unlike isalpha this does not depend on the locale, and bytes above 127 are not letters, so they
// end a set name.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The part of speech a set name stands for, 0 when none.
uint8_t PartOfSpeechOfName(const CStrDyn& name) {
    if (const uint8_t pos = FindPartOfSpeechByLabel(name); pos != 0) return pos;
    // Longer names are left for the caller to try as attribute names. A three-letter name is
    // looked up with a period added, "abc" as "abc."; other lengths are looked up as they are.
    if (name.GetLength() > 4) return 0;
    return FindPartOfSpeechByName(name.GetLength() == 3 ? StrDynConcat(name, '.') : name);
}

}  // namespace

void CTokenCursor::Init(int32_t language, const CStrDyn& headword, uint8_t partOfSpeech,
                        uint8_t morphCode, const CStrDyn& pattern,
                        const CTranslationSlot& translations, int32_t) {
    invalid_ = 0;
    language_ = language;
    partOfSpeech_ = partOfSpeech;
    morphCode_ = morphCode;
    headword_ = headword;
    pattern_ = pattern;
    translations_ = translations;
    token_ = CStrDyn();
    repeat_ = 0;
    position_ = 0;
    headCount_ = hyphens_ = tailCount_ = 0;

    uint32_t colon = 0;
    // Without a colon the headword becomes the head: headword "give up" with pattern "aufgeben"
    // gives "give up:aufgeben;" and headEnd_ 7, the index of the colon.
    if (!pattern_.FindChar(':', colon) || colon >= pattern_.GetLength()) {
        pattern_ = StrDynConcat(StrDynConcat(headword_, ':'), pattern);
        headEnd_ = headword_.GetLength();
    } else {
        headEnd_ = colon;
    }
    if (pattern_.CharFromEnd(0) != ';') pattern_.AppendChar(';');
    for (uint32_t i = 0; i < headEnd_; ++i) hyphens_ += pattern_.GetCharAt(i) == '-';

    while (invalid_ == 0 && CharAtPos() != ':') {
        if (position_ > headEnd_) position_ = 0;
        // A "(...)" group may run across the colon, as in "a(b:c)"; the position then lies past
        // headEnd_ and the pattern is invalid.
        if (!NextToken() || position_ > headEnd_) {
            invalid_ = 1;
        } else {
            ++headCount_;
        }
    }
    // Steps over the colon to headEnd_ + 1, the place where NextToken recognises the first token
    // of the tail.
    if (invalid_ == 0) ++position_;
    // Counting ends at the first ';', so text after an earlier semicolon is not counted.
    while (invalid_ == 0 && CharAtPos() != ';') {
        if (position_ <= headEnd_) position_ = headEnd_ + 1;
        if (!NextToken()) {
            invalid_ = 1;
        } else {
            ++tailCount_;
        }
    }
    // Counting has moved the cursor, so it is rewound for the first real read.
    position_ = 0;
    repeat_ = 0;
    token_ = CStrDyn();
}

uint8_t CTokenCursor::Reset() {
    position_ = 0;
    repeat_ = 0;
    return invalid_;
}

CStrDyn CTokenCursor::GetTail() const {
    const uint32_t start = headEnd_ + 1;
    // A cursor that was never initialised has an empty pattern; the length below would wrap around
    // without this test.
    if (start >= pattern_.GetLength()) return CStrDyn();
    // The extra 1 leaves out the final ';': in "give up:aufgeben;" start is 8 and the length 17,
    // which gives the 8 characters "aufgeben".
    return pattern_.Mid(start, pattern_.GetLength() - start - 1);
}

void CTokenCursor::SkipBlanks() {
    while (CharAtPos() == ' ') ++position_;
}

bool CTokenCursor::ReadWord() {
    CStrDyn word;
    const uint32_t n = pattern_.GetLength();
    while (position_ < n && !IsWordDelimiter(CharAtPos())) {
        // Drops the group but keeps the word going, so "colo(u)r" reads as "color".
        if (CharAtPos() == '(') {
            while (position_ < n && CharAtPos() != ')') ++position_;
            if (position_ < n) ++position_;
            continue;
        }
        word.AppendChar(CharAtPos());
        ++position_;
    }
    if (word.GetLength() > kMaxWordLength) return false;
    // Set even when the word is empty, which lets NextToken tell an empty word from an overlong
    // one.
    token_ = word.IsSingleChar('~') ? headword_ : word;
    return word.GetLength() != 0;
}

bool CTokenCursor::ReadQuoted() {
    const uint32_t start = ++position_;
    const uint32_t n = pattern_.GetLength();
    while (position_ < n && CharAtPos() != '"') {
        // A quoted token is a single word, so a blank or other delimiter before the closing quote
        // fails. A quoted "~" stays a tilde and is not replaced by the headword.
        if (IsWordDelimiter(CharAtPos())) return false;
        ++position_;
    }
    if (position_ >= n) return false;
    token_ = pattern_.Mid(start, position_ - start);
    ++position_;
    return true;
}

bool CTokenCursor::ReadSet() {
    ++position_;
    uint8_t pos = 0;
    bool first = true;
    bool sawNumber = false;
    for (;;) {
        const char c = CharAtPos();
        if (c == '"' || IsAsciiLetter(c)) {
            const bool quoted = c == '"';
            if (quoted) ++position_;
            const uint32_t start = position_;
            while (IsAsciiLetter(CharAtPos())) ++position_;
            const CStrDyn name = pattern_.Mid(start, position_ - start);
            if (quoted) {
                if (CharAtPos() != '"') return false;
                ++position_;
            } else {
                const uint8_t named = PartOfSpeechOfName(name);
                if (named != 0) {
                    // Remembered because attribute names that follow are looked up under this part
                    // of speech; a later part of speech replaces it.
                    pos = named;
                } else if (name.GetLength() == 0 || FindAttrMaskByName(name, pos) == 0) {
                    return false;
                }
            }
            const char next = CharAtPos();
            if (next != '+' && next != '}' && next != '>') return false;
            ++position_;
            if (next != '+') return true;
        } else if (IsDigit(c)) {
            if (sawNumber) return false;
            uint32_t value = 0;
            // Stops as soon as the value passes the limit, so a long run of digits cannot
            // overflow: "123" stops at 12 and is refused.
            while (IsDigit(CharAtPos()) && value <= kMaxSetNumber) {
                value = value * 10 + static_cast<uint32_t>(CharAtPos() - '0');
                ++position_;
            }
            if (value > kMaxSetNumber) return false;
            sawNumber = true;
            const char next = CharAtPos();
            // Only a number that opens the set may be followed by blanks and then more items.
            if (first && next == ' ') {
                SkipBlanks();
            } else if (!first && next == '+') {
                ++position_;
            } else {
                if (position_ < pattern_.GetLength()) ++position_;
                return true;
            }
        } else {
            return false;
        }
        first = false;
    }
}

bool CTokenCursor::NextToken() {
    if (position_ >= pattern_.GetLength()) return false;
    token_ = CStrDyn();
    repeat_ = 0;
    // For verbs the first token of the head and of the tail gets the repeat mark without a '*' or
    // a set. The position is tested before blanks are skipped.
    if ((position_ == 0 || position_ == headEnd_ + 1) && partOfSpeech_ == kVerb) repeat_ = 1;
    bool read = false;
    bool haveWord = false;
    while (!read) {
        SkipBlanks();
        const char c = CharAtPos();
        if (c == '"') {
            if (haveWord || !ReadQuoted()) return false;
            read = true;
        } else if (c == '*') {
            repeat_ = 1;
            ++position_;
            read = true;
        } else if (c == ',') {
            if (haveWord) return false;
            token_ = CStrDyn(",");
            ++position_;
            read = true;
        } else if (c == '{') {
            repeat_ = 1;
            if (!ReadSet()) return false;
            read = true;
        } else if (c == '<') {
            if (partOfSpeech_ != kPhrase || !ReadSet()) return false;
            read = true;
        } else if (c == ' ' || c == ':' || c == ';' || c == '\0') {
            return false;
        } else {
            if (!ReadWord()) {
                // An overlong word makes the read fail. An empty one comes from a "(...)" group
                // standing alone; the position is already past it, so the loop goes on to what
                // follows.
                if (token_.GetLength() > kMaxWordLength) return false;
                continue;
            }
            const char next = CharAtPos();
            // A set or '*' directly after a word belongs to the same token: "go*" is one token
            // "go" with repeat mark 1, while "go *" is two tokens.
            if (next == '{' || next == '*') {
                haveWord = true;
                continue;
            }
            read = true;
        }
    }
    // Leaves the position on the next token or on the end mark, so that Init's loops see the ':'
    // in "go :x" instead of a blank.
    SkipBlanks();
    return true;
}

bool CTokenCursor::NextTokenInRange() {
    if (position_ > headEnd_) position_ = 0;
    // Equality counts as inside, because reading the last head token leaves the position on the
    // colon. The next call then fails at the colon and does not restart until Reset.
    return NextToken() && position_ <= headEnd_;
}

CTokenCursorListRep* CTokenCursorListRep::Clone() const {
    auto* clone = new (std::nothrow) CTokenCursorListRep();
    if (clone == nullptr) return nullptr;
    clone->items.Assign(items);
    // A copy whose array reports an error is deleted, so the caller gets either a full copy or
    // null.
    if (clone->items.state != 0) {
        delete clone;
        return nullptr;
    }
    return clone;
}

CTokenCursorList& CTokenCursorList::operator=(const CTokenCursorList& other) {
    if (this != &other) {
        handle_ = other.handle_;
        state = other.state;
    }
    return *this;
}

uint32_t CTokenCursorList::GetCount() const {
    return handle_.Get() != nullptr ? handle_.Get()->items.GetSize() : 0;
}

const CTokenCursor& CTokenCursorList::GetAt(uint32_t i) const {
    if (handle_.Get() == nullptr) return CArrayDyn<CTokenCursor>::DefaultElement();
    return handle_.Get()->items.GetAt(i);
}

void CTokenCursorList::MakeUnique() {
    // The function passed in supplies an empty body for a list that has none.
    handle_.MakeUnique(*this, [] { return new (std::nothrow) CTokenCursorListRep(); });
}

bool CTokenCursorList::Add(const CTokenCursor& cursor) {
    // Comes before the handle is read, since it may replace the body; lists that shared the old
    // one keep their content.
    MakeUnique();
    return handle_.Get() != nullptr && handle_.Get()->items.Add(cursor);
}

bool CTokenCursorList::SetAt(uint32_t i, const CTokenCursor& cursor) {
    MakeUnique();
    return handle_.Get() != nullptr && handle_.Get()->items.SetAt(i, cursor);
}

}  // namespace MTBase

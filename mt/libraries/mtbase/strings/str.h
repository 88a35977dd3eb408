// CStr: the support library's 8-bit (Windows-1252) string handle.
//
// A handle holds one pointer to a reference-counted body from the small-block
// pool, or null; null and a body of length 0 are both the empty string.
// Copies and assignments share the body; every change first makes the body
// private, so a shared body is never changed. Handles may be copied and
// released on any thread; one handle must not be used by two threads at once.
//
// Texts may hold zero bytes (a string of character 0, appended strings);
// GetText is always zero-terminated after GetLength() characters.
// When the pool has no memory, a constructor gives the empty string and a
// changing operation leaves the string unchanged. Nothing here throws.
//
// Matching modes (Compare, Find, StartsWith, EndsWith) and comparison codes
// are those of match_mode.h; the character table is char_table.h.
#pragma once

#include <cstdint>

namespace MTBase {

class CUniStr;
template <typename Char>
struct TStrBody;

class CStr {
  public:
    CStr() = default;
    CStr(const CStr& other) noexcept;
    CStr(CStr&& other) noexcept;
    CStr& operator=(const CStr& other) noexcept;
    CStr& operator=(CStr&& other) noexcept;
    ~CStr();

    // ConstructFromText: a zero-terminated text; null or "" gives the empty
    // string.
    CStr(const char* text);  // NOLINT(google-explicit-constructor)
    // ConstructFromTextCount: `count` bytes of `text` (the caller guarantees
    // they are readable), cut at the first zero byte. Null, "" or a count of
    // 0 or less gives the empty string.
    CStr(const char* text, int32_t count);
    // ConstructFill: `count` copies of `c`; 0 for `c` gives the empty string.
    CStr(char c, int32_t count);
    // ConstructChar: a one-character string (also for character 0).
    explicit CStr(char c);
    // ConstructFromUniStr: narrowed with CUniStr::TryToCStr.
    explicit CStr(const CUniStr& text);

    // The characters, zero-terminated; a shared "" for the empty string.
    // Valid until this handle is changed or destroyed.
    const char* GetText() const;
    int32_t GetLength() const;
    // Characters the body holds, terminator included; 0 without a body.
    int32_t GetCapacity() const;

    // The character at `index`, or 0 outside the string.
    char GetAt(int32_t index) const;
    char UnitAt(uint32_t index) const;

    static CStr ConcatStrStr(const CStr& a, const CStr& b);
    static CStr ConcatStrText(const CStr& a, const char* b);
    static CStr ConcatTextStr(const char* a, const CStr& b);

    void Append(const CStr& other);
    // Appends `c`; character 0 does nothing.
    void AppendChar(char c);
    // Removes min(count, length - index) characters from `index` when
    // 0 <= index < length; returns the new length.
    int32_t Delete(int32_t index, int32_t count);

    // Up to `count` characters from `start` (a negative start counts as 0);
    // empty when start >= length or count <= 0.
    CStr Mid(int32_t start, int32_t count) const;
    // Keeps only Mid(start, count); an empty result releases the body.
    void MidInPlace(int32_t start, int32_t count);

    // Fills to `width` characters: mode 0 after the text, 1 before it, 2 half
    // before (rounded down) and the rest after. Nothing when the text is
    // already that long or for another mode.
    void Pad(int32_t width, char fill, int32_t mode);

    // Every character through the upper-case, accent-free or upper
    // accent-free column of the character table.
    void ToUpperInPlace();
    void RemoveAccentsInPlace();
    void ToUpperNoAccentsInPlace();

    // Removes the run of `c` at the start / at the end.
    void TrimLeftChar(char c);
    void TrimRightChar(char c);

    // kMTCompareLess, kMTCompareGreater or kMTCompareEqual: an empty string
    // is less than any other and equal to an empty one (in every mode);
    // otherwise both are folded by `mode` and ordered as collation.h says.
    // kMTCompareBadMode for two non-empty strings and a mode outside 0-3.
    // Mode 0 is equal only for identical strings.
    int32_t Compare(const CStr& other, int32_t mode) const;
    int32_t CompareText(const char* text, int32_t mode) const;

    // Searches for `pattern` from `start`, forward (the first occurrence at
    // or after start; `end` is ignored) or backward (the last occurrence
    // wholly within start..end, end inclusive, a negative or larger end
    // meaning the last character). On success *position is the offset from
    // `start`, not from the beginning. False for an empty string or pattern,
    // start outside the string, or a bad mode; a backward search that had
    // room for the pattern but found none sets *position to the length.
    bool Find(const CStr& pattern, int32_t* position, int32_t mode, int32_t start, int32_t end,
              bool forward) const;
    // False for an empty pattern or one longer than the string.
    bool EndsWith(const CStr& pattern, int32_t mode) const;
    // True for an empty pattern.
    bool StartsWith(const CStr& pattern, int32_t mode) const;

    // Digits of `value` (base flag 0 decimal, 1 lower-case hexadecimal; any
    // other flag gives the empty string), then `fill` appended up to `width`.
    // FromShort's value is unsigned; FromInt shows a negative decimal value
    // with '-' and a negative hexadecimal one as its two's complement.
    static CStr FromShort(uint16_t value, uint8_t width, int32_t baseFlag, char fill);
    static CStr FromInt(int32_t value, uint8_t width, int32_t baseFlag, char fill);

  private:
    using Body = TStrBody<char>;

    // Makes the body private with room for `n` characters plus the
    // terminator (n >= the current length); false when the pool fails.
    bool MakeWritable(int64_t n);
    // Replaces the text with `count` characters from `chars` (which must not
    // lie in this string's body).
    void Assign(const char* chars, int32_t count);
    static CStr Join(const char* a, int32_t aLength, const char* b, int32_t bLength);
    void FoldInPlace(int32_t mode);
    void ReleaseBody();

    Body* m_body = nullptr;
};

}  // namespace MTBase

// CUniStr: the support library's UTF-16 string handle.
//
// Handles, bodies, sharing, threads and allocation failure behave as for
// CStr (str.h): copies share the body, every change makes it private first,
// and when the pool has no memory a constructor gives the empty string and a
// changing operation leaves the string unchanged.
//
// 8-bit text is Windows-1252 and converts through the real code page in both
// directions (code_page.h). Case and accent folding apply to the units of
// that code page through the character table (char_table.h); other units
// are left as they are. Matching modes and comparison codes are those of
// match_mode.h.
//
// Only ToCStr throws (CMTSimpleException 10600).
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase {

class CUniStr {
  public:
    CUniStr() = default;
    CUniStr(const CUniStr& other) noexcept;
    CUniStr(CUniStr&& other) noexcept;
    CUniStr& operator=(const CUniStr& other) noexcept;
    CUniStr& operator=(CUniStr&& other) noexcept;
    ~CUniStr();

    // ConstructFromWide: a zero-terminated text; null gives the empty string.
    CUniStr(const char16_t* text);  // NOLINT(google-explicit-constructor)
    // ConstructFromWideCount: `count` units of `text` (the caller guarantees
    // they are readable); with `exact` the length is `count`, otherwise the
    // text is cut at its first zero unit. Null or a count of 0 or less gives
    // the empty string.
    CUniStr(const char16_t* text, int32_t count, bool exact);
    // ConstructFromText: a zero-terminated 8-bit text, widened.
    CUniStr(const char* text);  // NOLINT(google-explicit-constructor)
    // ConstructFromBytes: `count` bytes widened, cut at the first zero.
    CUniStr(const char* bytes, int32_t count);
    // ConstructFromStr: every byte widened.
    explicit CUniStr(const CStr& text);
    // ConstructFill: `count` copies of `unit` (0 included).
    CUniStr(char16_t unit, int32_t count);

    // The units, zero-terminated; a shared empty text for the empty string.
    // Valid until this handle is changed or destroyed.
    const char16_t* GetText() const;
    int32_t GetLength() const;
    // Units the body holds, terminator included; 0 without a body.
    int32_t GetCapacity() const;

    // The unit at `index` / at `index` from the end (0 = last); 0 outside.
    char16_t GetAt(int32_t index) const;
    char16_t UnitAt(uint32_t index) const;
    char16_t GetAtFromEnd(int32_t index) const;
    // Replaces the unit at `index` and returns `unit`; an index outside the
    // string changes nothing.
    char16_t SetAt(int32_t index, char16_t unit);

    static CUniStr ConcatStrStr(const CUniStr& a, const CUniStr& b);
    static CUniStr ConcatStrWide(const CUniStr& a, const char16_t* b);
    static CUniStr ConcatWideStr(const char16_t* a, const CUniStr& b);

    void Append(const CUniStr& other);
    void AppendChar(char16_t unit);
    // Removes the last `count` units; count >= length releases the body.
    void TruncateRight(int32_t count);
    // Removes min(count, length - index) units when 0 <= index < length.
    void Delete(int32_t index, int32_t count);
    // Inserts before `index` (index == length appends); nothing when index
    // is outside 0..length.
    void InsertChar(int32_t index, char16_t unit);
    void Insert(int32_t index, const CUniStr& text);

    // As CStr::Mid.
    CUniStr Mid(int32_t start, int32_t count) const;
    // Keeps min(count, length - start) units from `start` when
    // 0 <= start < length; otherwise releases the body.
    void MidInPlace(int32_t start, int32_t count);

    // Fills to `width` units: mode 0 before the text, 1 after it, 2 half
    // before (rounded down) and the rest after. Nothing when the text is
    // already that long or for another mode.
    void Pad(int32_t width, char16_t fill, int32_t mode);

    // Removes the run of `unit` at the start, the end, or both.
    void TrimLeftChar(char16_t unit);
    void TrimRightChar(char16_t unit);
    void TrimChar(char16_t unit);

    void ToUpperInPlace();
    void RemoveAccentsInPlace();
    void ToUpperNoAccentsInPlace();
    CUniStr ToUpper() const;

    // Exact comparison by unit value: kMTCompareLess, kMTCompareGreater or
    // kMTCompareEqual; the empty string is less than any other.
    int32_t Compare(const CUniStr& other) const;
    bool Equals(const CUniStr& other) const;
    // Null and "" equal the empty string.
    bool EqualsText(const char16_t* text) const;
    bool DiffersFromText(const char16_t* text) const;

    // As CStr::Find, on units.
    bool Find(const CUniStr& pattern, int32_t* position, int32_t mode, int32_t start, int32_t end,
              bool forward) const;
    // The first `unit` at or after `start` under `mode`; *position is the
    // offset from `start`. False for an empty string, start outside
    // 0..length or a bad mode.
    bool FindChar(char16_t unit, int32_t* position, int32_t mode, int32_t start) const;
    // Replaces every occurrence of `from` (under `mode`) at or after `start`
    // with `to`, scanning on after each inserted text. True when at least
    // one was replaced.
    bool Replace(const CUniStr& from, const CUniStr& to, int32_t mode, int32_t start);

    // As CStr::EndsWith / CStr::StartsWith, on units.
    bool EndsWith(const CUniStr& pattern, int32_t mode) const;
    bool StartsWith(const CUniStr& pattern, int32_t mode) const;

    // The text with `prefix` before its first unit and after every line feed
    // that another unit follows.
    CUniStr IndentLines(const CUniStr& prefix) const;

    // Narrowing to Windows-1252; zero units are dropped. ToCStr throws
    // CMTSimpleException 10600 for a unit the code page lacks; ToCStrLossy
    // writes '.' for it; TryToCStr writes '.' and answers false (it clears
    // *out first and answers true when nothing was replaced).
    CStr ToCStr() const;
    CStr ToCStrLossy() const;
    bool TryToCStr(CStr* out) const;

    // Digits as CStr::FromInt, then `fill` inserted before them up to
    // `width`.
    static CUniStr FromInt(int32_t value, uint8_t width, int32_t baseFlag, char16_t fill);

  private:
    using Body = TStrBody<char16_t>;

    // Makes the body private with room for `units` units, terminator
    // included (more than the current length); false when the pool fails.
    bool MakeWritable(int64_t units);
    // Replaces the text with `count` units from `units` (which must not lie
    // in this string's body).
    void Assign(const char16_t* units, int32_t count);
    // Replaces `removed` units at `index` with `count` units from `units`
    // (which must not lie in this string's body); the caller checks ranges.
    void Splice(int32_t index, int32_t removed, const char16_t* units, int32_t count);
    // Narrows into *out; answers false at the first unit the code page lacks
    // when `replacement` is 0, otherwise writes `replacement` for it.
    bool Narrow(CStr* out, char replacement) const;
    void FoldInPlace(int32_t mode);
    void ReleaseBody();

    Body* m_body = nullptr;
};

}  // namespace MTBase

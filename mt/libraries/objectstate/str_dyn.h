// CStrDyn: the counted 8-bit string of the object-state classes.
//
// A handle is one pointer to a reference-counted body from the block
// allocator (block_dyn_allocator.h); a null pointer is the empty string.
// Copies share the body; every editing operation first makes the body the
// handle's own (copy-on-write), and a body grows by the allocator's size
// classes (28, 124, then steps of 128) and never shrinks. The body's length
// word holds the text length plus one; 0 and 1 both mean empty. The text is
// always NUL-terminated and may contain NUL bytes of its own.
//
// The text is Windows-1252. CStrDyn raises nothing and keeps no status:
// positions and counts out of range are clamped or refused as each
// operation says. A text pointer from GetText lives until the string is
// next changed or released. Reference counts are plain integers: a string
// and every copy of it must be used by one thread at a time (the engine
// admits one call at a time).
//
// This family's comparison codes (kStrDynLess, kStrDynEqual, kStrDynGreater)
// differ from those of the MTBase CStr family; the two do not mix.
#pragma once

#include <cstdint>
#include <cstring>

#include "mt/libraries/objectstate/block_dyn_allocator.h"

namespace MTBase {

class CWStrDyn;

// Results of CStrDyn::Compare.
inline constexpr int32_t kStrDynLess = 1;
inline constexpr int32_t kStrDynEqual = 2;
inline constexpr int32_t kStrDynGreater = 3;
// The result of Compare for a mode other than the three below.
inline constexpr int32_t kStrDynBadMode = 0;

// Comparison and search modes.
inline constexpr int kStrDynExact = 0;          // byte-exact, collation order
inline constexpr int kStrDynIgnoreCase = 1;     // upper-cased copies compared
inline constexpr int kStrDynIgnoreAccents = 2;  // accent-stripped copies compared

// Character sets of ConvertCharset.
inline constexpr int kCharsetDos = 0;      // the DOS code page 437 repertoire
inline constexpr int kCharsetWindows = 1;  // Windows-1252, the engine's own
inline constexpr int kCharsetMac = 2;      // the Mac OS Roman repertoire

class CStrDyn {
  public:
    CStrDyn() = default;
    // ConstructFromText: a copy of a NUL-terminated text; null gives empty.
    CStrDyn(const char* text);  // NOLINT: texts convert implicitly
    // ConstructFromChars: the first n bytes of text, which must hold at
    // least n bytes; a null text or n = 0 gives empty.
    CStrDyn(const char* text, uint32_t n);
    // ConstructFromChar: a one-character string, also for c = 0.
    explicit CStrDyn(char c);
    // ConstructFilled: n copies of c; c = 0 gives empty.
    CStrDyn(char c, uint32_t n);
    // ConstructFromWStrDyn: each unit becomes its Windows-1252 byte, a unit
    // the code page lacks ".".
    explicit CStrDyn(const CWStrDyn& w);
    CStrDyn(const CStrDyn& other) : body_(other.body_) {
        if (body_ != nullptr) ++body_->refCount;
    }
    CStrDyn(CStrDyn&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
    CStrDyn& operator=(const CStrDyn& other) {
        Assign(other);
        return *this;
    }
    CStrDyn& operator=(CStrDyn&& other) noexcept {
        if (this != &other) {
            Release();
            body_ = other.body_;
            other.body_ = nullptr;
        }
        return *this;
    }
    ~CStrDyn() { Release(); }
    // Exchanges the two strings' bodies.
    void Swap(CStrDyn& other) noexcept {
        DynBody* body = body_;
        body_ = other.body_;
        other.body_ = body;
    }

    // Numbers in decimal, or in base 16 when hex is non-zero (upper-case
    // digits only when hex is exactly 1), left-padded with fill to width.
    // A negative value in base 16 is written as its 32-bit two's complement.
    static CStrDyn ConstructFromShort(int16_t value, uint8_t width = 0, int hex = 0,
                                      char fill = ' ');
    static CStrDyn ConstructFromUShort(uint16_t value, uint8_t width = 0, int hex = 0,
                                       char fill = ' ');
    static CStrDyn ConstructFromLong(int32_t value, uint8_t width = 0, int hex = 0,
                                     char fill = ' ');
    static CStrDyn ConstructFromULong(uint32_t value, uint8_t width = 0, int hex = 0,
                                      char fill = ' ');

    // Shares the other body.
    void Assign(const CStrDyn& other) {
        if (body_ == other.body_) return;
        if (other.body_ != nullptr) ++other.body_->refCount;
        Release();
        body_ = other.body_;
    }
    void AssignChar(char c);
    // A length-prefixed byte string: first byte n, then n bytes. Null gives
    // empty.
    void AssignCounted(const unsigned char* bytes);
    // The first n bytes of text (ConstructFromChars into this string). An
    // unshared body with room for them is written in place, so a string that
    // is refilled over and over allocates once.
    void AssignChars(const char* text, uint32_t n) {
        if (text == nullptr) n = 0;
        if (body_ == nullptr || body_->refCount > 1 ||
            static_cast<uint32_t>(body_->capacity) <= n) {
            SetChars(text, n);
            return;
        }
        char* bytes = Text();
        if (n != 0) std::memmove(bytes, text, n);
        bytes[n] = 0;
        body_->length = static_cast<int32_t>(n) + 1;
    }
    // Drops the body; the string becomes empty.
    void Release() {
        if (body_ == nullptr) return;
        if (body_->refCount > 1) {
            --body_->refCount;
        } else {
            ReleaseBody(body_);
        }
        body_ = nullptr;
    }

    // Reading.
    uint32_t GetLength() const {
        return body_ != nullptr && body_->length > 0 ? static_cast<uint32_t>(body_->length - 1) : 0;
    }
    const char* GetText() const {
        return body_ != nullptr && body_->length > 0 ? reinterpret_cast<const char*>(body_->Bytes())
                                                     : kEmptyText;
    }
    // The body's length word (length + 1); 0 for a null handle.
    int32_t GetLengthWord() const { return body_ != nullptr ? body_->length : 0; }
    // The body's capacity; 0 for a null handle.
    uint32_t GetCapacity() const;
    // The character at pos; 0 at or past the end.
    char GetCharAt(uint32_t pos) const;
    bool IsSingleChar(char c) const;
    // The character n places before the last (0: the last); the first when
    // n is too large; 0 for the empty string.
    char CharFromEnd(uint32_t n) const;
    // An optional sign, then decimal digits; bytes 0x01-0x20 and 0x80-0xFF are
    // skipped wherever they stand and any other byte ends the number. No
    // overflow check (the value wraps). 0 for the empty string.
    int32_t ToInt() const;
    // out = 0; false when flag is non-zero or the string is empty; else out
    // = ToInt() and the result is whether it is non-zero.
    bool GetInt(int32_t& out, int flag) const;

    // Editing.
    void Append(const CStrDyn& s);
    // Ignores c = 0.
    void AppendChar(char c);
    // Insert at pos; false (nothing changed) when pos > length.
    bool Insert(uint32_t pos, const CStrDyn& s);
    bool InsertChar(uint32_t pos, char c);
    // Removes count characters from start (clamped); nothing when start is
    // at or past the end.
    void Delete(uint32_t start, uint32_t count);
    // Removes the last n characters (clamped).
    void DropRight(uint32_t n);
    // Stores c at pos and returns it when pos < length; else 0.
    char SetCharAt(uint32_t pos, char c);
    // Keeps only [pos, pos + count), clamped; an empty range empties.
    void CropToRange(uint32_t pos, uint32_t count);
    void TrimLeadingChar(char c);
    void TrimTrailingChar(char c);
    // Trailing side, then leading side.
    void TrimChar(char c);
    // Pads with fill to width: mode 0 on the right, mode 1 on the left.
    // Nothing when width is 0 or the string is that long already.
    void PadToWidth(uint32_t width, char fill, int mode);
    void MakeUpper();
    void MakeLower();
    void CapitalizeFirst();
    // Every byte becomes its base letter (case kept; 0xDF becomes "s").
    void StripAccents();
    // Maps every byte from one character set to another (kCharset...); the
    // pairs between Windows-1252 and Mac OS Roman, equal sets and unknown
    // sets leave the text unchanged.
    void ConvertCharset(int from, int to);
    // Replaces every occurrence of old at or after start (found as FindStr
    // finds in the given mode); the search resumes after each inserted text.
    // Returns whether anything was replaced.
    bool ReplaceAll(const CStrDyn& old, const CStrDyn& replacement, int mode, uint32_t start);
    // Appends "~", the decimal length of text, "#" and text.
    void AppendTagged(const CStrDyn& text);

    // Producing new strings.
    // count characters from start (clamped); empty when start >= length.
    CStrDyn Mid(uint32_t start, uint32_t count) const;
    // The longest leading part whose characters all occur in set.
    CStrDyn SpanIncluding(const CStrDyn& set) const;
    CStrDyn ToUpper() const;
    CStrDyn ToLower() const;
    // When the string starts with "~", decimal digits N and "#": returns the
    // N characters after the "#" (clamped) and removes the whole chunk;
    // otherwise returns empty and changes nothing.
    CStrDyn TakeTagged();
    bool HasTagged() const;

    // Comparing (modes kStrDynExact, kStrDynIgnoreCase, kStrDynIgnoreAccents).
    // Mode 0 orders by the lower-case base letters first and breaks ties of
    // equal length by collation rank, so that a < á < A < Á < b; it yields
    // kStrDynEqual only for byte-identical texts. A null string equals every
    // empty one in every mode; any other mode yields kStrDynBadMode.
    int32_t Compare(const CStrDyn& other, int mode) const;
    // A null text counts as a null string.
    int32_t CompareText(const char* text, int mode) const;
    // A length-prefixed byte string; null counts as a null string.
    int32_t CompareCounted(const unsigned char* bytes, int mode) const;
    bool Equals(const CStrDyn& other) const;
    bool EqualsText(const char* text) const;
    bool IsDifferent(const CStrDyn& other) const { return !Equals(other); }
    bool DiffersFromText(const char* text) const { return !EqualsText(text); }

    // Searching. FindStr looks for pattern within [start, end] (end -1: to
    // the last character; an end past the text is taken as its last
    // character), forward or backward. On success pos is the offset of the
    // match from start. Returns false without writing pos when end < start,
    // start > length, the pattern is empty or the window is shorter than the
    // pattern; a search that finds nothing sets pos to the length.
    bool FindStr(const CStrDyn& pattern, uint32_t& pos, int mode = kStrDynExact, uint32_t start = 0,
                 int64_t end = -1, bool forward = true) const;
    // The first c at or after start; pos as FindStr. False without writing
    // pos when start > length.
    bool FindChar(char c, uint32_t& pos, int mode = kStrDynExact, uint32_t start = 0) const;
    bool FindCharPos(char c, int32_t& pos, int mode = kStrDynExact, uint32_t start = 0) const;
    bool FindStrPos(const CStrDyn& pattern, int32_t& pos, int mode = kStrDynExact,
                    uint32_t start = 0, int64_t end = -1, bool forward = true) const;
    bool Contains(const CStrDyn& pattern, int mode = kStrDynExact, uint32_t start = 0) const;
    bool ContainsChar(char c, int mode = kStrDynExact, uint32_t start = 0) const;
    bool StartsWith(const CStrDyn& pattern, int mode = kStrDynExact) const;
    bool EndsWith(const CStrDyn& pattern, int mode = kStrDynExact) const;

    // File names. "/" separates path parts; "\" counts as a separator too, as
    // in names read from data. There are no drive letters.
    //
    // Appends "/" unless the string is empty or ends with a separator.
    void EnsureTrailingBackslash();
    // The text after the last separator; the whole string when there is none.
    CStrDyn GetFileNamePart() const;
    // The text before the last separator; empty when there is none.
    CStrDyn GetDirPart() const;
    // The text after the last "." of the file-name part; empty when none.
    CStrDyn GetExtension() const;
    // A copy with its extension replaced by ext (given without the dot).
    CStrDyn WithExtension(const CStrDyn& ext) const;
    // A path that starts with a separator unchanged; any other prefixed
    // with the current directory and "/".
    CStrDyn MakeFullPath() const;

    // The block allocator's client "strings".
    static DynBody* AllocBody(uint32_t n);
    static void ReleaseBody(DynBody* body);

  private:
    static constexpr char kEmptyText[1] = {0};
    // Makes the body the handle's own with room for capacity bytes.
    void MakeUnique(uint32_t capacity);
    // MakeUnique(n + 1) and a NUL at n; a fresh body gets an empty text.
    char* PrepareBuffer(uint32_t n);
    char* Text() { return reinterpret_cast<char*>(body_->Bytes()); }
    // Replaces [pos, pos + removeCount) with count bytes of insert (null:
    // leaves the count bytes for the caller to fill); the range must lie
    // within the text.
    void Splice(uint32_t pos, uint32_t removeCount, const char* insert, uint32_t count);
    void SetChars(const char* text, uint32_t n);
    void MapBytes(const uint8_t* table, uint32_t count);

    DynBody* body_ = nullptr;
};
static_assert(sizeof(CStrDyn) == sizeof(void*), "a handle is one pointer");

CStrDyn StrDynConcat(const CStrDyn& a, const CStrDyn& b);
CStrDyn StrDynConcat(const CStrDyn& a, const char* b);
CStrDyn StrDynConcat(const char* a, const CStrDyn& b);
CStrDyn StrDynConcat(const CStrDyn& a, char b);
CStrDyn StrDynConcat(char a, const CStrDyn& b);

// Whether a.Compare(b, kStrDynExact) is kStrDynGreater.
bool StrDynIsGreater(const CStrDyn& a, const CStrDyn& b);

}  // namespace MTBase

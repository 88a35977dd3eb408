/*
 * Edits strings whose text sits in a body that handles may share. Inserting and removing go
 * through Splice, and in-place changes such as the case mappings through PrepareBuffer; both call
 * MakeUnique before they write, so other handles on the same body keep their text. The stored
 * length counts the closing NUL: a text of n characters has length n + 1.
 */
#include "mt/libraries/objectstate/str_dyn.h"

#include <cstring>

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/charset_tables.h"

namespace MTBase {
namespace {

constexpr DynClient kClient = DynClient::kStrings;

uint32_t Min(uint32_t a, uint32_t b) {
    return a < b ? a : b;
}

}  // namespace

DynBody* CStrDyn::AllocBody(uint32_t n) {
    return BlockDynAllocBody(kClient, n);
}

void CStrDyn::ReleaseBody(DynBody* body) {
    BlockDynReleaseBody(kClient, body);
}

CStrDyn::CStrDyn(const char* text) {
    if (text != nullptr && text[0] != 0) SetChars(text, static_cast<uint32_t>(std::strlen(text)));
}

CStrDyn::CStrDyn(const char* text, uint32_t n) {
    if (text != nullptr && n > 0) SetChars(text, n);
}

// A zero character is kept here as a text of length 1, while the fill constructor below makes it
// an empty string and AppendChar ignores it.
CStrDyn::CStrDyn(char c) {
    SetChars(&c, 1);
}

CStrDyn::CStrDyn(char c, uint32_t n) {
    if (c == 0 || n == 0) return;
    std::memset(PrepareBuffer(n), c, n);
    body_->length = static_cast<int32_t>(n) + 1;
}

void CStrDyn::AssignChar(char c) {
    Release();
    SetChars(&c, 1);
}

// The first byte is the number of characters that follow: {3, 'a', 'b', 'c'} gives "abc". The text
// can thus hold at most 255.
void CStrDyn::AssignCounted(const unsigned char* bytes) {
    Release();
    if (bytes != nullptr && bytes[0] > 0) {
        SetChars(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    }
}

uint32_t CStrDyn::GetCapacity() const {
    return body_ != nullptr ? static_cast<uint32_t>(body_->capacity) : 0;
}

char CStrDyn::GetCharAt(uint32_t pos) const {
    return pos < GetLength() ? GetText()[pos] : 0;
}

bool CStrDyn::IsSingleChar(char c) const {
    return GetLength() == 1 && GetText()[0] == c;
}

char CStrDyn::CharFromEnd(uint32_t n) const {
    uint32_t length = GetLength();
    if (length == 0) return 0;
    return n >= length ? GetText()[0] : GetText()[length - 1 - n];
}

void CStrDyn::MakeUnique(uint32_t capacity) {
    uint32_t used =
        body_ != nullptr && body_->length > 0 ? static_cast<uint32_t>(body_->length) : 0;
    body_ = BlockDynMakeUnique(kClient, body_, capacity, used);
}

// Returns a writable buffer with room for n characters and the NUL. A stored length of 0 becomes
// 1, an empty text; otherwise it stays, so a caller that writes a longer text must set it.
char* CStrDyn::PrepareBuffer(uint32_t n) {
    MakeUnique(n + 1);
    if (body_->length == 0) {
        Text()[0] = 0;
        body_->length = 1;
    }
    Text()[n] = 0;
    return Text();
}

// Replaces removeCount characters at pos by count new ones. pos + removeCount must not exceed the
// length, which the callers here ensure by checking or clamping. On "abcdef", removing 2 at 1 and
// inserting "XYZ" gives length 6 - 2 + 3 = 7: "def" moves from 3 to 4, then "XYZ" fills 1 to 3,
// for "aXYZdef".
void CStrDyn::Splice(uint32_t pos, uint32_t removeCount, const char* insert, uint32_t count) {
    // Keeps a body that `insert` points into alive while this one is replaced.
    CStrDyn keep;
    // Compared as integers, since ordering pointers into unrelated blocks gives no specified
    // result. In s.Append(s) the insert lies in this very body, and the memmove below must not
    // disturb it.
    uintptr_t at = reinterpret_cast<uintptr_t>(insert);
    uintptr_t bytes = reinterpret_cast<uintptr_t>(GetText());
    if (body_ != nullptr && at >= bytes && at < bytes + static_cast<uint32_t>(body_->capacity)) {
        keep = *this;
    }
    uint32_t length = GetLength();
    // 64-bit arithmetic cannot wrap here, and the limit leaves room for the stored length, a
    // signed 32-bit number that includes the NUL.
    uint64_t newLength = uint64_t{length} - removeCount + count;
    if (newLength >= INT32_MAX) BlockDynFatalError(1);
    uint32_t room = static_cast<uint32_t>(newLength > length ? newLength : length);
    MakeUnique(room + 1);
    char* text = Text();
    std::memmove(text + pos + count, text + pos + removeCount, length - pos - removeCount);
    if (insert != nullptr) std::memcpy(text + pos, insert, count);
    text[newLength] = 0;
    body_->length = static_cast<int32_t>(newLength) + 1;
}

void CStrDyn::SetChars(const char* text, uint32_t n) {
    Splice(0, GetLength(), text, n);
}

void CStrDyn::Append(const CStrDyn& s) {
    Splice(GetLength(), 0, s.GetText(), s.GetLength());
}

void CStrDyn::AppendChar(char c) {
    if (c != 0) Splice(GetLength(), 0, &c, 1);
}

bool CStrDyn::Insert(uint32_t pos, const CStrDyn& s) {
    if (pos > GetLength()) return false;
    Splice(pos, 0, s.GetText(), s.GetLength());
    return true;
}

bool CStrDyn::InsertChar(uint32_t pos, char c) {
    if (pos > GetLength()) return false;
    Splice(pos, 0, &c, 1);
    return true;
}

void CStrDyn::Delete(uint32_t start, uint32_t count) {
    uint32_t length = GetLength();
    if (start >= length) return;
    Splice(start, Min(count, length - start), nullptr, 0);
}

void CStrDyn::DropRight(uint32_t n) {
    uint32_t length = GetLength();
    n = Min(n, length);
    Splice(length - n, n, nullptr, 0);
}

char CStrDyn::SetCharAt(uint32_t pos, char c) {
    uint32_t length = GetLength();
    char* text = PrepareBuffer(length);
    if (pos >= length) return 0;
    text[pos] = c;
    return c;
}

void CStrDyn::CropToRange(uint32_t pos, uint32_t count) {
    uint32_t length = GetLength();
    if (pos >= length) pos = length;
    count = Min(count, length - pos);
    // The end goes first, so that pos still holds for the second cut: "abcdef" with 2 and 3
    // becomes "abcde", then "cde".
    Splice(pos + count, length - pos - count, nullptr, 0);
    Splice(0, pos, nullptr, 0);
}

// A trim that finds nothing to remove leaves the handle sharing its text.
void CStrDyn::TrimLeadingChar(char c) {
    uint32_t length = GetLength();
    const char* text = GetText();
    uint32_t k = 0;
    while (k < length && text[k] == c) ++k;
    if (k != 0) Splice(0, k, nullptr, 0);
}

void CStrDyn::TrimTrailingChar(char c) {
    uint32_t length = GetLength();
    const char* text = GetText();
    uint32_t k = 0;
    while (k < length && text[length - 1 - k] == c) ++k;
    if (k != 0) Splice(length - k, k, nullptr, 0);
}

void CStrDyn::TrimChar(char c) {
    TrimTrailingChar(c);
    TrimLeadingChar(c);
}

// Mode 0 fills behind the text, mode 1 in front: "ab" to width 5 with '*' gives "ab***" or
// "***ab". A text already that wide is not cut.
void CStrDyn::PadToWidth(uint32_t width, char fill, int mode) {
    uint32_t length = GetLength();
    if (width == 0 || length >= width || (mode != 0 && mode != 1)) return;
    uint32_t pos = mode == 0 ? length : 0;
    Splice(pos, 0, nullptr, width - length);
    std::memset(Text() + pos, fill, width - length);
}

void CStrDyn::MapBytes(const uint8_t* table, uint32_t count) {
    char* text = PrepareBuffer(GetLength());
    for (uint32_t i = 0; i < count; ++i) {
        // The inner cast keeps bytes from 0x80 up from becoming negative indexes where char is
        // signed.
        text[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
    }
}

void CStrDyn::MakeUpper() {
    MapBytes(DynCharTables::UpperCaseTable.data(), GetLength());
}

void CStrDyn::MakeLower() {
    MapBytes(DynCharTables::LowerCaseTable.data(), GetLength());
}

void CStrDyn::CapitalizeFirst() {
    MapBytes(DynCharTables::UpperCaseTable.data(), Min(1, GetLength()));
}

void CStrDyn::StripAccents() {
    MapBytes(DynCharTables::BaseLetterTable.data(), GetLength());
}

void CStrDyn::ConvertCharset(int from, int to) {
    const uint8_t* table = DynCharTables::CharsetTable(from, to);
    uint32_t length = GetLength();
    // The count takes in the closing NUL, so a table must map 0 to 0 for the text to stay
    // terminated.
    if (table != nullptr && length > 0) MapBytes(table, length + 1);
}

CStrDyn CStrDyn::Mid(uint32_t start, uint32_t count) const {
    uint32_t length = GetLength();
    if (start >= length) return CStrDyn();
    return CStrDyn(GetText() + start, Min(count, length - start));
}

// Returns the longest start made up of characters from set: "12ab" with "0123456789" gives "12".
// memchr goes by length, so NUL bytes are compared like others.
CStrDyn CStrDyn::SpanIncluding(const CStrDyn& set) const {
    uint32_t length = GetLength();
    const char* text = GetText();
    uint32_t k = 0;
    while (k < length && std::memchr(set.GetText(), text[k], set.GetLength()) != nullptr) ++k;
    return Mid(0, k);
}

CStrDyn CStrDyn::ToUpper() const {
    CStrDyn copy(*this);
    copy.MakeUpper();
    return copy;
}

CStrDyn CStrDyn::ToLower() const {
    CStrDyn copy(*this);
    copy.MakeLower();
    return copy;
}

// The other overloads turn their plain argument into a string and end up here. Append makes the
// result's body unique before writing, so a is not changed.
CStrDyn StrDynConcat(const CStrDyn& a, const CStrDyn& b) {
    CStrDyn result(a);
    result.Append(b);
    return result;
}

CStrDyn StrDynConcat(const CStrDyn& a, const char* b) {
    return StrDynConcat(a, CStrDyn(b));
}

CStrDyn StrDynConcat(const char* a, const CStrDyn& b) {
    return StrDynConcat(CStrDyn(a), b);
}

CStrDyn StrDynConcat(const CStrDyn& a, char b) {
    return StrDynConcat(a, CStrDyn(b));
}

CStrDyn StrDynConcat(char a, const CStrDyn& b) {
    return StrDynConcat(CStrDyn(a), b);
}

}  // namespace MTBase

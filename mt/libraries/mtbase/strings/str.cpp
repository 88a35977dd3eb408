/*
 * Implements the string handle on top of a shared, reference-counted body. An operation that
 * changes text works out the length it needs, calls MakeWritable for a private body with that much
 * room, edits the characters and sets the new length together with the terminator. MakeWritable
 * may replace the body, so character pointers have to be fetched after it. New texts are built
 * through Assign or Join. Comparison, search and folding are passed on to helpers shared with
 * other code.
 */
#include "mt/libraries/mtbase/strings/str.h"

#include <cstring>

#include "mt/libraries/mtbase/strings/char_table.h"
#include "mt/libraries/mtbase/strings/collation.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/number_text.h"
#include "mt/libraries/mtbase/strings/str_body.h"
#include "mt/libraries/mtbase/strings/text_match.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

CStr::CStr(const CStr& other) noexcept : m_body(other.m_body) {
    Body::AddRef(m_body);
}

CStr::CStr(CStr&& other) noexcept : m_body(other.m_body) {
    // The reference moves without a count change; clearing the source stops its destructor from
    // releasing it too.
    other.m_body = nullptr;
}

CStr& CStr::operator=(const CStr& other) noexcept {
    // Handles on the same body, self-assignment included, need no change of the count.
    if (m_body != other.m_body) {
        Body::AddRef(other.m_body);
        ReleaseBody();
        m_body = other.m_body;
    }
    return *this;
}

CStr& CStr::operator=(CStr&& other) noexcept {
    // Without this test a self-move would release the body and lose the text.
    if (this != &other) {
        ReleaseBody();
        m_body = other.m_body;
        other.m_body = nullptr;
    }
    return *this;
}

CStr::~CStr() {
    ReleaseBody();
}

CStr::CStr(const char* text) {
    if (text != nullptr) Assign(text, static_cast<int32_t>(std::strlen(text)));
}

CStr::CStr(const char* text, int32_t count) {
    if (text != nullptr && count > 0) {
        // strnlen stops after `count` bytes, so the text needs no terminator within them.
        Assign(text, static_cast<int32_t>(strnlen(text, static_cast<size_t>(count))));
    }
}

CStr::CStr(char c, int32_t count) {
    if (c == 0 || count <= 0 || !MakeWritable(count)) return;
    std::memset(m_body->Chars(), c, static_cast<size_t>(count));
    m_body->SetLength(count);
}

CStr::CStr(char c) {
    if (!MakeWritable(1)) return;
    m_body->Chars()[0] = c;
    m_body->SetLength(1);
}

CStr::CStr(const CUniStr& text) {
    text.TryToCStr(this);
}

const char* CStr::GetText() const {
    return m_body != nullptr ? m_body->Chars() : "";
}

int32_t CStr::GetLength() const {
    return m_body != nullptr ? m_body->length : 0;
}

int32_t CStr::GetCapacity() const {
    return m_body != nullptr ? m_body->capacity : 0;
}

char CStr::GetAt(int32_t index) const {
    return index >= 0 && index < GetLength() ? m_body->Chars()[index] : 0;
}

char CStr::UnitAt(uint32_t index) const {
    // One unsigned comparison covers both ends: -1 arrives as 0xFFFFFFFF, which is above any
    // length.
    return index < static_cast<uint32_t>(GetLength()) ? m_body->Chars()[index] : 0;
}

CStr CStr::Join(const char* a, int32_t aLength, const char* b, int32_t bLength) {
    CStr result;
    // Summed in 64 bits because two int32_t lengths can exceed int32_t. A total equal to kMaxUnits
    // is refused as well, since the terminator needs one more unit.
    const int64_t total = int64_t{aLength} + bLength;
    if (total == 0 || total >= Body::kMaxUnits ||
        !result.MakeWritable(static_cast<int32_t>(total))) {
        return result;
    }
    std::memcpy(result.m_body->Chars(), a, static_cast<size_t>(aLength));
    std::memcpy(result.m_body->Chars() + aLength, b, static_cast<size_t>(bLength));
    result.m_body->SetLength(static_cast<int32_t>(total));
    return result;
}

CStr CStr::ConcatStrStr(const CStr& a, const CStr& b) {
    return Join(a.GetText(), a.GetLength(), b.GetText(), b.GetLength());
}

CStr CStr::ConcatStrText(const CStr& a, const char* b) {
    const char* text = b != nullptr ? b : "";
    return Join(a.GetText(), a.GetLength(), text, static_cast<int32_t>(std::strlen(text)));
}

CStr CStr::ConcatTextStr(const char* a, const CStr& b) {
    const char* text = a != nullptr ? a : "";
    return Join(text, static_cast<int32_t>(std::strlen(text)), b.GetText(), b.GetLength());
}

void CStr::Append(const CStr& other) {
    const CStr source(other);  // keeps the text alive if `other` is this string
    const int64_t total = int64_t{GetLength()} + source.GetLength();
    if (source.GetLength() == 0 || total >= Body::kMaxUnits ||
        !MakeWritable(static_cast<int32_t>(total))) {
        return;
    }
    // In a.Append(a) the extra reference held by `source` raises the count to at least 2, so
    // MakeWritable has moved this handle to a copy and the two ranges do not overlap.
    std::memcpy(m_body->Chars() + m_body->length, source.GetText(),
                static_cast<size_t>(source.GetLength()));
    m_body->SetLength(static_cast<int32_t>(total));
}

void CStr::AppendChar(char c) {
    if (c == 0 || !MakeWritable(GetLength() + 1)) return;
    m_body->Chars()[m_body->length] = c;
    m_body->SetLength(m_body->length + 1);
}

int32_t CStr::Delete(int32_t index, int32_t count) {
    const int32_t length = GetLength();
    if (index < 0 || index >= length || count <= 0 || !MakeWritable(length)) return length;
    // Compared with length - index because index + count could overflow. For "abcdef", index 4 and
    // count 10, count becomes 2, no tail is moved and the length becomes 4.
    if (count > length - index) count = length - index;
    char* chars = m_body->Chars();
    std::memmove(chars + index, chars + index + count, static_cast<size_t>(length - index - count));
    m_body->SetLength(length - count);
    return m_body->length;
}

CStr CStr::Mid(int32_t start, int32_t count) const {
    const int32_t length = GetLength();
    if (start < 0) start = 0;
    if (start >= length || count <= 0) return CStr();
    if (count > length - start) count = length - start;
    CStr result;
    result.Assign(GetText() + start, count);
    return result;
}

void CStr::MidInPlace(int32_t start, int32_t count) {
    const int32_t length = GetLength();
    if (start < 0) start = 0;
    if (start > length) start = length;
    if (count < 0) count = 0;
    if (count > length - start) count = length - start;
    if (count == 0) {
        ReleaseBody();
        return;
    }
    // Keeping the whole text returns before MakeWritable, so a shared body stays shared.
    if (start == 0 && count == length) return;
    // Asks for the old length, not `count`, because a private copy takes over the whole text
    // before it is shifted.
    if (!MakeWritable(length)) return;
    std::memmove(m_body->Chars(), m_body->Chars() + start, static_cast<size_t>(count));
    m_body->SetLength(count);
}

void CStr::Pad(int32_t width, char fill, int32_t mode) {
    const int32_t length = GetLength();
    if (width <= length || mode < 0 || mode > 2) return;
    if (width >= Body::kMaxUnits || !MakeWritable(width)) return;
    const int32_t missing = width - length;
    const int32_t before = mode == 0 ? 0 : mode == 1 ? missing : missing / 2;
    char* chars = m_body->Chars();
    // The text moves before the fill is written, or the leading fill would overwrite it. "ab" at
    // width 5 in mode 2 has 3 missing and 1 before, giving one fill character, the text, then two
    // more.
    std::memmove(chars + before, chars, static_cast<size_t>(length));
    std::memset(chars, fill, static_cast<size_t>(before));
    std::memset(chars + before + length, fill, static_cast<size_t>(missing - before));
    m_body->SetLength(width);
}

void CStr::FoldInPlace(int32_t mode) {
    if (GetLength() == 0 || !MakeWritable(GetLength())) return;
    char* chars = m_body->Chars();
    for (int32_t i = 0; i < m_body->length; ++i) chars[i] = MTFoldAny(chars[i], mode);
}

void CStr::ToUpperInPlace() {
    FoldInPlace(kMTMatchNoCase);
}
void CStr::RemoveAccentsInPlace() {
    FoldInPlace(kMTMatchNoAccent);
}
void CStr::ToUpperNoAccentsInPlace() {
    FoldInPlace(kMTMatchNoCaseNoAccent);
}

void CStr::TrimLeftChar(char c) {
    int32_t run = 0;
    while (run < GetLength() && m_body->Chars()[run] == c) ++run;
    // With no run, Delete gets a count of 0 and returns before making the body private.
    Delete(0, run);
}

void CStr::TrimRightChar(char c) {
    const int32_t length = GetLength();
    int32_t keep = length;
    while (keep > 0 && m_body->Chars()[keep - 1] == c) --keep;
    Delete(keep, length - keep);
}

int32_t CStr::Compare(const CStr& other, int32_t mode) const {
    if (GetLength() == 0) return other.GetLength() == 0 ? kMTCompareEqual : kMTCompareLess;
    if (other.GetLength() == 0) return kMTCompareGreater;
    if (mode < 0 || mode > 3) return kMTCompareBadMode;
    return MTCollateText(GetText(), GetLength(), other.GetText(), other.GetLength(), mode);
}

int32_t CStr::CompareText(const char* text, int32_t mode) const {
    return Compare(CStr(text), mode);
}

bool CStr::Find(const CStr& pattern, int32_t* position, int32_t mode, int32_t start, int32_t end,
                bool forward) const {
    return MTFindText(GetText(), GetLength(), pattern.GetText(), pattern.GetLength(), mode, start,
                      end, forward, position);
}

bool CStr::EndsWith(const CStr& pattern, int32_t mode) const {
    int32_t position = 0;
    // Starting at the difference of the lengths leaves room for one match, the one that ends the
    // string: 6 characters and a pattern of 3 start at 3. A longer pattern gives a negative start
    // and an empty one a start equal to the length, and Find rejects both.
    return Find(pattern, &position, mode, GetLength() - pattern.GetLength(), -1, true);
}

bool CStr::StartsWith(const CStr& pattern, int32_t mode) const {
    if (pattern.GetLength() == 0) return true;
    // MTMatchAt is not told the length of this text, so the pattern must be known to fit
    // beforehand.
    if (pattern.GetLength() > GetLength() || mode < 0 || mode > 3) return false;
    return MTMatchAt(GetText(), pattern.GetText(), pattern.GetLength(), mode);
}

CStr CStr::FromShort(uint16_t value, uint8_t width, int32_t baseFlag, char fill) {
    // Widening from uint16_t keeps the value non-negative: 0xFFFF prints as 65535, not -1.
    return FromInt(value, width, baseFlag, fill);
}

CStr CStr::FromInt(int32_t value, uint8_t width, int32_t baseFlag, char fill) {
    char digits[kMTNumberTextSize];
    if (MTNumberToText(value, baseFlag, digits) < 0) return CStr();
    CStr result(digits);
    result.Pad(width, fill, 0);
    return result;
}

// `n` is 64 bits wide so that n + 1 and 2 * n + 6 cannot overflow for an int32_t length; INT32_MAX
// reaches New as 2^31 units and is refused there.
bool CStr::MakeWritable(int64_t n) {
    if (m_body == nullptr) {
        m_body = Body::New(n + 1);
        return m_body != nullptr;
    }
    const bool tooSmall = m_body->capacity < n + 1;
    if (m_body->refCount > 1 || tooSmall) {
        // Growth asks for about twice the need so that repeated appends seldom reallocate: n = 5
        // with capacity 4 asks for 16 units. A copy made just to stop sharing asks for n + 1.
        Body* copy = Body::Copy(m_body, tooSmall ? 2 * n + 6 : n + 1);
        if (copy == nullptr) return false;
        // The old body is released after the copy succeeds, because Copy reads from it and a
        // failure must leave the string as it was.
        ReleaseBody();
        m_body = copy;
    }
    return true;
}

void CStr::Assign(const char* chars, int32_t count) {
    if (count == 0) {
        ReleaseBody();
        return;
    }
    // A shared body is dropped, not copied, since its text is about to be replaced.
    if (m_body != nullptr && m_body->refCount > 1) ReleaseBody();
    if (!MakeWritable(count)) return;
    std::memcpy(m_body->Chars(), chars, static_cast<size_t>(count));
    m_body->SetLength(count);
}

void CStr::ReleaseBody() {
    Body::Release(m_body);
    m_body = nullptr;
}

}  // namespace MTBase

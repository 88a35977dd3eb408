/*
 * Implements the UTF-16 handle as a pointer to a reference-counted body that copies share. Text
 * edits pass through MakeWritable, which gives the handle a private body with enough room before
 * units change; insertions, deletions and whole-text appends reach it through Splice. A null
 * m_body is an empty string, so the body is read only after a length or null check or a successful
 * MakeWritable. In the editing methods a failed allocation stops the change before the text is
 * touched. Narrow does the conversion behind the three ways back to 8-bit text.
 */
#include "mt/libraries/mtbase/strings/uni_str.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/number_text.h"
#include "mt/libraries/mtbase/strings/str_body.h"
#include "mt/libraries/mtbase/strings/text_match.h"

namespace MTBase {
namespace {

int32_t WideLength(const char16_t* text, int32_t limit) {
    int32_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

// memmove, because Splice and MidInPlace shift text within one body, where the two ranges can
// overlap. The count is in units, not bytes.
void MoveUnits(char16_t* to, const char16_t* from, int32_t count) {
    std::memmove(to, from, static_cast<size_t>(count) * sizeof(char16_t));
}

}  // namespace

CUniStr::CUniStr(const CUniStr& other) noexcept : m_body(other.m_body) {
    Body::AddRef(m_body);
}

CUniStr::CUniStr(CUniStr&& other) noexcept : m_body(other.m_body) {
    other.m_body = nullptr;
}

CUniStr& CUniStr::operator=(const CUniStr& other) noexcept {
    if (m_body != other.m_body) {
        // The new body is retained before the old one is released. The surrounding test covers
        // self-assignment and two handles that already share a body.
        Body::AddRef(other.m_body);
        ReleaseBody();
        m_body = other.m_body;
    }
    return *this;
}

CUniStr& CUniStr::operator=(CUniStr&& other) noexcept {
    // Without this test a self-move would release the text and then read back the nulled pointer,
    // leaving the string empty.
    if (this != &other) {
        ReleaseBody();
        m_body = other.m_body;
        other.m_body = nullptr;
    }
    return *this;
}

CUniStr::~CUniStr() {
    ReleaseBody();
}

CUniStr::CUniStr(const char16_t* text) {
    // A text with no zero in its first kMaxUnits units measures kMaxUnits, which Splice refuses,
    // so the string stays empty rather than cut.
    if (text != nullptr) Assign(text, WideLength(text, Body::kMaxUnits));
}

CUniStr::CUniStr(const char16_t* text, int32_t count, bool exact) {
    // For the units 'a', 0, 'b' and a count of 3, `exact` stores all three; without it WideLength
    // stops at 1 and only 'a' is stored.
    if (text != nullptr && count > 0) Assign(text, exact ? count : WideLength(text, count));
}

CUniStr::CUniStr(const char* text)
    : CUniStr(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0) {}

CUniStr::CUniStr(const char* bytes, int32_t count) {
    if (bytes == nullptr || count <= 0) return;
    const auto length = static_cast<int32_t>(strnlen(bytes, static_cast<size_t>(count)));
    if (length == 0 || !MakeWritable(int64_t{length} + 1)) return;
    char16_t* units = m_body->Chars();
    for (int32_t i = 0; i < length; ++i) units[i] = MTAnsiToUnicode(static_cast<uint8_t>(bytes[i]));
    m_body->SetLength(length);
}

CUniStr::CUniStr(const CStr& text) : CUniStr(text.GetText(), text.GetLength()) {}

CUniStr::CUniStr(char16_t unit, int32_t count) {
    if (count <= 0 || !MakeWritable(int64_t{count} + 1)) return;
    std::fill_n(m_body->Chars(), count, unit);
    m_body->SetLength(count);
}

const char16_t* CUniStr::GetText() const {
    return m_body != nullptr ? m_body->Chars() : u"";
}

int32_t CUniStr::GetLength() const {
    return m_body != nullptr ? m_body->length : 0;
}

int32_t CUniStr::GetCapacity() const {
    return m_body != nullptr ? m_body->capacity : 0;
}

char16_t CUniStr::GetAt(int32_t index) const {
    return index >= 0 && index < GetLength() ? m_body->Chars()[index] : 0;
}

char16_t CUniStr::UnitAt(uint32_t index) const {
    return index < static_cast<uint32_t>(GetLength()) ? m_body->Chars()[index] : 0;
}

char16_t CUniStr::GetAtFromEnd(int32_t index) const {
    // The sign check keeps the subtraction from overflowing for a very negative index. An index
    // equal to the length becomes GetAt(-1), which answers 0.
    return index >= 0 ? GetAt(GetLength() - 1 - index) : 0;
}

char16_t CUniStr::SetAt(int32_t index, char16_t unit) {
    if (index >= 0 && index < GetLength() && MakeWritable(GetLength() + 1)) {
        m_body->Chars()[index] = unit;
    }
    return unit;
}

CUniStr CUniStr::ConcatStrStr(const CUniStr& a, const CUniStr& b) {
    CUniStr result(a);
    result.Append(b);
    return result;
}

CUniStr CUniStr::ConcatStrWide(const CUniStr& a, const char16_t* b) {
    return ConcatStrStr(a, CUniStr(b));
}

CUniStr CUniStr::ConcatWideStr(const char16_t* a, const CUniStr& b) {
    return ConcatStrStr(CUniStr(a), b);
}

void CUniStr::Append(const CUniStr& other) {
    const CUniStr source(other);  // keeps the text alive if `other` is this string
    // When `other` is this string, `source` raises the reference count above 1, so MakeWritable
    // copies into a new body and the units read here stay valid in the old one.
    Splice(GetLength(), 0, source.GetText(), source.GetLength());
}

void CUniStr::AppendChar(char16_t unit) {
    const int32_t length = GetLength();
    // Asks for room well beyond the one new unit so that a run of appends seldom reallocates: at
    // length 10 it requests max(22, 18) = 22 units. The length test bounds the doubling; a string
    // that has reached it is left unchanged.
    if (length + 1 >= Body::kMaxUnits / 2 ||
        !MakeWritable(std::max(2 * (length + 1), length + 8))) {
        return;
    }
    m_body->Chars()[length] = unit;
    m_body->SetLength(length + 1);
}

void CUniStr::TruncateRight(int32_t count) {
    const int32_t length = GetLength();
    if (count <= 0 || length == 0) return;
    if (count >= length) {
        ReleaseBody();
    } else if (MakeWritable(length + 1)) {
        m_body->SetLength(length - count);
    }
}

void CUniStr::Delete(int32_t index, int32_t count) {
    const int32_t length = GetLength();
    if (index < 0 || index >= length || count <= 0) return;
    Splice(index, std::min(count, length - index), nullptr, 0);
}

void CUniStr::InsertChar(int32_t index, char16_t unit) {
    if (index >= 0 && index <= GetLength()) Splice(index, 0, &unit, 1);
}

void CUniStr::Insert(int32_t index, const CUniStr& text) {
    const CUniStr source(text);
    if (index >= 0 && index <= GetLength()) {
        Splice(index, 0, source.GetText(), source.GetLength());
    }
}

CUniStr CUniStr::Mid(int32_t start, int32_t count) const {
    const int32_t length = GetLength();
    // A negative start moves to 0 without shortening the count, so Mid(-2, 3) of "abcdef" is
    // "abc". MidInPlace empties the string for the same arguments.
    if (start < 0) start = 0;
    if (start >= length || count <= 0) return CUniStr();
    CUniStr result;
    result.Assign(GetText() + start, std::min(count, length - start));
    return result;
}

void CUniStr::MidInPlace(int32_t start, int32_t count) {
    const int32_t length = GetLength();
    if (start < 0 || start >= length || count <= 0) {
        ReleaseBody();
        return;
    }
    count = std::min(count, length - start);
    // After clamping, count equals length only when start is 0; the text is then already right and
    // a shared body needs no copy.
    if (count == length || !MakeWritable(length + 1)) return;
    MoveUnits(m_body->Chars(), m_body->Chars() + start, count);
    m_body->SetLength(count);
}

void CUniStr::Pad(int32_t width, char16_t fill, int32_t mode) {
    const int32_t length = GetLength();
    if (width <= length || mode < 0 || mode > 2) return;
    const int32_t missing = width - length;
    // Padding "ab" to 5 leaves 3 missing: mode 0 puts all 3 before, mode 1 none, and mode 2 puts 3
    // / 2 = 1 before, leaving 2 after.
    const int32_t before = mode == 1 ? 0 : mode == 0 ? missing : missing / 2;
    // Fills the whole width, then lays the old text over it. If no body could be made the length
    // is not `width`, and this string is kept.
    CUniStr padded(fill, width);
    if (padded.GetLength() != width) return;
    MoveUnits(padded.m_body->Chars() + before, GetText(), length);
    *this = std::move(padded);
}

void CUniStr::TrimLeftChar(char16_t unit) {
    int32_t run = 0;
    while (run < GetLength() && m_body->Chars()[run] == unit) ++run;
    if (run == GetLength()) {
        ReleaseBody();
    } else {
        Delete(0, run);
    }
}

void CUniStr::TrimRightChar(char16_t unit) {
    const int32_t length = GetLength();
    int32_t keep = length;
    while (keep > 0 && m_body->Chars()[keep - 1] == unit) --keep;
    TruncateRight(length - keep);
}

void CUniStr::TrimChar(char16_t unit) {
    TrimLeftChar(unit);
    TrimRightChar(unit);
}

void CUniStr::FoldInPlace(int32_t mode) {
    if (GetLength() == 0 || !MakeWritable(GetLength() + 1)) return;
    char16_t* units = m_body->Chars();
    for (int32_t i = 0; i < m_body->length; ++i) units[i] = MTFoldUnit(units[i], mode);
}

void CUniStr::ToUpperInPlace() {
    FoldInPlace(kMTMatchNoCase);
}
void CUniStr::RemoveAccentsInPlace() {
    FoldInPlace(kMTMatchNoAccent);
}
void CUniStr::ToUpperNoAccentsInPlace() {
    FoldInPlace(kMTMatchNoCaseNoAccent);
}

CUniStr CUniStr::ToUpper() const {
    CUniStr copy(*this);
    copy.ToUpperInPlace();
    return copy;
}

int32_t CUniStr::Compare(const CUniStr& other) const {
    const char16_t* a = GetText();
    const char16_t* b = other.GetText();
    const int32_t common = std::min(GetLength(), other.GetLength());
    for (int32_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return a[i] > b[i] ? kMTCompareGreater : kMTCompareLess;
    }
    if (GetLength() == other.GetLength()) return kMTCompareEqual;
    return GetLength() > other.GetLength() ? kMTCompareGreater : kMTCompareLess;
}

bool CUniStr::Equals(const CUniStr& other) const {
    return m_body == other.m_body || Compare(other) == kMTCompareEqual;
}

bool CUniStr::EqualsText(const char16_t* text) const {
    if (text == nullptr) return GetLength() == 0;
    const char16_t* units = GetText();
    const int32_t length = GetLength();
    for (int32_t i = 0; i < length; ++i) {
        // The zero test stops at the end of `text`, so nothing past it is read. It also means that
        // a string holding a zero unit equals no text.
        if (units[i] != text[i] || text[i] == 0) return false;
    }
    return text[length] == 0;
}

bool CUniStr::DiffersFromText(const char16_t* text) const {
    return !EqualsText(text);
}

bool CUniStr::Find(const CUniStr& pattern, int32_t* position, int32_t mode, int32_t start,
                   int32_t end, bool forward) const {
    return MTFindText(GetText(), GetLength(), pattern.GetText(), pattern.GetLength(), mode, start,
                      end, forward, position);
}

bool CUniStr::FindChar(char16_t unit, int32_t* position, int32_t mode, int32_t start) const {
    const int32_t length = GetLength();
    if (length == 0 || start < 0 || start > length || mode < 0 || mode > 3) return false;
    const char16_t wanted = MTFoldUnit(unit, mode);
    for (int32_t at = start; at < length; ++at) {
        if (MTFoldUnit(m_body->Chars()[at], mode) == wanted) {
            *position = at - start;
            return true;
        }
    }
    return false;
}

bool CUniStr::Replace(const CUniStr& from, const CUniStr& to, int32_t mode, int32_t start) {
    // Either argument may be this string, whose text changes in the loop, so both are held through
    // separate handles.
    const CUniStr pattern(from);
    const CUniStr replacement(to);
    bool replaced = false;
    int32_t found = 0;
    while (Find(pattern, &found, mode, start, -1, true)) {
        const int32_t length = GetLength();
        Splice(start + found, pattern.GetLength(), replacement.GetText(), replacement.GetLength());
        // An unchanged length although the two texts differ in length means that Splice gave up,
        // so this step must not count as a replacement.
        if (GetLength() == length && replacement.GetLength() != pattern.GetLength()) break;
        replaced = true;
        // `found` counts from `start`. Replacing "-" by "--" in "a-b-c", the first match at 1
        // moves start to 0 + 1 + 2 = 3, past the inserted text, so the new dashes are not matched
        // again.
        start += found + replacement.GetLength();
    }
    return replaced;
}

bool CUniStr::EndsWith(const CUniStr& pattern, int32_t mode) const {
    int32_t position = 0;
    // Starting at length minus pattern length leaves a single position to test. A longer pattern
    // makes the start negative and an empty one makes it equal the length; MTFindText refuses
    // both.
    return Find(pattern, &position, mode, GetLength() - pattern.GetLength(), -1, true);
}

bool CUniStr::StartsWith(const CUniStr& pattern, int32_t mode) const {
    if (pattern.GetLength() == 0) return true;
    // MTMatchAt checks neither the text length nor the mode, so both are checked here before the
    // call.
    if (pattern.GetLength() > GetLength() || mode < 0 || mode > 3) return false;
    return MTMatchAt(GetText(), pattern.GetText(), pattern.GetLength(), mode);
}

CUniStr CUniStr::IndentLines(const CUniStr& prefix) const {
    const int32_t length = GetLength();
    CUniStr result;
    if (length == 0) return result;
    result.Append(prefix);
    int32_t lineStart = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (m_body->Chars()[i] == u'\n' && i + 1 < length) {
            // Splice may read straight from this string because `result` writes to a body of its
            // own.
            result.Splice(result.GetLength(), 0, GetText() + lineStart, i + 1 - lineStart);
            result.Append(prefix);
            lineStart = i + 1;
        }
    }
    result.Splice(result.GetLength(), 0, GetText() + lineStart, length - lineStart);
    return result;
}

bool CUniStr::Narrow(CStr* out, char replacement) const {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(GetLength()));
    bool complete = true;
    for (int32_t i = 0; i < GetLength(); ++i) {
        const char16_t unit = m_body->Chars()[i];
        uint8_t byte = 0;
        if (unit == 0) continue;
        if (MTUnicodeToAnsi(unit, &byte)) {
            bytes.push_back(static_cast<char>(byte));
        } else {
            bytes.push_back(replacement);
            complete = false;
        }
    }
    *out = CStr(bytes.data(), static_cast<int32_t>(bytes.size()));
    return complete;
}

CStr CUniStr::ToCStr() const {
    CStr result;
    if (!Narrow(&result, '.')) {
        throw CMTSimpleException(kMTErrorUnicodeConversion,
                                 u"Invalid conversion from Unicode to 8-bit", "mtstr", __LINE__);
    }
    return result;
}

CStr CUniStr::ToCStrLossy() const {
    CStr result;
    Narrow(&result, '.');
    return result;
}

bool CUniStr::TryToCStr(CStr* out) const {
    return Narrow(out, '.');
}

CUniStr CUniStr::FromInt(int32_t value, uint8_t width, int32_t baseFlag, char16_t fill) {
    char digits[kMTNumberTextSize];
    if (MTNumberToText(value, baseFlag, digits) < 0) return CUniStr();
    CUniStr result(digits);
    // The fill goes before a minus sign too: -12 at width 5 with '0' becomes "00-12".
    result.Pad(width, fill, 0);
    return result;
}

bool CUniStr::MakeWritable(int64_t units) {
    if (m_body == nullptr) {
        m_body = Body::New(units);
        return m_body != nullptr;
    }
    const bool tooSmall = m_body->capacity < units;
    if (m_body->refCount > 1 || tooSmall) {
        // A body that is merely shared is copied at the requested size. One that is too small gets
        // slack for later growth, so a request for 10 units allocates for 25.
        Body* copy = Body::Copy(m_body, tooSmall ? 2 * units + 5 : units);
        // The old reference is dropped only once the copy exists, so a failure here leaves the
        // text as it was.
        if (copy == nullptr) return false;
        ReleaseBody();
        m_body = copy;
    }
    return true;
}

void CUniStr::Assign(const char16_t* units, int32_t count) {
    ReleaseBody();
    if (count > 0) Splice(0, 0, units, count);
}

void CUniStr::Splice(int32_t index, int32_t removed, const char16_t* units, int32_t count) {
    const int32_t length = GetLength();
    const int64_t newLength = int64_t{length} - removed + count;
    // The room covers the longer of the old and new text, because the old text must still fit when
    // the body is copied, before anything is removed. Deleting 2 of 6 units asks for 7, not 5.
    if ((removed == 0 && count == 0) || newLength >= Body::kMaxUnits ||
        !MakeWritable(std::max<int64_t>(length, newLength) + 1)) {
        return;
    }
    char16_t* chars = m_body->Chars();
    // The tail moves before the new units are written, or they would overwrite it whenever count
    // exceeds removed. Inserting one unit at 0 into "abcd" first shifts four units to index 1.
    MoveUnits(chars + index + count, chars + index + removed, length - index - removed);
    if (count > 0) MoveUnits(chars + index, units, count);
    m_body->SetLength(static_cast<int32_t>(newLength));
}

void CUniStr::ReleaseBody() {
    Body::Release(m_body);
    m_body = nullptr;
}

}  // namespace MTBase

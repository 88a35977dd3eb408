// Inflected-form record: a NUL-terminated byte text, a sequence of groups
// separated by "," (none after the last), then the NUL; a record without
// forms is the NUL alone. Let K be the key the record is stored under. A
// group holds consecutive forms with the same text F and number N:
//
//   1 byte   j + 1, where j is the number of leading bytes F shares with K
//            (at most the length of F); bit 7 set when F ends after them
//   m bytes  the bytes of F after the first j (none when bit 7 is set
//            above); the last one has bit 7 set
//   1 byte   low byte L of N, 255 when L is 0
//   1 byte   high byte H of N; when L is 0, H + 128; 255 when the byte
//            would be 0
//   1 byte   count c of forms (1-255)
//   c bytes  per form, a * 8 + b (a below 32, b below 8)
//
// Reading the number: high byte 255 gives H = 0 and L = the low byte; high
// byte 128-254 gives H = byte - 128 and L = 0; otherwise both as stored.
// No stored byte is 0, so the NUL ends the record.
#include "mt/engine/dictionary/table_dict/struct_inflections.h"

#include <cstring>
#include <string>
#include <utility>

namespace MTBase {

namespace {

constexpr uint8_t kLastByte = 0x80;
constexpr uint32_t kMaxGroup = 255;

uint32_t SharedPrefix(const CStrDyn& form, const CStrDyn& key) {
    const uint32_t n = std::min(form.GetLength(), key.GetLength());
    const char* a = form.GetText();
    const char* b = key.GetText();
    uint32_t j = 0;
    while (j < n && a[j] == b[j]) ++j;
    return j;
}

uint8_t LowByte(uint32_t number) {
    uint8_t low = static_cast<uint8_t>(number);
    return low == 0 ? 255 : low;
}

uint8_t HighByte(uint32_t number) {
    uint8_t high = static_cast<uint8_t>(number >> 8);
    if (static_cast<uint8_t>(number) == 0) high = static_cast<uint8_t>(high + 128);
    return high == 0 ? 255 : high;
}

uint8_t FormByte(const CInflForm& form) {
    return static_cast<uint8_t>(form.code1 * 8 + form.code2);
}

}  // namespace

CStructInflections::~CStructInflections() = default;

uint8_t* CStructInflections::GetBuffer() {
    return buffer_;
}

int32_t CStructInflections::GetLength() {
    if (buffer_ == nullptr) return 0;
    return static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(buffer_), capacity_) + 1);
}

void CStructInflections::Clear() {
    key_ = CStrDyn();
    forms_.RemoveAll();
}

CStrDyn CStructInflections::GetKeyText() {
    return key_;
}

void CStructInflections::SetKey(CStrDyn key) {
    key_ = std::move(key);
}

bool CStructInflections::IsStorable(const CInflForm& form, const CStrDyn& key) {
    if (form.number < 0 || form.number > 0xFFFF) return false;
    const uint32_t low = static_cast<uint32_t>(form.number) & 0xFF;
    const uint32_t high = static_cast<uint32_t>(form.number) >> 8;
    if (high >= 128 || (low == 0 && high == 127)) return false;
    if (form.code1 >= 32 || form.code2 >= 8 || FormByte(form) == 0) return false;
    const uint32_t j = SharedPrefix(form.form, key);
    if (j + 1 >= 128) return false;
    const char* text = form.form.GetText();
    for (uint32_t i = j; i < form.form.GetLength(); ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == 0 || c >= 0x80) return false;
    }
    return true;
}

void CStructInflections::Encode() {
    std::string out;
    const uint32_t count = forms_.GetSize();
    for (uint32_t i = 0; i < count; ++i) {
        const CInflForm& form = forms_.GetAt(i);
        if (form.form.GetLength() != 0 && !IsStorable(form, key_)) {
            state = kStatusFormNotStorable;
            return;
        }
    }
    for (uint32_t i = 0; i < count;) {
        const CInflForm& form = forms_.GetAt(i);
        if (form.form.GetLength() == 0) {
            ++i;
            continue;
        }
        const uint32_t length = form.form.GetLength();
        const uint32_t j = SharedPrefix(form.form, key_);
        if (!out.empty()) out.push_back(',');
        out.push_back(static_cast<char>(j + 1));
        out.append(form.form.GetText() + j, length - j);
        out.back() = static_cast<char>(static_cast<uint8_t>(out.back()) | kLastByte);
        out.push_back(static_cast<char>(LowByte(static_cast<uint32_t>(form.number))));
        out.push_back(static_cast<char>(HighByte(static_cast<uint32_t>(form.number))));
        const size_t countAt = out.size();
        out.push_back(1);
        out.push_back(static_cast<char>(FormByte(form)));
        uint32_t inGroup = 1;
        for (++i; i < count && inGroup < kMaxGroup; ++i, ++inGroup) {
            const CInflForm& next = forms_.GetAt(i);
            if (next.number != form.number || !next.form.Equals(form.form)) break;
            out.push_back(static_cast<char>(FormByte(next)));
        }
        out[countAt] = static_cast<char>(inGroup);
    }
    ReserveBuffer(static_cast<uint32_t>(out.size() + 2));
    if (state != 0 || buffer_ == nullptr) return;
    std::memcpy(buffer_, out.data(), out.size());
    buffer_[out.size()] = 0;
    buffer_[out.size() + 1] = 0;
}

bool CStructInflections::Decode() {
    forms_.RemoveAll();
    const uint8_t* p = buffer_;
    const uint32_t end = GetRecordBytes();
    uint32_t pos = 0;
    // The next byte, or 0 at the record's end.
    auto next = [&]() -> uint8_t { return pos < end ? p[pos++] : 0; };
    while (pos < end && p[pos] != 0) {
        uint32_t n = static_cast<uint8_t>(next() - 1);
        const bool suffix = (n & 0x80) == 0;
        n &= 0x7F;
        n = std::min(n, key_.GetLength());
        CStrDyn text(key_.GetText(), n);
        if (suffix) {
            std::string tail;
            for (;;) {
                const uint8_t c = next();
                if (c == 0) return true;
                tail.push_back(static_cast<char>(c & 0x7F));
                if ((c & kLastByte) != 0) break;
            }
            text.Append(CStrDyn(tail.data(), static_cast<uint32_t>(tail.size())));
        }
        const uint8_t low = next();
        const uint8_t high = next();
        const uint8_t groupSize = next();
        if (low == 0 || high == 0 || groupSize == 0) return true;
        int32_t number;
        if (high == 255) {
            number = low;
        } else if (high >= 128) {
            number = (high - 128) << 8;
        } else {
            number = (high << 8) | low;
        }
        if (groupSize > end - pos || std::memchr(p + pos, 0, groupSize) != nullptr) return true;
        for (uint32_t k = 0; k < groupSize; ++k) {
            const uint8_t b = next();
            CInflForm form;
            form.number = number;
            form.code1 = static_cast<uint8_t>(b >> 3);
            form.code2 = static_cast<uint8_t>(b & 7);
            form.form = text;
            forms_.Add(form);
        }
        if (pos < end && p[pos] == ',') ++pos;
    }
    return true;
}

bool CStructInflections::SetKeyAndForms(const CStrDyn& key, const CInflFormList& forms) {
    key_ = key;
    forms_.Assign(forms);
    return true;
}

bool CStructInflections::GetKeyAndForms(CStrDyn& key, CInflFormList& forms) {
    key_.TrimChar(' ');
    key = key_;
    forms.Assign(forms_);
    return true;
}

}  // namespace MTBase

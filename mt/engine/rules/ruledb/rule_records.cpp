// Layouts in rule_records.h.
#include "mt/engine/rules/ruledb/rule_records.h"

#include <cstring>

#include "mt/engine/dictionary/table/record_bytes.h"

namespace MTBase {

namespace {

// Low byte first: 0x0165 goes out as 65 01. Bits above the sixteenth are dropped, which is why the
// Encode methods test an image length or item count against 0xFFFF before passing it here.
void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutText(std::string& out, const CStrDyn& text) {
    out.append(text.GetText(), text.GetLength());
    out.push_back('\0');
}

// A zero-terminated text at the reader's position; false when the record
// ends before the terminator.
bool TakeText(RecordReader& in, const uint8_t* record, CStrDyn& out) {
    // The search covers just the bytes left in the record, so a missing terminator cannot lead it
    // into older buffer contents. With 47 00 at position 4, n is 1 and the skip of 2 leaves the
    // reader at position 6, on the next field.
    const size_t at = in.position();
    const void* end = std::memchr(record + at, 0, in.remaining());
    if (end == nullptr) return false;
    const size_t n = static_cast<const uint8_t*>(end) - (record + at);
    out = CStrDyn(reinterpret_cast<const char*>(record + at), static_cast<uint32_t>(n));
    return in.Skip(n + 1);
}

}  // namespace

void CStructRuleRecord::Store(const std::string& record) {
    ReserveBuffer(static_cast<uint32_t>(record.size()));
    // Without room for the whole record nothing is copied, and length_, set last, keeps its
    // earlier value.
    if (buffer_ == nullptr || capacity_ < record.size()) return;
    if (!record.empty()) std::memcpy(buffer_, record.data(), record.size());
    length_ = static_cast<int32_t>(record.size());
}

bool CStructRuleGroup::Decode() {
    RecordReader in(buffer_, GetRecordBytes());
    CStrDyn text;
    if (!TakeText(in, buffer_, text) || in.remaining() != 0) return Damaged();
    description.Append(text);
    return true;
}

void CStructRuleGroup::Encode() {
    std::string out;
    PutText(out, description);
    Store(out);
}

void CStructRuleSetSource::Clear() {
    kind = 0;
    group.Release();
    text.Release();
}

bool CStructRuleSetSource::Decode() {
    RecordReader in(buffer_, GetRecordBytes());
    // Whether the number was there is told by ok(), so k stays a local until both texts are read
    // and no byte is left. The three fields then change together or not at all.
    const uint16_t k = in.U16();
    CStrDyn g;
    CStrDyn t;
    if (!in.ok() || !TakeText(in, buffer_, g) || !TakeText(in, buffer_, t) || in.remaining() != 0)
        return Damaged();
    kind = k;
    group.Append(g);
    text.Append(t);
    return true;
}

void CStructRuleSetSource::Encode() {
    std::string out;
    PutU16(out, static_cast<uint32_t>(kind));
    PutText(out, group);
    PutText(out, text);
    Store(out);
}

void CStructRuleSetBinary::Clear() {
    kind = 0;
    mode = 0;
    group.Release();
    image.Clear();
}

bool CStructRuleSetBinary::Decode() {
    RecordReader in(buffer_, GetRecordBytes());
    const uint16_t k = in.U16();
    const uint16_t m = in.U16();
    CStrDyn g;
    if (!in.ok() || !TakeText(in, buffer_, g)) return Damaged();
    const uint16_t n = in.U16();
    // Equality catches a cut image and trailing bytes in one test. In an 11-byte record with group
    // G the length field ends at position 8, leaving 3 bytes, so n must be 3.
    if (!in.ok() || in.remaining() != n) return Damaged();
    kind = k;
    mode = m;
    group.Append(g);
    image.Append(CBlockDyn(buffer_ + in.position(), n));
    return true;
}

void CStructRuleSetBinary::Encode() {
    // Tested before anything is built, so the buffer and length_ still hold the previous record
    // after a refusal.
    if (image.GetLength() > kMaxImageBytes) {
        state = kStatusTooLarge;
        return;
    }
    std::string out;
    PutU16(out, static_cast<uint32_t>(kind));
    PutU16(out, static_cast<uint32_t>(mode));
    PutText(out, group);
    PutU16(out, image.GetLength());
    out.append(reinterpret_cast<const char*>(image.GetBytes()), image.GetLength());
    Store(out);
}

bool CStructKeyedRules::Decode() {
    RecordReader in(buffer_, GetRecordBytes());
    const uint16_t count = in.U16();
    if (!in.ok()) return Damaged();
    // Items gather here first: if the second of two is cut, the first must not reach the field. A
    // count too high ends the loop at the first item that is not there.
    CArrayDyn<CKeyedRuleItem> read;
    for (uint32_t i = 0; i < count; ++i) {
        CKeyedRuleItem item;
        item.stage = in.U16();
        if (!in.ok() || !TakeText(in, buffer_, item.ruleSet)) return Damaged();
        read.Add(item);
    }
    if (in.remaining() != 0) return Damaged();
    for (uint32_t i = 0; i < read.GetSize(); ++i) items.Add(read.GetAt(i));
    return true;
}

void CStructKeyedRules::Encode() {
    if (items.GetSize() > 0xFFFF) {
        state = kStatusTooLarge;
        return;
    }
    std::string out;
    PutU16(out, items.GetSize());
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        const CKeyedRuleItem& item = items.GetAt(i);
        PutU16(out, static_cast<uint32_t>(item.stage));
        PutText(out, item.ruleSet);
    }
    Store(out);
}

}  // namespace MTBase

// Entry record of a table dictionary (one headword key and its lines).
//
// A short text is a length byte n (0-255) and n bytes, no terminator; every
// integer is little-endian.
//
//   offset 0   41 bytes  key field: a short text of at most 40 bytes; the
//                        rest of the field is written as zeros
//   offset 41  4 bytes   line count L (new and unnamed layouts)
//              1 byte    line count L (old layout, at most 255 lines)
//   then       L line records
//   then       2 bytes   0 (end mark)
//
// Line record:
//   short text  headword
//   1           part of speech (1-21)
//   1           morphology code
//   short text  translation
//   1           line code byte
//   2           length m of the attribute text
//   m           attribute text (names joined by "+")
//   2           0 (a terminator for readers that take the text as C text)
//   short text  comment
//   short text  phrase
//   1           0
//   1 + 1       1, inclusion character (a one-character short text)
//   1 + 1       1, second flag character (a one-character short text)
//   short text  user
//   4           date
//   11 (new) or 7 (old, unnamed) reserved bytes, written as zeros, skipped
//
// So a line holds 28 bytes besides its texts in the old and unnamed layouts
// and 32 in the new one. Short texts are cut at 255 bytes; an entry with an
// attribute text over 65535 bytes is not encoded at all.
#include "mt/engine/dictionary/entries/entry_record.h"

#include <algorithm>
#include <cstring>

#include "mt/engine/dictionary/table/record_bytes.h"

namespace MTBase {

namespace {

constexpr size_t kKeyField = 41;
constexpr size_t kMaxShortText = 255;
constexpr size_t kLineFixedBytes = 28;

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

size_t CountBytes(EntryLayout layout) {
    return layout == EntryLayout::kOld ? 1 : 4;
}
size_t ReservedBytes(EntryLayout layout) {
    return layout == EntryLayout::kNew ? 11 : 7;
}

size_t Capped(const std::string& s, size_t max = kMaxShortText) {
    return std::min(s.size(), max);
}

}  // namespace

EntryLayout EntryLayoutForVersion(std::string_view version) {
    if (EndsWith(version, "CT1.02") || version.find("7.01") != std::string_view::npos) {
        return EntryLayout::kNew;
    }
    if (EndsWith(version, "CT1.01") || version.find("7.00") != std::string_view::npos) {
        return EntryLayout::kOld;
    }
    return EntryLayout::kUnnamed;
}

size_t EntryRecordLength(EntryLayout layout, const std::vector<EntryRecordLine>& lines) {
    if (layout == EntryLayout::kOld && lines.size() > 255) return 0;
    size_t size = kKeyField + CountBytes(layout);
    for (const auto& line : lines) {
        if (line.attrText.size() > kEntryMaxAttrText) return 0;
        size += Capped(line.headword) + Capped(line.translation) + Capped(line.comment) +
                Capped(line.phrase) + Capped(line.user) + line.attrText.size() + kLineFixedBytes +
                (ReservedBytes(layout) - 7);
    }
    return size + 2;
}

void WriteLineFields(RecordWriter& w, const EntryRecordLine& line) {
    w.ShortText(line.headword);
    w.Byte(line.partOfSpeech);
    w.Byte(line.morphCode);
    w.ShortText(line.translation);
    w.Byte(line.lineByte);
    std::string_view attr = std::string_view(line.attrText).substr(0, kEntryMaxAttrText);
    w.U16(static_cast<uint16_t>(attr.size()));
    w.Bytes(attr);
    w.U16(0);
    w.ShortText(line.comment);
    w.ShortText(line.phrase);
}

void ReadLineFields(RecordReader& r, EntryRecordLine* line) {
    line->headword = r.ShortText();
    line->partOfSpeech = r.Byte();
    line->morphCode = r.Byte();
    line->translation = r.ShortText();
    line->lineByte = r.Byte();
    line->attrText = r.Bytes(r.U16());
    r.Skip(2);
    line->comment = r.ShortText();
    line->phrase = r.ShortText();
}

size_t EncodeEntryRecord(EntryLayout layout, std::string_view key,
                         const std::vector<EntryRecordLine>& lines, uint8_t* out) {
    RecordWriter w(out);
    w.ShortText(key, kKeyField - 1);
    w.Zeros(kKeyField - w.size());
    if (layout == EntryLayout::kOld) {
        w.Byte(static_cast<uint8_t>(lines.size()));
    } else {
        w.U32(static_cast<uint32_t>(lines.size()));
    }
    for (const auto& line : lines) {
        WriteLineFields(w, line);
        w.Byte(0);
        w.Byte(1);
        w.Byte(static_cast<uint8_t>(line.inclusion));
        w.Byte(1);
        w.Byte(static_cast<uint8_t>(line.char2));
        w.ShortText(line.user);
        w.U32(line.date);
        w.Zeros(ReservedBytes(layout));
    }
    w.U16(0);
    return w.size();
}

bool DecodeEntryRecord(EntryLayout layout, const uint8_t* data, size_t length, std::string* key,
                       std::vector<EntryRecordLine>* lines) {
    lines->clear();
    RecordReader r(data, length);
    uint8_t key_length = r.Byte();
    if (key_length > kKeyField - 1) return false;
    *key = r.Bytes(key_length);
    r.Seek(kKeyField);
    uint32_t count = layout == EntryLayout::kOld ? r.Byte() : r.U32();
    // Every line takes at least its fixed bytes: a count beyond what the
    // record can hold is damage, found before anything is allocated.
    if (!r.ok() || count > r.remaining() / kLineFixedBytes) return false;
    lines->reserve(count);
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        EntryRecordLine line;
        ReadLineFields(r, &line);
        // 0, then the two characters, each after its length byte 1.
        r.Skip(2);
        line.inclusion = static_cast<char>(r.Byte());
        r.Skip(1);
        line.char2 = static_cast<char>(r.Byte());
        line.user = r.ShortText();
        line.date = r.U32();
        r.Skip(ReservedBytes(layout));
        lines->push_back(std::move(line));
    }
    if (r.U16() != 0 || !r.ok()) {
        lines->clear();
        return false;
    }
    return true;
}

}  // namespace MTBase

// ISAM entry record. A short text is a length byte n and n bytes; integers
// are little-endian.
//
//   offset 0   4 (new, unnamed) or 2 (old)  record length in bytes, this
//                                           field and the end byte included
//   then       4 or 1                       number of lines L
//   then       L line records
//   then       1                            0 (end byte)
//
// Line record:
//   short text  headword
//   1           part of speech
//   1           morphology code
//   short text  translation
//   1           line code byte (not read back)
//   2           length m of the attribute text
//   m           attribute text (names joined by "+")
//   2           0
//   short text  comment
//   short text  phrase
//
// Short texts are cut at 255 bytes, the attribute text at 65535.
#include "mt/engine/dictionary/isam/struct_sanitized_vantrel.h"

#include <string>
#include <vector>

#include "mt/engine/dictionary/table/record_bytes.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {

namespace {

constexpr size_t kLineFixedBytes = 11;
constexpr size_t kMaxShortText = 255;

size_t Capped(const std::string& s, size_t max = kMaxShortText) {
    return std::min(s.size(), max);
}

size_t HeaderBytes(EntryLayout layout) {
    return layout == EntryLayout::kOld ? 3 : 8;
}

}  // namespace

CStructSanitizedVantrel::CStructSanitizedVantrel(int32_t sourceLanguage, int32_t targetLanguage)
    : CStructBigSyntVantrel(sourceLanguage, targetLanguage) {}

void CStructSanitizedVantrel::Encode() {
    const MTBase::CDictionaryDataFull& entry = GetEntry();
    std::vector<EntryRecordLine> lines;
    for (uint32_t i = 0; i < entry.GetLineCount(); ++i) {
        lines.push_back(ToRecordLine(entry.GetLineRef(i)));
    }
    const EntryLayout layout =
        EntryLayoutForVersion(std::string_view(GetVersion().GetText(), GetVersion().GetLength()));
    size_t size = HeaderBytes(layout) + 1;
    for (const auto& line : lines) {
        size += Capped(line.headword) + Capped(line.translation) +
                Capped(line.attrText, kEntryMaxAttrText) + Capped(line.comment) +
                Capped(line.phrase) + kLineFixedBytes;
    }
    const bool old = layout == EntryLayout::kOld;
    if ((old && (lines.size() > 255 || size > 65535)) || size > UINT32_MAX - 2) {
        state = kStatusTooManyLines;
        return;
    }
    ReserveBuffer(static_cast<uint32_t>(size + 2));
    if (state == kStatusNoBuffer) return;
    RecordWriter w(buffer_);
    if (old) {
        w.U16(static_cast<uint16_t>(size));
        w.Byte(static_cast<uint8_t>(lines.size()));
    } else {
        w.U32(static_cast<uint32_t>(size));
        w.U32(static_cast<uint32_t>(lines.size()));
    }
    for (const auto& line : lines) WriteLineFields(w, line);
    w.Byte(0);
    w.Zeros(2);
    SetRecordLength(static_cast<int32_t>(size));
}

bool CStructSanitizedVantrel::Decode() {
    Clear();
    const EntryLayout layout =
        EntryLayoutForVersion(std::string_view(GetVersion().GetText(), GetVersion().GetLength()));
    const bool old = layout == EntryLayout::kOld;
    RecordReader header(buffer_, GetRecordBytes());
    const size_t length = old ? header.U16() : header.U32();
    const uint32_t count = old ? header.Byte() : header.U32();
    // Every line takes at least its fixed bytes; the end byte follows.
    if (!header.ok() || length < HeaderBytes(layout) + 1 || length > GetRecordBytes() ||
        count > (length - HeaderBytes(layout) - 1) / kLineFixedBytes) {
        state = kStatusDamaged;
        return false;
    }
    RecordReader r(buffer_, length);
    r.Skip(HeaderBytes(layout));
    std::vector<EntryRecordLine> stored(count);
    for (auto& line : stored) {
        ReadLineFields(r, &line);
        line.lineByte = 0;
        ReadStoredTranslation(&line.translation);
    }
    if (r.Byte() != 0 || !r.ok() || r.remaining() != 0) {
        state = kStatusDamaged;
        return false;
    }
    MTBase::CDictionaryDataFull entry(1, GetSourceLanguage(), GetTargetLanguage());
    if (stored.empty()) {
        EntryRecordLine placeholder;
        placeholder.headword = "???";
        placeholder.partOfSpeech = 17;
        placeholder.translation = " ";
        entry.AddLine(FromRecordLine(placeholder));
    } else {
        // Lines without lower case first, each group in stored order.
        const bool german = GetSourceLanguage() == kGerman;
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& line : stored) {
                if (HasLowerCaseInitial(line.headword, german) == (pass == 1)) {
                    entry.AddLine(FromRecordLine(line));
                }
            }
        }
    }
    SetData(&entry);
    return true;
}

}  // namespace MTBase

// The entry record of table dictionaries, in each layout: the byte layer
// (DecodeEntryRecord, EncodeEntryRecord) and the codec that reads records
// into dictionary lines (CStructBigSyntVantrel).
//
// Input: one byte choosing the layout (by its version text) and the source
// language, then the record.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "mt/engine/dictionary/entries/entry_record.h"
#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"

using namespace MTBase;

namespace {

const char* const kVersions[] = {"Ver. CT1.02", "Ver. CT1.01", "Ver. CT1.00"};

bool SameLine(const EntryRecordLine& a, const EntryRecordLine& b) {
    return a.headword == b.headword && a.partOfSpeech == b.partOfSpeech &&
           a.morphCode == b.morphCode && a.translation == b.translation &&
           a.lineByte == b.lineByte && a.attrText == b.attrText && a.comment == b.comment &&
           a.phrase == b.phrase && a.inclusion == b.inclusion && a.char2 == b.char2 &&
           a.user == b.user && a.date == b.date;
}

// Decode, Encode of what was decoded, Decode again: the same key and lines.
void CheckByteLayer(EntryLayout layout, std::string_view record) {
    std::string key;
    std::vector<EntryRecordLine> lines;
    if (!DecodeEntryRecord(layout, reinterpret_cast<const uint8_t*>(record.data()), record.size(),
                           &key, &lines)) {
        fuzz::FuzzCheck(lines.empty(), "a refused record leaves lines");
        return;
    }
    const size_t length = EntryRecordLength(layout, lines);
    fuzz::FuzzCheck(length != 0, "a decoded entry does not fit its own layout");
    std::vector<uint8_t> encoded(length);
    fuzz::FuzzCheck(EncodeEntryRecord(layout, key, lines, encoded.data()) == length,
                    "encoded length differs from EntryRecordLength");

    std::string keyAgain;
    std::vector<EntryRecordLine> linesAgain;
    fuzz::FuzzCheck(
        DecodeEntryRecord(layout, encoded.data(), encoded.size(), &keyAgain, &linesAgain),
        "an encoded record does not decode");
    fuzz::FuzzCheck(keyAgain == key, "key round trip");
    fuzz::FuzzCheck(linesAgain.size() == lines.size(), "line count round trip");
    for (size_t i = 0; i < lines.size(); ++i) {
        fuzz::FuzzCheck(SameLine(lines[i], linesAgain[i]), "line round trip");
    }
}

// The record the codec writes for what it read from `record`; empty when it
// refused the record or read no lines.
std::string CodecRoundTrip(const char* version, int32_t language, std::string_view record) {
    CStructBigSyntVantrel reader(language, 1000);
    reader.SetVersion(version);
    reader.ReserveBuffer(static_cast<uint32_t>(record.size()));
    fuzz::FuzzCheck(reader.state == 0, "no record buffer");
    if (!record.empty()) std::memcpy(reader.GetBuffer(), record.data(), record.size());
    if (!reader.Decode()) return std::string();
    MTBase::CDictionaryDataFull entry;
    reader.GetData(&entry);
    // An entry whose every line is marked removed reads as no lines.
    if (entry.GetLineCount() == 0) return std::string();

    CStructBigSyntVantrel writer(language, 1000);
    writer.SetVersion(version);
    writer.SetData(&entry);
    writer.Encode();
    fuzz::FuzzCheck(writer.state == 0, "the codec cannot write what it read");
    return std::string(reinterpret_cast<const char*>(writer.GetBuffer()),
                       static_cast<size_t>(writer.GetLength()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzBytes input(data, size);
    const uint8_t choice = input.TakeByte();
    const char* version = kVersions[choice % 3];
    const int32_t language = 1000 + (choice / 3) % 6;
    const std::string_view record = input.Rest();

    CheckByteLayer(EntryLayoutForVersion(version), record);

    // What the codec writes, it reads back to the same entry. A translation
    // that is only a note reads as empty and an empty one reads as a blank,
    // so what the codec writes settles after a second pass.
    const std::string written = CodecRoundTrip(version, language, record);
    if (written.empty()) return 0;
    const std::string settled = CodecRoundTrip(version, language, written);
    fuzz::FuzzCheck(CodecRoundTrip(version, language, settled) == settled, "codec round trip");
    return 0;
}

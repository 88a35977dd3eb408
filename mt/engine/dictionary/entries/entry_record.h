// The byte layout of a table dictionary's entry record: all dictionary lines
// stored under one headword key. CStructBigSyntVantrel moves entries through
// these functions; the layout is described in entry_record.cpp.
//
// The layer is byte-level only: texts are taken and given as they are stored
// (8-bit, Windows-1252); the reading rules of a dictionary entry (blank
// translations, bracketed notes, dropped "*" lines, line order) belong to the
// codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/dictionary/table/record_bytes.h"

namespace MTBase {

// The record layout a dictionary's version text selects.
enum class EntryLayout {
    kNew,      // four-byte line count, 11 reserved bytes after each date
    kOld,      // one-byte line count, 7 reserved bytes
    kUnnamed,  // four-byte line count, 7 reserved bytes
};

// New when the text ends with "CT1.02" or contains "7.01"; else old when it
// ends with "CT1.01" or contains "7.00"; else unnamed. Exact (case-sensitive).
EntryLayout EntryLayoutForVersion(std::string_view version);

// One stored line.
struct EntryRecordLine {
    std::string headword;
    uint8_t partOfSpeech = 0;
    uint8_t morphCode = 0;
    std::string translation;
    uint8_t lineByte = 0;
    std::string attrText;  // the attribute names joined by "+"
    std::string comment;
    std::string phrase;
    char inclusion = ' ';
    char char2 = ' ';
    std::string user;
    uint32_t date = 0;
};

// The longest attribute text a line can hold.
inline constexpr size_t kEntryMaxAttrText = 65535;

// The encoded length of an entry; 0 when the layout cannot hold it (more
// than 255 lines in the old layout, or an attribute text longer than
// kEntryMaxAttrText in any layout).
size_t EntryRecordLength(EntryLayout layout, const std::vector<EntryRecordLine>& lines);

// Writes the entry into `out`, which holds at least EntryRecordLength bytes
// (the caller encodes only an entry whose length is not 0); returns the bytes
// written. Short texts longer than their field are cut (at 255 bytes, the
// key at 40).
size_t EncodeEntryRecord(EntryLayout layout, std::string_view key,
                         const std::vector<EntryRecordLine>& lines, uint8_t* out);

// Reads an entry of `length` bytes. False, with `lines` empty, when the
// record is damaged: a length or count that reaches past its end, or a
// missing end mark. Nothing is read outside [data, data + length).
bool DecodeEntryRecord(EntryLayout layout, const uint8_t* data, size_t length, std::string* key,
                       std::vector<EntryRecordLine>* lines);

// The fields every line layout begins with: headword, part of speech,
// morphology code, translation, line code byte, attribute text (16-bit
// length, the text, two zero bytes), comment and phrase.
void WriteLineFields(RecordWriter& w, const EntryRecordLine& line);
void ReadLineFields(RecordReader& r, EntryRecordLine* line);

}  // namespace MTBase

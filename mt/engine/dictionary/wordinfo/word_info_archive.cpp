/*
 * Writes words and their attribute tables as archive records and reads them back. Fields carry no
 * names, so writer and reader must handle them in the same order. Each record of a handle starts
 * with a presence byte and the handle's state, followed by the contents only when there are some.
 * The two handle readers reset their output first, build the value in a local object and assign it
 * at the end, so a failure never leaves a half-read result.
 */
#include "mt/engine/dictionary/wordinfo/word_info_archive.h"

#include "mt/engine/core/archive/archive_records.h"
#include "mt/engine/dictionary/wordinfo/word_info_access.h"

namespace MTBase {
namespace {

// The widths of the maps of a word body.
constexpr uint32_t kAttrSetBits = CDictAttrSet::kBits;
// 25 cells of 8 bits make the 200 bits a stored feature map must have.
constexpr uint32_t kFeatureMapBits = CInflectionMap::kCells * 8;

// The header word is the table's state; a table reached through a reference
// is always sound, so it is written as 0 and not kept when read.
CArchiveWriter& WriteTable(CArchiveWriter& writer, const CWordAttrValuesRef& values,
                           int32_t header) {
    writer.WriteInt32(header);
    // No count is written, so changing kWordAttrValueCount changes the record and makes existing
    // archives unreadable.
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) {
        ArchiveWriteValue(writer, values.GetValue(i));
    }
    return writer;
}

}  // namespace

CArchiveWriter& ArchiveWriteAttrValues(CArchiveWriter& writer, const CWordAttrValuesRef& values) {
    return WriteTable(writer, values, kObjectStateSound);
}

CArchiveWriter& ArchiveWriteAttrValuesRef(CArchiveWriter& writer,
                                          const CWordAttrValuesRef& values) {
    writer.WriteByte(values.HasTable() ? 1 : 0);
    writer.WriteInt32(values.state);
    // An attached table thus gives 1, the reference's state, the table's own header word 0 and
    // then the values; without a table the record ends after the state.
    if (values.HasTable()) ArchiveWriteAttrValues(writer, values);
    return writer;
}

bool ArchiveReadAttrValuesRef(CArchiveReader& reader, CWordAttrValuesRef& values) {
    values = CWordAttrValuesRef();
    uint8_t present = 0;
    int32_t state = 0;
    if (!reader.ReadByte(present) || !reader.ReadInt32(state)) return false;
    CWordAttrValuesRef read;
    if (present != 0) {
        // Read only to move past the header word; the value is not used.
        int32_t header = 0;
        if (!reader.ReadInt32(header)) return false;
        for (uint32_t i = 0; i < kWordAttrValueCount; ++i) {
            CVarDyn value;
            if (!ArchiveReadValue(reader, value)) return ArchiveReadFailed(reader, values);
            read.SetValue(i, value);
            if (read.state != kObjectStateSound) {  // the table could not take it
                reader.FailNoMemory();
                return ArchiveReadFailed(reader, values);
            }
        }
    }
    // Set only after the loop, which takes any unsound read.state as a failed SetValue. A stored
    // state of 3000 set earlier would look like lack of memory at the first value.
    read.state = state;
    values = read;
    return true;
}

CArchiveWriter& ArchiveWriteDictLines(CArchiveWriter& writer, const CDictAttrList& items) {
    return ArchiveWriteList(writer, items, [](CArchiveWriter& w, const CDictAttrItem& item) {
        ArchiveWriteString(w, item.name);
        ArchiveWriteValue(w, item.value);
    });
}

bool ArchiveReadDictLines(CArchiveReader& reader, CDictAttrList& items) {
    return ArchiveReadList(reader, items, [](CArchiveReader& r, CDictAttrItem& item) {
        // The && keeps the order name, then value, and skips the value once the name has failed.
        return ArchiveReadString(r, item.name) && ArchiveReadValue(r, item.value);
    });
}

CArchiveWriter& ArchiveWriteWordInfo(CArchiveWriter& writer, const CWordInfoVirtual& word) {
    // Shares the body without cloning it and serves only to reach its state. The fields are read
    // through the handle's getters, which also answer for a body class that lacks a field.
    const CWordInfoAccess access(word);
    const CWordInfoVirtualRep* rep = access.Rep();
    writer.WriteByte(rep != nullptr ? 1 : 0);
    writer.WriteInt32(word.state);
    if (rep == nullptr) return writer;
    // This is the body's state; the one written before it belongs to the handle. The two can
    // differ.
    writer.WriteInt32(rep->state);
    ArchiveWriteString(writer, word.GetWord());
    ArchiveWriteString(writer, word.GetHeadword());
    writer.WriteByte(word.GetPartOfSpeech());
    writer.WriteByte(word.GetMorphCode());
    ArchiveWriteBitMap(writer, word.GetAttrSet());
    ArchiveWriteDictLines(writer, word.GetAttrNames());
    ArchiveWriteBitMap(writer, word.GetFeatureMap());
    ArchiveWriteString(writer, word.GetComment());
    writer.WriteInt32(word.GetIndex());
    writer.WriteInt32(word.GetLanguage());
    ArchiveWriteAttrValuesRef(writer, word.GetAttrValues());
    ArchiveWriteBitMap(writer, word.GetFeatureMap2());
    return ArchiveWriteBitMap(writer, word.GetFeatureMap3());
}

bool ArchiveReadWordInfo(CArchiveReader& reader, CWordInfo& word) {
    word = CWordInfo();
    uint8_t present = 0;
    int32_t state = 0;
    if (!reader.ReadByte(present) || !reader.ReadInt32(state)) return false;
    CWordInfoAccess read;
    if (present != 0) {
        // On an empty handle this creates a body through CWordInfo::CreateBody, which makes the
        // cast below valid. The body has no other holder yet, so its fields can be filled
        // directly.
        read.MakeUnique();
        auto* rep = static_cast<CWordInfoRep*>(read.Rep());
        if (rep == nullptr) {
            reader.FailNoMemory();
            return ArchiveReadFailed(reader, word);
        }
        uint8_t pos = 0;
        uint8_t morph = 0;
        // The || chain runs from left to right and stops at the first failure, so its order is the
        // order of the record and must match ArchiveWriteWordInfo.
        if (!reader.ReadInt32(rep->state) || !ArchiveReadString(reader, rep->word) ||
            !ArchiveReadString(reader, rep->headword) || !reader.ReadByte(pos) ||
            !reader.ReadByte(morph) || !ArchiveReadBitMap(reader, rep->attrSet, kAttrSetBits) ||
            !ArchiveReadDictLines(reader, rep->attrNames) ||
            !ArchiveReadBitMap(reader, rep->featureMap, kFeatureMapBits) ||
            !ArchiveReadString(reader, rep->comment) || !reader.ReadInt32(rep->index) ||
            !reader.ReadInt32(rep->language) ||
            !ArchiveReadAttrValuesRef(reader, rep->attrValues) ||
            !ArchiveReadBitMap(reader, rep->featureMap2, kFeatureMapBits) ||
            !ArchiveReadBitMap(reader, rep->featureMap3, kFeatureMapBits)) {
            return ArchiveReadFailed(reader, word);
        }
        rep->partOfSpeech = pos;
        rep->morphCode = morph;
    }
    // Applies without a body too: an empty handle that was saved with state 3000 comes back empty
    // with state 3000.
    read.state = state;
    // Shares the body, which then has a refcount of 2 until read is destroyed on return and word
    // is its only holder.
    word = read;
    return true;
}

}  // namespace MTBase

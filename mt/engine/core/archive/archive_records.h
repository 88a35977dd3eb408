// Archive records of the object-state values (archive.h has the encoding):
//
//   string      length n (int32, without terminator; 0 when empty), n bytes
//   value       type (byte: the type's low byte), state (int32), text
//   (CVarDyn)   (string), value (int32)
//   bit map     state (int32), bit count (int32), storage flag (byte: 1 when
//               the map has storage), and with the flag 1: storage byte
//               count b (int32), storage bit count (int32), b bytes
//   array of    count (int32), state (int32), count items of 4 bytes
//   32-bit items
//   array of    count (int32), state (int32), count bytes
//   bytes
//
// Each writer appends one record; each reader replaces the object by the
// record read and answers whether the reader is still sound. On failure the
// object is left at its default (empty text, empty value, a map of the
// reader's width without storage, an empty array), with state 3000 when
// memory ran out and 0 otherwise. A bit map's stored bit count must be the
// width its reader is given (the fixed width of the map's type), and its
// storage must hold (bit count + 7) / 8 bytes; any other figure is
// malformed.
#pragma once

#include <cstdint>

#include "mt/engine/core/archive/archive.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/bit_map.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

// A list record: count (int32), state (int32), then each item's record as
// writeItem (writer, item) writes it.
template <typename T, typename WriteItem>
CArchiveWriter& ArchiveWriteList(CArchiveWriter& writer, const CArrayDyn<T>& items,
                                 WriteItem writeItem) {
    writer.WriteInt32(static_cast<int32_t>(items.GetSize()));
    writer.WriteInt32(items.state);
    for (uint32_t i = 0; i < items.GetSize(); ++i) writeItem(writer, items.GetAt(i));
    return writer;
}

// Reads a list record item by item with readItem (reader, T&) -> bool, so
// that the count sizes nothing before its items are read. The list is
// replaced by the items and the state read, or left empty (see above).
template <typename T, typename ReadItem>
bool ArchiveReadList(CArchiveReader& reader, CArrayDyn<T>& items, ReadItem readItem) {
    items.RemoveAll();
    items.state = kObjectStateSound;
    int32_t count = 0;
    int32_t state = 0;
    if (!reader.ReadCount(count) || !reader.ReadInt32(state)) return false;
    CArrayDyn<T> list;
    for (int32_t i = 0; i < count; ++i) {
        T item{};
        if (!readItem(reader, item)) return ArchiveReadFailed(reader, items);
        if (!list.Add(item)) {
            reader.FailNoMemory();
            return ArchiveReadFailed(reader, items);
        }
    }
    items.Swap(list);
    items.state = state;
    return true;
}

CArchiveWriter& ArchiveWriteString(CArchiveWriter& writer, const CStrDyn& text);
bool ArchiveReadString(CArchiveReader& reader, CStrDyn& text);

CArchiveWriter& ArchiveWriteValue(CArchiveWriter& writer, const CVarDyn& value);
bool ArchiveReadValue(CArchiveReader& reader, CVarDyn& value);

CArchiveWriter& ArchiveWriteBitMap(CArchiveWriter& writer, const CBitMap& map);
// `width`: the bit count the map's type has, which the record must store.
bool ArchiveReadBitMap(CArchiveReader& reader, CBitMap& map, uint32_t width);

CArchiveWriter& ArchiveWriteIntArray(CArchiveWriter& writer, const CArrayDyn<int32_t>& items);
bool ArchiveReadIntArray(CArchiveReader& reader, CArrayDyn<int32_t>& items);

CArchiveWriter& ArchiveWriteByteArray(CArchiveWriter& writer, const CArrayDyn<char>& items);
bool ArchiveReadByteArray(CArchiveReader& reader, CArrayDyn<char>& items);

}  // namespace MTBase

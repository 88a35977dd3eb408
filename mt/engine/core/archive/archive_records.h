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
// object is left at its default (empty text, empty value, a map of the same
// width without storage and state 0, an empty array of state 0). A bit
// map's storage must hold (bit count + 7) / 8 bytes for that bit count; any
// other figure is malformed.
#pragma once

#include <cstdint>

#include "mt/engine/core/archive/archive.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/bit_map.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

CArchiveWriter& ArchiveWriteString(CArchiveWriter& writer, const CStrDyn& text);
bool ArchiveReadString(CArchiveReader& reader, CStrDyn& text);

CArchiveWriter& ArchiveWriteValue(CArchiveWriter& writer, const CVarDyn& value);
bool ArchiveReadValue(CArchiveReader& reader, CVarDyn& value);

CArchiveWriter& ArchiveWriteBitMap(CArchiveWriter& writer, const CBitMap& map);
bool ArchiveReadBitMap(CArchiveReader& reader, CBitMap& map);

CArchiveWriter& ArchiveWriteIntArray(CArchiveWriter& writer, const CArrayDyn<int32_t>& items);
bool ArchiveReadIntArray(CArchiveReader& reader, CArrayDyn<int32_t>& items);

CArchiveWriter& ArchiveWriteByteArray(CArchiveWriter& writer, const CArrayDyn<char>& items);
bool ArchiveReadByteArray(CArchiveReader& reader, CArrayDyn<char>& items);

}  // namespace MTBase

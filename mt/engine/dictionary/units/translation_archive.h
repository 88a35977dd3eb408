// Archive records of translation units and slots (core/archive/archive.h
// has the encoding and the reader's failure rules; word_info_archive.h and
// archive_records.h the records used inside):
//
//   unit (in a list)   class id (byte: 0 no body, 1 pair, 2 compound), then
//                      for 1 and 2 the body's record
//   plain unit body    state (int32)
//   pair body          state (int32), source and target word information
//   compound body      state (int32), kind (byte), slot list, source count
//                      (int32), target count (int32)
//   unit list          count (int32), state (int32), count units
//   slot handle        presence byte (1 when a body is attached), state
//                      (int32), and when present the slot body
//   slot body          state (int32), unit list, excluded flags (array of
//                      bytes), scores (array of 32-bit items), chosen index
//                      (int32; 0xFFFF for none), analysed flag (int32)
//   slot list          count (int32), state (int32), count slot handles
//
// Bodies read get refcount 1. A class id above 2, a negative count, a
// short stream or more than kArchiveMaxDepth levels of nesting (each unit
// and each slot is one level) fail the reader; the object being read is
// then left at its default (a handle without body, a body of default
// contents, an empty list) with state 0. Bodies are read into fresh
// objects that replace the old contents only when whole. An allocation
// that fails anywhere inside (a body, a text, a map's storage, a value
// table, a list) fails the reader out of memory, and the object takes
// state 3000 instead.
#pragma once

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/dictionary/units/translation_slot.h"

namespace MTBase {

CArchiveWriter& ArchiveWriteUnitBase(CArchiveWriter& writer, const CTranslationUnitBase& unit);
bool ArchiveReadUnitBase(CArchiveReader& reader, CTranslationUnitBase& unit);

// One unit handle: its body's class id and record.
CArchiveWriter& ArchiveWriteUnitRef(CArchiveWriter& writer, const CTranslationUnit& unit);
bool ArchiveReadUnitRef(CArchiveReader& reader, CTranslationUnit& unit);

CArchiveWriter& ArchiveWriteUnitList(CArchiveWriter& writer,
                                     const CArrayDyn<CTranslationUnit>& units);
bool ArchiveReadUnitList(CArchiveReader& reader, CArrayDyn<CTranslationUnit>& units);

CArchiveWriter& ArchiveWriteTranslationSlot(CArchiveWriter& writer, const CTranslationSlot& slot);
bool ArchiveReadTranslationSlot(CArchiveReader& reader, CTranslationSlot& slot);

CArchiveWriter& ArchiveWriteTranslationSlotBody(CArchiveWriter& writer,
                                                const CTranslationSlotRep& body);
bool ArchiveReadTranslationSlotBody(CArchiveReader& reader, CTranslationSlotRep& body);

CArchiveWriter& ArchiveWriteTranslationSlotList(CArchiveWriter& writer,
                                                const CArrayDyn<CTranslationSlot>& slots);
bool ArchiveReadTranslationSlotList(CArchiveReader& reader, CArrayDyn<CTranslationSlot>& slots);

}  // namespace MTBase

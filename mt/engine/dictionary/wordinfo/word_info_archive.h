// Archive records of word information (core/archive/archive.h has the
// encoding and the reader's failure rules; archive_records.h the value
// records used here):
//
//   attribute-value table   header word (int32: the table state, 0), then 81
//                           values (indexes 0 to 80, value records)
//   attribute-value ref     presence byte (1 when a table is attached),
//                           state (int32), and when present the table
//   attribute item list     count (int32), state (int32), then per item:
//                           name (string) and value (value record)
//   word information        presence byte (1 when a body is attached),
//   (CWordInfo handle)      state (int32), and when present the body
//   word-information body   status word (int32), word (string), headword
//                           (string), part of speech (byte), morphology code
//                           (byte), attribute set (bit map), attribute items
//                           (item list), feature map (bit map), comment
//                           (string), index (int32), language (int32),
//                           attribute values (attribute-value ref), second
//                           feature map (bit map), third feature map (bit map)
//
// A body of another class of the word-information family is written with the
// fields it has and the defaults of the others; it reads back as a word
// body. The attribute set is stored with 32 bits and each feature map with
// 200 (25 cells); other bit counts are malformed. A reader that fails
// leaves its object at its default: a handle or reference without body, an
// empty list, with state 3000 when memory ran out and 0 otherwise.
#pragma once

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase {

CArchiveWriter& ArchiveWriteAttrValues(CArchiveWriter& writer, const CWordAttrValuesRef& values);
CArchiveWriter& ArchiveWriteAttrValuesRef(CArchiveWriter& writer, const CWordAttrValuesRef& values);
bool ArchiveReadAttrValuesRef(CArchiveReader& reader, CWordAttrValuesRef& values);

CArchiveWriter& ArchiveWriteDictLines(CArchiveWriter& writer, const CDictAttrList& items);
bool ArchiveReadDictLines(CArchiveReader& reader, CDictAttrList& items);

CArchiveWriter& ArchiveWriteWordInfo(CArchiveWriter& writer, const CWordInfoVirtual& word);
bool ArchiveReadWordInfo(CArchiveReader& reader, CWordInfo& word);

}  // namespace MTBase

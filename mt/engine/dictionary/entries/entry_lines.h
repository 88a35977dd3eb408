// Dictionary lines and the entry-edit records that carry them to callers,
// shared by the dictionary back ends.
//
// A record and a line correspond field by field: headword (the line's word
// and headword), part of speech, morphology code, attribute names,
// translation, comment, phrase, inclusion mark, user and date. A record
// without a body reads as an empty headword, part of speech 0, morphology
// code 255, inclusion '*' and nothing else.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/dict_entry.h"

namespace MTBase {

// The records of data's lines whose headword is word (identical text),
// flagged lines left out; the list carries the pair's language identifiers.
CDictEntryList EntriesOfWord(const CDictionaryDataVirtual& data, const CStrDyn& word,
                             int32_t sourceLanguage, int32_t targetLanguage);

// The record of a line.
CDictEntry EntryFromLine(const CDictLine& line);

// A new full line from a record, with an empty attribute set and a zero
// inflection feature map.
CDictLineFull LineFromEntry(const CDictEntry& record);

// Counts lines in key order, a line equal to the one counted just before
// it (headword, translation, phrase, part of speech, morphology code) not
// counted again.
class CDistinctLineCounter {
  public:
    void Add(const CDictLine& line);
    int32_t GetCount() const { return count_; }

  private:
    int32_t count_ = 0;
    CDictLine last_;
};

}  // namespace MTBase

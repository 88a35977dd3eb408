// CDictJournal: a table dictionary's journal, in which every entry written
// is recorded once more under a key of its own.
//
// The journal is the table of the members base + ".CJD" (records) and
// base + ".CJI" (keys) in the superfile base + ".CJS". It need not exist:
// the first AddEntry creates it.
//
// Journal key: the entry's first headword key cut to 29 characters,
// followed by the decimal digits of a time stamp (at most 39 characters).
// The stamp is the local time as a file time (100-nanosecond units since
// 1601-01-01) less 1196026560, truncated, its low 32 bits taken unsigned.
// When the key is stored already (two entries of one word in the same
// instant), the stamp is raised by one until the key is free, so every
// entry written stays in the journal.
//
// Status (the CObjectState word): 0 or a status of the table (table_ct.h),
// taken from it. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/dictionary/table_dict/struct_journal.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

class CDictJournal : public MTBase::CObjectState {
  public:
    // The local time as a file time; tests replace it.
    using Clock = uint64_t (*)();

    // Opens the journal of `base` if there is one; a missing journal is no
    // error (status 0).
    CDictJournal(const MTBase::CStrDyn& base, int32_t sourceLanguage, int32_t targetLanguage);
    CDictJournal(const CDictJournal&) = delete;
    CDictJournal& operator=(const CDictJournal&) = delete;
    ~CDictJournal();

    // Writes the entry under a new journal key, creating the journal when it
    // does not exist. False with the table's status when that fails; false
    // with status 0 when another owner holds the table's lock.
    bool AddEntry(const MTBase::CDictionaryDataFull& entry);

    bool IsOpen() const { return table_->IsOpen(); }
    void SetClock(Clock clock) { clock_ = clock; }

    // The stamp of a file time, as described above.
    static uint32_t StampOf(uint64_t fileTime);
    // The current local time as a file time.
    static uint64_t LocalFileTime();

  private:
    void TakeTableStatus();

    CStructJournal codec_;
    std::unique_ptr<CTableCT> table_;
    MTBase::CStrDyn base_;
    Clock clock_ = &LocalFileTime;
};

}  // namespace MTBase

// CStructJournal: the codec of a table dictionary's journal records.
//
// A journal record is an entry record (entry_record.cpp) whose key field
// holds the journal key instead of the entry's headword key: the key is
// whatever SetKey last stored, and GetKeyText returns it whatever lines the
// entry holds. The journal never sets a version text, so its records are of
// the unnamed class (four-byte line count, 7 reserved bytes per line).
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"

namespace MTBase {

class CStructJournal : public CStructBigSyntVantrel {
  public:
    CStructJournal(int32_t sourceLanguage, int32_t targetLanguage);

    ~CStructJournal() override;
    // A shared copy of the journal key.
    MTBase::CStrDyn GetKeyText() override;
    void SetKey(MTBase::CStrDyn key) override;

  private:
    MTBase::CStrDyn journalKey_;
};

}  // namespace MTBase

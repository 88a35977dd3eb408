// CIsamInflFormTable: an ISAM dictionary's inflection file, whose records
// (format in struct_inflections.cpp) list for an inflected form the base
// forms it belongs to. English keys ending in "'" are read without it.
//
// Every failure, a missing file included, is a false answer; the status
// stays 0 and the file's status is cleared.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/engine/dictionary/isam/isam_data_base.h"
#include "mt/engine/dictionary/table_dict/struct_inflections.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

class CIsamInflFormTable : public MTBase::CObjectState {
  public:
    using CInflFormList = CStructInflections::CInflFormList;

    CIsamInflFormTable(const MTBase::CStrDyn& fileName, int32_t language);
    CIsamInflFormTable(const CIsamInflFormTable&) = delete;
    CIsamInflFormTable& operator=(const CIsamInflFormTable&) = delete;
    ~CIsamInflFormTable();

    // The forms stored for key; key becomes the stored key.
    bool ReadForms(MTBase::CStrDyn& key, CInflFormList& forms);

    // The file's reader, for key lookups and neighbours; never null.
    CIsamDataBase& GetFile() { return *file_; }

  private:
    CStructInflections codec_;
    std::unique_ptr<CIsamDataBase> file_;
    int32_t language_;
};

}  // namespace MTBase

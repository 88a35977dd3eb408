/*
 * Looks up a word's base forms: the reader fetches the record into the codec, which then unpacks
 * it.
 */
#include "mt/engine/dictionary/isam/isam_infl_form_table.h"

#include "mt/engine/dictionary/table_dict/infl_form_table.h"

namespace MTBase {

CIsamInflFormTable::CIsamInflFormTable(const MTBase::CStrDyn& fileName, int32_t language)
    : file_(std::make_unique<CIsamDataBase>(fileName, &codec_, false)), language_(language) {}

CIsamInflFormTable::~CIsamInflFormTable() {
    file_.reset();
}

bool CIsamInflFormTable::ReadForms(MTBase::CStrDyn& key, CInflFormList& forms) {
    state = 0;
    const MTBase::CStrDyn k = InflectionLookupKey(key, language_);
    // ReadEntry alone may settle on a neighbouring key, so Find must first confirm the exact one.
    const bool read = file_->Find(k) && file_->ReadEntry(k);
    file_->state = 0;
    if (!read) return false;
    return codec_.GetKeyAndForms(key, forms);
}

}  // namespace MTBase

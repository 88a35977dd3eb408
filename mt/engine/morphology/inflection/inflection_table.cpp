#include "mt/engine/morphology/inflection/inflection_table.h"

#include <new>

#include "mt/engine/morphology/tables/physical.h"

namespace MTBase {

CStrDyn CInflectionTable::FindRowText(uint8_t key, int32_t number) const {
    const size_t count = rowCount > 0 ? static_cast<size_t>(rowCount) : 0;
    for (size_t i = 0; i < count && i < rows_.size(); ++i) {
        const CInflectionTableRow& row = rows_[i];
        if (row.key == key && row.number == static_cast<uint8_t>(number)) return row.text;
    }
    return CStrDyn();
}

void CInflectionTable::FreeRows() {
    rows_.clear();
    rows_.shrink_to_fit();
    rowCount = 0;
}

CInflectionTableRef::CInflectionTableRef(const CInflectionTableRef& other)
    : status(other.status), body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
}

CInflectionTableRef& CInflectionTableRef::operator=(const CInflectionTableRef& other) {
    if (body_ != other.body_) {
        if (other.body_ != nullptr) ++other.body_->refCount;
        Release();
        body_ = other.body_;
    }
    status = other.status;
    return *this;
}

void CInflectionTableRef::Release() {
    if (body_ != nullptr && --body_->refCount == 0) {
        body_->FreeRows();
        delete body_;
    }
    body_ = nullptr;
}

void CInflectionTableRef::Load(CPhysical* physical, int32_t language) {
    Release();
    body_ = new (std::nothrow) CInflectionTable(language);
    if (body_ == nullptr) {
        status = kObjectStateNoMemory;
        return;
    }
    // A module that cannot be read leaves the table without rows; that is
    // the resource manager's failure, not the table's.
    if (physical != nullptr) physical->ReadModule(*body_, language);
    body_->refCount = 1;
    status = body_->status;
    body_->status = 0;
}

CStrDyn CInflectionTableRef::FindRowText(uint8_t key, int32_t number) const {
    return body_ != nullptr ? body_->FindRowText(key, number) : CStrDyn();
}

bool InflFeatureMapsEqual(const CDictAttrSet& a, const CDictAttrSet& b) {
    const uint32_t wanted = b.GetBits32();
    return (a.GetBits32() & wanted) == wanted;
}

}  // namespace MTBase

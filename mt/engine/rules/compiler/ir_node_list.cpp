#include "mt/engine/rules/compiler/ir_node_list.h"

#include <new>

#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

constexpr uint32_t kListGrowth = 8;

}  // namespace

void CIrNodeList::Empty() {
    for (uint32_t i = 0; i < capacity_; ++i) items_[i].~CIrNodeRef();
    DynHeapFree(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

bool CIrNodeList::Reserve(uint32_t n) {
    if (n > kIrNodeListMax) {
        DynTraceMessage("Too many tuples");
        state = kIrNodeListTooMany;
        Empty();
        return false;
    }
    if (items_ != nullptr && capacity_ >= n) return true;
    const uint32_t capacity = n + kListGrowth;
    auto* items = static_cast<CIrNodeRef*>(DynHeapAlloc(sizeof(CIrNodeRef) * capacity));
    if (items == nullptr) {
        state = kObjectStateNoMemory;
        Empty();
        return false;
    }
    for (uint32_t i = 0; i < capacity; ++i) new (items + i) CIrNodeRef();
    for (uint32_t i = 0; i < count_; ++i) items[i] = items_[i];
    const uint16_t count = count_;
    Empty();
    items_ = items;
    count_ = count;
    capacity_ = capacity;
    return true;
}

void CIrNodeList::Append(const CIrNodeRef& tuple) {
    const CIrNodeRef kept = tuple;  // the tuple may live in this list
    if (!Reserve(count_ + 1u)) return;
    items_[count_++] = kept;
}

void CIrNodeList::AppendAll(const CIrNodeList& other) {
    const uint32_t n = other.count_;
    for (uint32_t i = 0; i < n && i < other.count_; ++i) Append(other.items_[i]);
}

CIrNodeRef CIrNodeList::GetAt(uint32_t i) {
    if (i < count_) return items_[i];
    state = kIrNodeListPastEnd;
    return CIrNodeRef();
}

void CIrNodeList::SetAt(uint32_t i, const CIrNodeRef& tuple) {
    if (i < count_) items_[i] = tuple;
}

CIrNodeList* CIrNodeList::Clone() const {
    auto* clone = new (std::nothrow) CIrNodeList();
    if (clone == nullptr) return nullptr;
    if (count_ != 0 && !clone->Reserve(count_)) {
        delete clone;
        return nullptr;
    }
    for (uint32_t i = 0; i < count_; ++i) clone->items_[i] = items_[i];
    clone->count_ = count_;
    return clone;
}

CIrNodeRef CIrNodeListRef::GetAt(uint32_t i) const {
    return list_.Get() ? list_.Get()->GetAt(i) : CIrNodeRef();
}

CIrNodeList* CIrNodeListRef::MakeUnique() {
    return list_.MakeUnique(*this, [] { return new (std::nothrow) CIrNodeList(); });
}

}  // namespace MTBase

/*
 * Gives record codecs their shared part: one heap buffer, owned and sized here, and neutral
 * answers that stand for an empty record, leaving the key, content and byte layout to derived
 * codecs.
 */
#include "mt/engine/dictionary/table/struct.h"

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {

CStruct::~CStruct() {
    MTBase::DynHeapFree(buffer_);
}

uint8_t* CStruct::GetBuffer() {
    return nullptr;
}

void CStruct::ReserveBuffer(uint32_t n) {
    if (buffer_ == nullptr || capacity_ < n) {
        MTBase::DynHeapFree(buffer_);
        buffer_ = static_cast<uint8_t*>(MTBase::DynHeapAlloc(size_t{n} + 1));
        if (buffer_ == nullptr) {
            state = kStatusNoBuffer;
            return;
        }
        // Raised only when a new buffer exists; a smaller request later keeps the larger one.
        capacity_ = n;
    }
    recordBytes_ = n;
}

void CStruct::SetData(const void*) {}

void CStruct::GetData(void*) {}

int32_t CStruct::GetLength() {
    return 0;
}

void CStruct::Clear() {}

MTBase::CStrDyn CStruct::GetKeyText() {
    return MTBase::CStrDyn();
}

void CStruct::SetKey(MTBase::CStrDyn) {}

bool CStruct::Decode() {
    return true;
}

void CStruct::Encode() {}

}  // namespace MTBase

// CStruct: the record codec between a keyed byte store and the object one
// record stands for.
//
// The codec owns the record buffer and knows the byte layout; the store only
// moves bytes. Before a write the store calls Encode and then takes
// GetKeyText, GetBuffer and GetLength. For a read it calls Clear and SetKey,
// reserves the buffer with ReserveBuffer, fills it, tells the codec how many
// bytes it filled (SetRecordBytes) and calls Decode, which never reads past
// those bytes.
//
// Status (the CObjectState word): 0, kStatusNoBuffer after a failed buffer
// allocation, kStatusDamaged after Decode met a damaged record. It stays
// until the owner resets it.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CStruct : public MTBase::CObjectState {
  public:
    static constexpr int32_t kStatusNoBuffer = 15;
    static constexpr int32_t kStatusDamaged = 16;

    CStruct() = default;
    CStruct(const CStruct&) = delete;
    CStruct& operator=(const CStruct&) = delete;

    // Virtual operations, in slot order.
    virtual ~CStruct();
    // The record bytes (null in the base); the pointer lives until the next
    // ReserveBuffer.
    virtual uint8_t* GetBuffer();
    // Makes the buffer hold at least n bytes. When it is smaller (or there is
    // none) it is replaced by a fresh one of n bytes (allocated one larger),
    // the old contents dropped; a failed allocation leaves no buffer, the old
    // capacity and status kStatusNoBuffer. Also sets the record bytes to n.
    virtual void ReserveBuffer(uint32_t n);
    // The content object: the codec shares it (SetData) or hands it out
    // (GetData). Its type is the codec's own; the base ignores both.
    virtual void SetData(const void* content);
    virtual void GetData(void* content);
    // Length in bytes of the last encoded record (0 in the base).
    virtual int32_t GetLength();
    // Empties the content.
    virtual void Clear();
    // The key under which the content is stored (empty in the base).
    virtual MTBase::CStrDyn GetKeyText();
    virtual void SetKey(MTBase::CStrDyn key);
    // Reads the content from the first GetRecordBytes() bytes of the buffer;
    // false (status kStatusDamaged) when they are not a sound record. The
    // base reads nothing and succeeds.
    virtual bool Decode();
    // Writes the content into the buffer.
    virtual void Encode();

    void SetRecordBytes(uint32_t n) { recordBytes_ = n <= capacity_ ? n : capacity_; }
    uint32_t GetRecordBytes() const { return buffer_ != nullptr ? recordBytes_ : 0; }
    uint32_t GetCapacity() const { return capacity_; }

  protected:
    uint8_t* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t recordBytes_ = 0;
};

}  // namespace MTBase

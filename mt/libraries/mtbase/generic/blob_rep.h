// CBlobRep: a reference-counted byte buffer, and CBlob, its handle.
//
// The body owns its buffer, which must come from std::malloc; the last
// handle deletes the body, which frees the buffer. A body is made with count
// 0; the first handle takes it.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

class CBlobRep : public CBodyBase {
  public:
    // Takes ownership of `buffer` (std::malloc'ed, `length` bytes, may be
    // null for length 0); length and capacity are both `length`. Throws
    // CMemoryError (after freeing `buffer`) when the body cannot be made.
    static CBlobRep* ConstructFromBuffer(unsigned char* buffer, int32_t length);
    ~CBlobRep() override;

    const unsigned char* GetData() const { return m_data; }
    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }

    // Sets the bytes in use; 0 <= length <= capacity.
    void SetLength(int32_t length);

  private:
    CBlobRep(unsigned char* buffer, int32_t length);

    unsigned char* m_data;
    int32_t m_length;
    int32_t m_capacity;
};

class CBlob {
  public:
    CBlob() = default;
    // Takes a share of `rep` (may be null).
    explicit CBlob(CBlobRep* rep);
    CBlob(const CBlob& other);
    CBlob& operator=(const CBlob& other);
    ~CBlob();

    void Release();
    CBlobRep* GetRep() const { return m_rep; }
    // 0 for a handle without a body.
    int32_t GetLength() const { return m_rep != nullptr ? m_rep->GetLength() : 0; }

  private:
    CBlobRep* m_rep = nullptr;
};

}  // namespace MTBase

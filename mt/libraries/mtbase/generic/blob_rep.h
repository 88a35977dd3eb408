// CBlobRep: a reference-counted byte buffer, and CBlob, its handle.
//
// The body owns its buffer, which must come from std::malloc; the last
// handle deletes the body, which frees the buffer. A body is made with count
// 0; the first handle takes it. The stream operation ReadAllToBlob hands a
// whole file over in one; blob values (generic_blob.h) hold one.
//
// Byte access by index checks 0 <= index < length and throws
// CMTSimpleException 10007 "Error in CBlobRep index out of bounds".
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

constexpr int32_t kMTErrorBlobIndex = 10007;

class CBlobRep : public CBodyBase {
  public:
    // Takes ownership of `buffer` (std::malloc'ed, `length` bytes, may be
    // null for length 0); length and capacity are both `length`. When the
    // body cannot be allocated the buffer is freed and CMemoryError thrown.
    static CBlobRep* ConstructFromBuffer(unsigned char* buffer, int32_t length);
    ~CBlobRep() override;

    // A new body (count 0) holding a copy of the bytes in use; its capacity
    // is what Reserve(length) gives an empty body. CMemoryError when it
    // cannot be allocated.
    virtual CBlobRep* Clone() const;

    const unsigned char* GetData() const { return m_data; }
    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }

    // Sets the bytes in use; 0 <= length <= capacity, else nothing.
    void SetLength(int32_t length);

    // Makes room for `n` bytes: nothing when a buffer exists and n is below
    // the capacity; else a new buffer of n + (capacity > 9 ? capacity / 2 :
    // 5) bytes receives the bytes in use. When that allocation fails the old
    // buffer is freed, length and capacity become 0 and CMemoryError is
    // thrown. A negative n, or one whose growth overflows, throws
    // CMemoryError and leaves the buffer as it was.
    void Reserve(int32_t n);

    // Same length and same bytes.
    bool IsEqual(const CBlobRep& other) const;

    // The byte at `index`; 10007 outside 0..length-1.
    unsigned char GetAt(int32_t index) const;
    void SetAt(int32_t index, unsigned char value);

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

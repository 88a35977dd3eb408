/*
 * Implements a byte buffer that grows on demand and the counted handle that shares it. Bytes in
 * use and allocated capacity are kept apart: growth changes the capacity, while index checks,
 * comparison and cloning go by the length. A new body starts without a holder, so it must be given
 * to a CBlob or deleted by hand.
 */
#include "mt/libraries/mtbase/generic/blob_rep.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {

namespace {

[[noreturn]] void ThrowIndexError(const char16_t* message, int32_t line) {
    throw CMTSimpleException(kMTErrorBlobIndex, message, __FILE__, line);
}

}  // namespace

// The buffer is owned from the call on, so it is freed here when no body can take it.
CBlobRep* CBlobRep::ConstructFromBuffer(unsigned char* buffer, int32_t length) {
    auto* blob = new (std::nothrow) CBlobRep(buffer, length);
    if (blob == nullptr) {
        std::free(buffer);
        throw CMemoryError();
    }
    return blob;
}

CBlobRep::CBlobRep(unsigned char* buffer, int32_t length)
    : m_data(buffer), m_length(length), m_capacity(length) {}

CBlobRep::~CBlobRep() {
    std::free(m_data);
}

// A length outside 0 to the capacity is ignored and the old one stays.
void CBlobRep::SetLength(int32_t length) {
    if (length >= 0 && length <= m_capacity) m_length = length;
}

void CBlobRep::Reserve(int32_t n) {
    // A request equal to the capacity still grows the buffer, and a body without a buffer gets one
    // even for n = 0, with 5 bytes.
    if (m_data != nullptr && n < m_capacity) return;
    const int64_t size = static_cast<int64_t>(n) + (m_capacity > 9 ? m_capacity / 2 : 5);
    // Checked in 64 bits before anything is released, so a refused size leaves the contents
    // intact.
    if (n < 0 || size > std::numeric_limits<int32_t>::max()) throw CMemoryError();
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (buffer == nullptr) {
        // The pointer and both counts are reset together, which leaves a valid empty body for the
        // destructor.
        std::free(m_data);
        m_data = nullptr;
        m_length = 0;
        m_capacity = 0;
        throw CMemoryError();
    }
    if (m_length > 0) std::memcpy(buffer, m_data, static_cast<size_t>(m_length));
    std::free(m_data);
    m_data = buffer;
    m_capacity = static_cast<int32_t>(size);
}

CBlobRep* CBlobRep::Clone() const {
    CBlobRep* copy = ConstructFromBuffer(nullptr, 0);
    try {
        copy->Reserve(m_length);
    } catch (...) {
        // No handle holds the copy yet, so nothing else would delete it.
        delete copy;
        throw;
    }
    if (m_length > 0) std::memcpy(copy->m_data, m_data, static_cast<size_t>(m_length));
    copy->m_length = m_length;
    return copy;
}

bool CBlobRep::IsEqual(const CBlobRep& other) const {
    return m_length == other.m_length &&
           (m_length == 0 || std::memcmp(m_data, other.m_data, static_cast<size_t>(m_length)) == 0);
}

unsigned char CBlobRep::GetAt(int32_t index) const {
    if (index < 0 || index >= m_length) {
        ThrowIndexError(u"Error in CBlobRep index out of bounds", __LINE__);
    }
    return m_data[index];
}

void CBlobRep::SetAt(int32_t index, unsigned char value) {
    if (index < 0 || index >= m_length) {
        ThrowIndexError(u"Error in CBlobRep index out of bounds", __LINE__);
    }
    m_data[index] = value;
}

CBlob::CBlob(CBlobRep* rep) : m_rep(rep) {
    if (m_rep != nullptr) MTAtomicIncrement(&m_rep->m_refCount);
}

CBlob::CBlob(const CBlob& other) : CBlob(other.m_rep) {}

CBlob& CBlob::operator=(const CBlob& other) {
    // Without this test, self-assignment would let Release clear the very pointer that is read
    // afterwards.
    if (m_rep == other.m_rep) return *this;
    if (other.m_rep != nullptr) MTAtomicIncrement(&other.m_rep->m_refCount);
    Release();
    m_rep = other.m_rep;
    return *this;
}

CBlob::~CBlob() {
    Release();
}

void CBlob::Release() {
    if (m_rep != nullptr && MTAtomicDecrement(&m_rep->m_refCount)) delete m_rep;
    m_rep = nullptr;
}

}  // namespace MTBase

#include "mt/libraries/mtbase/generic/blob_rep.h"

#include <cstdlib>
#include <new>

#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {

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

void CBlobRep::SetLength(int32_t length) {
    if (length >= 0 && length <= m_capacity) m_length = length;
}

CBlob::CBlob(CBlobRep* rep) : m_rep(rep) {
    if (m_rep != nullptr) MTAtomicIncrement(&m_rep->m_refCount);
}

CBlob::CBlob(const CBlob& other) : CBlob(other.m_rep) {}

CBlob& CBlob::operator=(const CBlob& other) {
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

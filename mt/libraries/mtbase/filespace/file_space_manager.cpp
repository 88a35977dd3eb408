/*
 * Keeps the share count of a space body in step with its handles, deleting the body when the last
 * handle lets go.
 */
#include "mt/libraries/mtbase/filespace/file_space_manager.h"

namespace MTBase {

CXFileSpaceManager::CXFileSpaceManager(CXFileSpaceManagerRep* rep) : m_rep(rep) {
    if (m_rep != nullptr) MTAtomicIncrement(&m_rep->m_refCount);
}

CXFileSpaceManager::CXFileSpaceManager(const CXFileSpaceManager& other)
    : CXFileSpaceManager(other.m_rep) {}

CXFileSpaceManager& CXFileSpaceManager::operator=(const CXFileSpaceManager& other) {
    if (m_rep == other.m_rep) return *this;
    // The new share is taken before the old one is dropped, in case releasing the old body would
    // also release the new one.
    if (other.m_rep != nullptr) MTAtomicIncrement(&other.m_rep->m_refCount);
    Release();
    m_rep = other.m_rep;
    return *this;
}

CXFileSpaceManager::~CXFileSpaceManager() {
    Release();
}

void CXFileSpaceManager::Release() {
    if (m_rep != nullptr && MTAtomicDecrement(&m_rep->m_refCount)) delete m_rep;
    m_rep = nullptr;
}

}  // namespace MTBase

/*
 * Keeps a component library's table of class names and factories in insertion order, answers
 * lookups by index or by exact name from it, and remembers the manager representation handed in
 * through SetManager.
 */
#include "mt/libraries/mtbase/component/component.h"

#include "mt/libraries/mtbase/component/component_manager.h"

namespace MTBase {

void CComponentInterface::CreateEmpty(CComponent& out) {
    out.SetRep(nullptr);
}

CComponentLibrary::~CComponentLibrary() = default;

void CComponentLibrary::SetManager(const CComponentManager& manager) {
    m_manager = manager.GetRep();
}

void CComponentLibrary::Reserved() {}

CUniStr CComponentLibrary::GetName() const {
    return CUniStr();
}

int32_t CComponentLibrary::GetCount() const {
    return static_cast<int32_t>(m_entries.size());
}

CComponentInterface* CComponentLibrary::GetFactoryAt(int32_t index) const {
    // Both bounds are tested on the signed index before it subscripts the vector, so an empty
    // table answers null even for index 0.
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_entries[index].factory;
}

CComponentInterface* CComponentLibrary::FindFactory(const CUniStr& className) const {
    for (const Entry& entry : m_entries) {
        if (entry.className.Equals(className)) return entry.factory;
    }
    return nullptr;
}

void CComponentLibrary::AddClass(const CUniStr& className, CComponentInterface* factory) {
    m_entries.push_back(Entry{className, factory});
}

}  // namespace MTBase

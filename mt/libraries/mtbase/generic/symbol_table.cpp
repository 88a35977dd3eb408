/*
 * Gives each distinct name a lasting number by appending it to a vector and returning its
 * position. A lookup hashes the name, takes a chain head from m_heads and follows the next links
 * until the text matches. Intern searches and appends under one hold of the lock, so two threads
 * cannot both add the same name.
 */
#include "mt/libraries/mtbase/generic/symbol_table.h"

#include <new>

#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

constexpr int32_t kErrorSymbol = 10001;

[[noreturn]] void ThrowSymbolError(const CUniStr& message, int32_t line) {
    throw CMTSimpleException(kErrorSymbol, message, "generic", line);
}

}  // namespace

CGenericSymbolTable& CGenericSymbolTable::Instance() {
    // Never destroyed: symbols stay nameable during static destruction.
    static CGenericSymbolTable* const table = new CGenericSymbolTable();
    return *table;
}

CGenericSymbolTable::CGenericSymbolTable(uint32_t maxEntries)
    : m_heads(new MTRefArray<uint32_t>(kChainCount, kEmptyChain)), m_maxEntries(maxEntries) {
    // Pushed directly, so no chain leads here and FindLocked can return 0 for "absent". The Intern
    // calls below then get 1 and 2, matching kTrueIndex and kFalseIndex.
    m_entries.push_back(CSymbolEntry{CUniStr(u"*Invalid_Symbol*"), 0, -1});
    Intern(u"True");
    Intern(u"False");
}

uint32_t CGenericSymbolTable::Hash(const CUniStr& name) {
    uint32_t hash = 0;
    const char16_t* units = name.GetText();
    for (int32_t i = 0; i < name.GetLength(); ++i) {
        if (units[i] <= u' ') {
            CUniStr message(u"Invalid symbol - \"");
            message.Append(name);
            message.Append(CUniStr(u"\" !"));
            ThrowSymbolError(message, __LINE__);
        }
        // Folding the top byte back in keeps early units of a long name significant. "AB" gives
        // 65, then 0x4100 ^ 66 = 16706, so chain 16706 % 1031 = 210.
        hash = (hash << 8) ^ (hash >> 24) ^ units[i];
    }
    return hash;
}

uint32_t CGenericSymbolTable::FindLocked(const CUniStr& name, uint32_t hash) const {
    uint32_t index = (*m_heads)[static_cast<int32_t>(hash % kChainCount)];
    // The link -1 and an empty head both read as 0xFFFFFFFF here, so one bound check ends either
    // case.
    while (index < m_entries.size()) {
        const CSymbolEntry& entry = m_entries[index];
        if (entry.name.Equals(name)) return index;
        index = static_cast<uint32_t>(entry.next);
    }
    return 0;
}

uint32_t CGenericSymbolTable::Intern(const CUniStr& name) {
    CTLockGuard guard(&m_lock);
    const uint32_t hash = Hash(name);
    const uint32_t found = FindLocked(name, hash);
    if (found != 0) return found;
    if (m_entries.size() >= m_maxEntries)
        ThrowSymbolError(CUniStr(u"Symbol table is full"), __LINE__);
    uint32_t& head = (*m_heads)[static_cast<int32_t>(hash % kChainCount)];
    const auto index = static_cast<uint32_t>(m_entries.size());
    try {
        // Links to the old head, which is replaced only after the push succeeds, so a failed
        // allocation leaves the chain intact.
        m_entries.push_back(CSymbolEntry{name, hash, static_cast<int32_t>(head)});
    } catch (const std::bad_alloc&) {
        throw CMemoryError();
    }
    head = index;
    return index;
}

uint32_t CGenericSymbolTable::Intern(const char16_t* name) {
    return Intern(CUniStr(name));
}

uint32_t CGenericSymbolTable::Find(const CUniStr& name) {
    CTLockGuard guard(&m_lock);
    return FindLocked(name, Hash(name));
}

uint32_t CGenericSymbolTable::EnsureInterned(const CUniStr& name) {
    return Intern(name);
}

CUniStr CGenericSymbolTable::GetName(uint32_t index) {
    CTLockGuard guard(&m_lock);
    // Copied out under the lock, because a later append may reallocate m_entries.
    return index < m_entries.size() ? m_entries[index].name : CUniStr();
}

uint32_t CGenericSymbolTable::GetCount() {
    CTLockGuard guard(&m_lock);
    return static_cast<uint32_t>(m_entries.size());
}

}  // namespace MTBase

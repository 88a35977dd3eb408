// CGenericSymbolTable: the process-wide table of symbol names.
//
// Entries are only appended, never moved or removed, so an entry index names
// one symbol for the life of the process. Entry 0 is "*Invalid_Symbol*",
// made with the table and linked into no chain, so it is never found by
// name (interning that name makes an ordinary entry) and index 0 means
// "absent" to Find. "True" and "False" are interned next, as entries 1 and
// 2. The names are chained by hash into 1031 chains; a name is hashed unit
// by unit, h = (h << 8) ^ (h >> 24) ^ u, and lives in chain h % 1031.
//
// A name holding a unit of code 32 or below (a blank or a control
// character) is refused by every operation that takes a name:
// CMTSimpleException 10001 `Invalid symbol - "<name>" !`. A table holds at
// most its limit of entries (by default the most a signed 32-bit chain link
// can name); interning a new name into a full table throws 10001
// "Symbol table is full" and adds nothing.
//
// Every operation holds the table's lock, so any thread may intern and name
// symbols. The process-wide table lives until the process ends, so static
// destructors may still name symbols.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/mt_ref_array.h"
#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

struct CSymbolEntry {
    CUniStr name;
    uint32_t hash;
    int32_t next;  // the next entry of the same chain; -1 ends the chain
};

class CGenericSymbolTable {
  public:
    static constexpr uint32_t kChainCount = 1031;
    static constexpr uint32_t kEmptyChain = 0xFFFFFFFF;
    static constexpr uint32_t kDefaultMaxEntries = 0x7FFFFFFF;
    static constexpr int32_t kTrueIndex = 1;
    static constexpr int32_t kFalseIndex = 2;

    // The process-wide table, made (thread-safely) on first use.
    static CGenericSymbolTable& Instance();

    // A table holding entry 0, "True" and "False"; `maxEntries` (at least
    // 3) bounds the number of entries.
    explicit CGenericSymbolTable(uint32_t maxEntries = kDefaultMaxEntries);
    CGenericSymbolTable(const CGenericSymbolTable&) = delete;
    CGenericSymbolTable& operator=(const CGenericSymbolTable&) = delete;

    // The index of `name`, appending an entry when the name is new.
    uint32_t Intern(const CUniStr& name);
    // The same for a zero-terminated text (null is the empty name).
    uint32_t Intern(const char16_t* name);
    // The index of a name already interned; 0 when there is none.
    uint32_t Find(const CUniStr& name);
    // Interns `name` when Find does not know it; returns its index.
    uint32_t EnsureInterned(const CUniStr& name);

    // The name of entry `index`; empty when there is no such entry.
    CUniStr GetName(uint32_t index);
    uint32_t GetCount();

  private:
    // Hashes `name`, throwing 10001 for a unit of code 32 or below.
    static uint32_t Hash(const CUniStr& name);
    // The entry of `name` in chain `hash % kChainCount`, or 0. The lock
    // must be held.
    uint32_t FindLocked(const CUniStr& name, uint32_t hash) const;

    CQuickLock m_lock;
    std::vector<CSymbolEntry> m_entries;
    CBodyHandle<MTRefArray<uint32_t>> m_heads;
    uint32_t m_maxEntries;
};

}  // namespace MTBase

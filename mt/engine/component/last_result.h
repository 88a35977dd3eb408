// The last result code of each thread on one component.
//
// Each thread keeps its codes in storage of its own, which ends with the
// thread: a thread reads only what it stored itself on this table, 0 when it
// stored nothing, and a new thread never sees a finished thread's codes.
// Reading does not clear. Tables are told apart by a serial number that is
// never given twice, so a table made where a destroyed one stood starts
// empty on every thread. A thread holds one entry for each table it stored
// on until it ends. Safe for all threads without a lock.
#pragma once

#include <cstdint>

namespace Vantrel {

class CLastResultTable {
  public:
    CLastResultTable();
    CLastResultTable(const CLastResultTable&) = delete;
    CLastResultTable& operator=(const CLastResultTable&) = delete;

    void Set(int code);
    int Get() const;

  private:
    const uint64_t m_serial;
};

}  // namespace Vantrel

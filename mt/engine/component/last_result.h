// The last result code of each thread on one component.
//
// Every thread that stored a code has one cell; reading a thread that never
// stored gives 0, and reading does not clear. The cells live as long as the
// table (the component body), whatever happens to the threads. All
// operations are safe for all threads; the table's own mutex is taken for a
// moment only, never around a component operation.
#pragma once

#include <mutex>
#include <thread>
#include <unordered_map>

namespace Vantrel {

class CLastResultTable {
  public:
    void Set(int code);
    int Get() const;

  private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::thread::id, int> m_codes;
};

}  // namespace Vantrel

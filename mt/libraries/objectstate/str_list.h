// CStrList: a list of counted strings that can refuse duplicates and can
// be sorted.
//
// Strings are shared with the caller (copy-on-write), never copied. When
// the list's array cannot grow, every string is released and the list
// becomes empty. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CStrList {
  public:
    // A unique list ignores an Add of a string it already holds (equal by
    // Compare mode 0, which is exact).
    explicit CStrList(bool unique = false) : unique_(unique) {}
    CStrList(const CStrList&) = delete;
    CStrList& operator=(const CStrList&) = delete;

    uint32_t GetCount() const { return count_; }
    // A shared copy of string i; empty at and beyond the count.
    CStrDyn GetAt(uint32_t i) const;
    bool Contains(const CStrDyn& s) const;
    // Makes room for n strings: a capacity below n becomes n + 5.
    void Reserve(uint32_t n);
    void Add(const CStrDyn& s);
    // Sorts into descending Compare mode 0 order; false when the sort
    // failed, leaving the order undefined.
    bool SortDescending();

  private:
    std::unique_ptr<CStrDyn[]> strings_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    bool unique_;
};

}  // namespace MTBase

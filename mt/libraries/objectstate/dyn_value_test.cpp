/*
 * Checks how copies of a CDynValue share a body, split on a change and lose the body when a clone
 * fails, using a small counter whose setter goes through MutableRep.
 */
#include "mt/libraries/objectstate/dyn_value.h"

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

struct CCounterRep : CDynBody {
    CCounterRep* Clone() const { return new (std::nothrow) CCounterRep(*this); }
    int32_t value = 0;
};

class CCounter : public CDynValue<CCounterRep> {
  public:
    // -1 means no body, which differs from the 0 a new body starts with.
    int32_t Get() const { return GetRep() != nullptr ? GetRep()->value : -1; }
    void Set(int32_t value) {
        if (CCounterRep* rep = MutableRep()) rep->value = value;
    }
};

TEST(DynValueTest, CopiesShareUntilChanged) {
    CCounter a;
    EXPECT_EQ(a.Get(), -1);
    a.Set(1);
    a.state = 7;
    CCounter b(a);
    EXPECT_EQ(b.GetRep(), a.GetRep());
    EXPECT_EQ(b.state, 7);
    // Two values hold the body here, so Set clones it for b and a's count falls back to 1.
    b.Set(2);
    EXPECT_NE(b.GetRep(), a.GetRep());
    EXPECT_EQ(a.Get(), 1);
    EXPECT_EQ(b.Get(), 2);
    EXPECT_EQ(a.GetRep()->refcount, 1);
}

TEST(DynValueTest, AssignOfTheSameBodyKeepsTheState) {
    CCounter a;
    a.Set(1);
    CCounter b(a);
    b.state = kObjectStateNoMemory;
    // Both already hold the same body, so Assign returns before it copies the state.
    b = a;
    EXPECT_EQ(b.state, kObjectStateNoMemory);
    CCounter c;
    c.Set(3);
    b = c;
    EXPECT_EQ(b.state, kObjectStateSound);
    EXPECT_EQ(b.Get(), 3);
    EXPECT_EQ(a.GetRep()->refcount, 1);
    b.Release();
    EXPECT_EQ(b.GetRep(), nullptr);
    EXPECT_EQ(c.GetRep()->refcount, 1);
}

TEST(DynValueTest, FailedMakeUniqueStoresNothing) {
    CCounter a;
    a.Set(1);
    CCounter b(a);
    {
        // The clone is refused in this scope, so b gives up its reference and a becomes the only
        // holder.
        ScopedDynHeapFault fault;
        b.Set(2);
    }
    EXPECT_EQ(b.state, kObjectStateNoMemory);
    EXPECT_EQ(b.GetRep(), nullptr);
    EXPECT_EQ(a.Get(), 1);
    EXPECT_EQ(a.GetRep()->refcount, 1);
}

}  // namespace
}  // namespace MTBase

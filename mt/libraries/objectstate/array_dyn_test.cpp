/*
 * Checks the growable array through its public calls: how capacity grows, what reads, writes,
 * inserts and removals do at and past the end, and what copying, assigning and swapping carry
 * over. Many tests build a short array with Numbers, edit it, and compare Contents, size and
 * state. ScopedDynHeapFault makes heap requests fail while it is in scope, so the arrays are
 * filled before it opens. A failed request then shows in the array's state and in the int32_t
 * registered with SetErrorSink.
 */
#include "mt/libraries/objectstate/array_dyn.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

// Defaults of -1 let a test tell a default-constructed element from zeroed memory.
struct IndexPair {
    int32_t first = -1;
    int32_t second = -1;
};

template <typename T>
std::vector<T> Contents(const CArrayDyn<T>& array) {
    std::vector<T> out;
    for (uint32_t i = 0; i < array.GetSize(); ++i) out.push_back(array.GetAt(i));
    return out;
}

// Add's result is dropped here, so call this only while the heap works.
CArrayDyn<int32_t> Numbers(std::initializer_list<int32_t> values) {
    CArrayDyn<int32_t> array;
    for (int32_t v : values) array.Add(v);
    return array;
}

TEST(ArrayDyn, AddGrowsByTheGrowthRule) {
    CArrayDyn<int32_t> array;
    std::vector<uint32_t> capacities;
    std::vector<int> reallocatedAt;
    for (int n = 1; n <= 122; ++n) {
        uint32_t before = array.GetCapacity();
        ASSERT_TRUE(array.Add(n));
        if (array.GetCapacity() != before) {
            capacities.push_back(array.GetCapacity());
            reallocatedAt.push_back(n);
        }
    }
    // Each capacity is the larger of n + 5 and n * 3 / 2 rounded down, n being the count after the
    // Add: 1 gives 6, 6 gives 11, 16 gives 24, 81 gives 121.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{6, 11, 16, 24, 36, 54, 81, 121, 181}));
    // The sixth Add already reallocates at capacity 6: growth comes when the count reaches the
    // capacity, not when it passes it.
    EXPECT_EQ((std::vector<int>(reallocatedAt.begin(), reallocatedAt.begin() + 4)),
              (std::vector<int>{1, 6, 11, 16}));
    EXPECT_EQ(array.GetSize(), 122u);
    EXPECT_EQ(array.GetAt(121), 122);
}

TEST(ArrayDyn, EmptyArray) {
    CArrayDyn<IndexPair> array;
    EXPECT_EQ(array.GetAt(0).first, -1);
    array.RemoveAt(0);
    EXPECT_EQ(array.GetSize(), 0u);
    // Reserving 0 still allocates: the growth rule gives 0 + 5 slots, and the size stays 0.
    EXPECT_TRUE(array.Reserve(0));
    EXPECT_EQ(array.GetCapacity(), 5u);
    EXPECT_EQ(array.GetSize(), 0u);
}

TEST(ArrayDyn, ReadsPastTheEndYieldTheDefaultElement) {
    CArrayDyn<IndexPair> array;
    array.Add(IndexPair{1, 2});
    EXPECT_EQ(array.GetAt(1).first, -1);
    EXPECT_EQ(array.GetAt(UINT32_MAX).second, -1);
    // Unlike GetAt, which falls back to a default element, ElementAt hands out a writable pointer
    // and so needs a null check at the end.
    EXPECT_EQ(array.ElementAt(1), nullptr);
    ASSERT_NE(array.ElementAt(0), nullptr);
    array.ElementAt(0)->second = 5;
    EXPECT_EQ(array.GetAt(0).second, 5);
}

TEST(ArrayDyn, SetAtPastTheSizeExtendsWithDefaultElements) {
    CArrayDyn<std::string> strings;
    strings.Add("a");
    strings.Add("b");
    // Writing index 7 of a two-element array fills slots 2 to 6 with defaults and makes the size
    // 8.
    ASSERT_TRUE(strings.SetAt(7, "h"));
    EXPECT_EQ(Contents(strings), (std::vector<std::string>{"a", "b", "", "", "", "", "", "h"}));

    CArrayDyn<int32_t> numbers = Numbers({1, 2});
    ASSERT_TRUE(numbers.SetAt(7, 8));
    EXPECT_EQ(numbers.GetSize(), 8u);
    EXPECT_EQ(numbers.GetAt(4), 0);  // never-written slots read as zero
    ASSERT_TRUE(numbers.SetAt(0, 9));
    EXPECT_EQ(numbers.GetSize(), 8u);
}

TEST(ArrayDyn, InsertAndRemoveRules) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(CArrayDyn<int32_t>&);
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"insert at size appends", [](CArrayDyn<int32_t>& a) { a.InsertAt(3, 9); }, {1, 2, 3, 9}},
        {"insert at 0 shifts all", [](CArrayDyn<int32_t>& a) { a.InsertAt(0, 9); }, {9, 1, 2, 3}},
        {"insert in the middle", [](CArrayDyn<int32_t>& a) { a.InsertAt(1, 9); }, {1, 9, 2, 3}},
        {"remove first", [](CArrayDyn<int32_t>& a) { a.RemoveAt(0); }, {2, 3}},
        {"remove last", [](CArrayDyn<int32_t>& a) { a.RemoveAt(2); }, {1, 2}},
        {"remove at size drops last", [](CArrayDyn<int32_t>& a) { a.RemoveAt(3); }, {1, 2}},
        {"remove far past drops last", [](CArrayDyn<int32_t>& a) { a.RemoveAt(99); }, {1, 2}},
    };
    for (const Case& c : cases) {
        CArrayDyn<int32_t> array = Numbers({1, 2, 3});
        c.edit(array);
        EXPECT_EQ(Contents(array), c.expected) << c.name;
        // A removal past the end is no error and leaves the state sound, whereas an insert past
        // the size sets it.
        EXPECT_EQ(array.state, kObjectStateSound) << c.name;
    }

    CArrayDyn<int32_t> one = Numbers({1});
    one.RemoveAt(0);
    EXPECT_EQ(one.GetSize(), 0u);
}

// RemoveAt on the last element only lowers the size, so the slot still owns its handle and the
// count stays 2. The next Add assigns over that slot and brings it to 1; RemoveAll lets go of the
// handles at once.
TEST(ArrayDyn, RemovedSlotKeepsItsHandleUntilOverwrittenOrCleared) {
    auto body = std::make_shared<int>(1);
    CArrayDyn<std::shared_ptr<int>> array;
    array.Add(nullptr);
    array.Add(body);
    array.RemoveAt(1);
    EXPECT_EQ(body.use_count(), 2);
    array.Add(nullptr);
    EXPECT_EQ(body.use_count(), 1);
    array.SetAt(0, body);
    array.RemoveAll();
    EXPECT_EQ(body.use_count(), 1);
}

TEST(ArrayDyn, ElementsOfTheArrayItselfCanBeStored) {
    CArrayDyn<std::string> array;
    // Five strings fill the array up to the point where the next Add reallocates. Forty characters
    // exceed the usual in-place string buffer, so the text sits on the heap and a stale reference
    // would not read correctly.
    for (int i = 0; i < 5; ++i) array.Add(std::string(40, static_cast<char>('a' + i)));
    array.Add(array.GetAt(0));  // grows while the argument lives in the old block
    // Index 5 holds the copied 'a' string. Inserting it at 0 shifts that element to index 6, which
    // is checked below, while the argument itself refers into the range being moved.
    array.InsertAt(0, array.GetAt(5));
    array.SetAt(9, array.GetAt(1));
    EXPECT_EQ(array.GetAt(0), std::string(40, 'a'));
    EXPECT_EQ(array.GetAt(6), std::string(40, 'a'));
    EXPECT_EQ(array.GetAt(9), std::string(40, 'a'));
}

// The reference count and sink belong to the array object and survive assignment; elements and
// state come from the source.
TEST(ArrayDyn, AssignCopiesElementsAndStateButKeepsCountAndSink) {
    int32_t ownerState = 0;
    CArrayDyn<int32_t> source = Numbers({4, 5, 6});
    CArrayDyn<int32_t> target = Numbers({1});
    target.SetRefCount(2);
    target.SetErrorSink(&ownerState);
    target = source;
    EXPECT_EQ(Contents(target), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(target.GetRefCount(), 2);

    CArrayDyn<int32_t> failed;
    failed.state = kObjectStateNoMemory;
    target = failed;
    EXPECT_EQ(target.GetSize(), 0u);
    EXPECT_EQ(target.state, kObjectStateNoMemory);
    EXPECT_EQ(ownerState, 0);  // a copied state is not an allocation failure

    // Self-assignment must not drop the elements or reset the state.
    target = target;
    EXPECT_EQ(target.state, kObjectStateNoMemory);
    target = source;
    EXPECT_EQ(target.state, kObjectStateSound);  // a sound source clears the state
}

TEST(ArrayDyn, SwapExchangesContentsAndStatesWithoutAllocating) {
    int32_t ownerState = 0;
    CArrayDyn<int32_t> a = Numbers({1, 2, 3});
    a.SetRefCount(2);
    a.SetErrorSink(&ownerState);
    CArrayDyn<int32_t> b = Numbers({9});
    b.state = kObjectStateNoMemory;
    {
        // With allocation failing, a swap that copied elements would raise the failure count; zero
        // shows that only the blocks changed hands.
        ScopedDynHeapFault fault;
        a.Swap(b);
        EXPECT_EQ(fault.Failures(), 0);
    }
    EXPECT_EQ(Contents(a), (std::vector<int32_t>{9}));
    EXPECT_EQ(a.state, kObjectStateNoMemory);
    EXPECT_EQ(Contents(b), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(b.state, kObjectStateSound);
    EXPECT_EQ(a.GetRefCount(), 2);
    EXPECT_EQ(b.GetRefCount(), 0);
    {
        ScopedDynHeapFault fault;
        a.Reserve(100);  // the sink stayed with a
    }
    EXPECT_EQ(ownerState, kObjectStateNoMemory);
}

// A copy-constructed array reports to the same sink as its source, so the failure in copy reaches
// ownerState. Neither a copy nor a clone inherits the reference count; both start at 0.
TEST(ArrayDyn, CopyTakesTheSinkAndCloneKeepsTheState) {
    int32_t ownerState = 0;
    CArrayDyn<int32_t> source = Numbers({7, 8});
    source.SetErrorSink(&ownerState);
    source.SetRefCount(3);
    CArrayDyn<int32_t> copy(source);
    EXPECT_EQ(copy.GetRefCount(), 0);
    {
        ScopedDynHeapFault fault;
        copy.SetAt(100, 1);
    }
    EXPECT_EQ(ownerState, kObjectStateNoMemory);

    source.state = kObjectStateNoMemory;
    // The caller owns the array that Clone returns, hence the unique_ptr.
    std::unique_ptr<CArrayDyn<int32_t>> clone(source.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Contents(*clone), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(clone->state, kObjectStateNoMemory);
    EXPECT_EQ(clone->GetRefCount(), 0);
}

// SetSize bypasses the growth rule: the capacity becomes just the requested size, shrinking
// included, and 0 leaves no capacity at all. Growing from 3 to 5 keeps the old elements and zeroes
// the new ones.
TEST(ArrayDyn, SetSizeAllocatesExactly) {
    CArrayDyn<int32_t> array = Numbers({1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(array.SetSize(3));
    EXPECT_EQ(array.GetCapacity(), 3u);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_TRUE(array.SetSize(5));
    EXPECT_EQ(array.GetSize(), 5u);
    EXPECT_EQ(array.GetAt(4), 0);
    ASSERT_TRUE(array.SetSize(0));
    EXPECT_EQ(array.GetCapacity(), 0u);
}

TEST(ArrayDyn, FailedAllocationKeepsContentsAndStaysFailed) {
    int32_t ownerState = 0;
    CArrayDyn<int32_t> array = Numbers({1, 2, 3, 4, 5});
    array.SetErrorSink(&ownerState);
    {
        ScopedDynHeapFault fault;
        EXPECT_FALSE(array.Add(6));  // needs capacity 11
        // Each of the four calls needs a larger block than the current 6 slots or, like InsertAt,
        // room for a sixth element, so each makes one failing request.
        EXPECT_FALSE(array.SetAt(20, 6));
        EXPECT_FALSE(array.InsertAt(0, 6));
        EXPECT_FALSE(array.SetSize(40));
        EXPECT_EQ(fault.Failures(), 4);
    }
    EXPECT_EQ(array.state, kObjectStateNoMemory);
    EXPECT_EQ(ownerState, kObjectStateNoMemory);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{1, 2, 3, 4, 5}));

    // The failed state is sticky: Add first grows from 6 to 11 slots, then refuses to store
    // because of the earlier failure. Calls that need no growth, such as SetAt on an existing
    // index, still succeed.
    EXPECT_FALSE(array.Add(6));  // the growth succeeds, the state stays
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(array.GetCapacity(), 11u);
    EXPECT_TRUE(array.Reserve(2));  // already addressable: no state check
    EXPECT_TRUE(array.SetAt(0, 0));
    EXPECT_EQ(array.state, kObjectStateNoMemory);
}

TEST(ArrayDyn, IndicesPastTheEndFailWithoutWriting) {
    CArrayDyn<int32_t> array = Numbers({1, 2});
    // With two elements, index 2 would append but 3 would leave a gap. InsertAt refuses that,
    // where SetAt would extend, and reports it through the same state as a failed allocation.
    EXPECT_FALSE(array.InsertAt(3, 9));
    EXPECT_EQ(array.state, kObjectStateNoMemory);
    EXPECT_EQ(Contents(array), (std::vector<int32_t>{1, 2}));

    // Capacities that would not fit 32 bits fail as an allocation does.
    CArrayDyn<int32_t> huge = Numbers({1, 2, 3});
    // One and a half times 0xF0000000 is 0x168000000, which needs 33 bits; UINT32_MAX + 1 would
    // wrap to 0.
    EXPECT_FALSE(huge.SetAt(0xF0000000u, 4));
    EXPECT_FALSE(huge.SetAt(UINT32_MAX, 4));
    EXPECT_FALSE(huge.Reserve(0xF0000000u));
    EXPECT_EQ(huge.state, kObjectStateNoMemory);
    EXPECT_EQ(Contents(huge), (std::vector<int32_t>{1, 2, 3}));
}

// Counts down successful default constructions and throws once throwAfter is 0; a negative value
// disables throwing. The counter is static, so a test that arms it must set it back to -1.
struct Fragile {
    static inline int throwAfter = -1;
    Fragile() {
        if (throwAfter == 0) throw std::runtime_error("no");
        if (throwAfter > 0) --throwAfter;
    }
    int value = 3;
};

TEST(ArrayDyn, ThrowingElementConstructorLeavesTheArrayUnchanged) {
    CArrayDyn<Fragile> array;
    array.Add(Fragile());
    Fragile::throwAfter = 3;
    // Three elements of the new block are constructed and the fourth throws. The old block must
    // still be in place then, with size 1 and capacity 6.
    EXPECT_THROW(array.Reserve(50), std::runtime_error);
    Fragile::throwAfter = -1;
    EXPECT_EQ(array.GetSize(), 1u);
    EXPECT_EQ(array.GetCapacity(), 6u);
    EXPECT_EQ(array.state, kObjectStateSound);
}

}  // namespace
}  // namespace MTBase

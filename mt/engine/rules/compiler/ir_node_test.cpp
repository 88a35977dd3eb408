/*
 * Checks tuple and tuple-list handles: defaults, copy on write, interned operands, list storage
 * and its limit. Reference counts are compared directly to show when a body is shared, split or
 * released. The allocation and trace hooks are global to the program, so each test that sets one
 * puts the previous hook back straight after the call under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/rules/compiler/ir_node.h"
#include "mt/engine/rules/compiler/ir_node_list.h"
#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CIrNodeRef Tuple(uint8_t opcode) {
    CIrNodeRef tuple;
    tuple.SetOpcode(opcode);
    return tuple;
}

std::vector<std::string> traced;

void Trace(const char* text) {
    traced.emplace_back(text);
}

TEST(IrNodeTest, DefaultsAndCopyOnWrite) {
    CIrNodeRef empty;
    EXPECT_EQ(empty.GetOpcode(), 0);
    EXPECT_EQ(Text(empty.GetPrimaryPosition().Format()), "1");
    EXPECT_EQ(Text(empty.GetSecondPosition().Format()), "1");

    CIrNodeRef tuple;
    ASSERT_TRUE(tuple.MakeUnique());
    // A new body is not the same as no body: its primary position has nine levels, all 255 after
    // the first, while the second position is the root in both cases.
    EXPECT_EQ(Text(tuple.GetPrimaryPosition().Format()), "1.255.255.255.255.255.255.255.255");
    EXPECT_EQ(Text(tuple.GetSecondPosition().Format()), "1");
    // The OR of the fields is 0 only when every one of them is 0.
    EXPECT_EQ(tuple.GetClass() | tuple.GetPartOfSpeech() | tuple.GetExtra() | tuple.GetAddress() |
                  tuple.GetConstantIndex() | tuple.GetOptionalMark(),
              0);

    tuple.SetOpcode(17);
    tuple.SetClass(144);
    CIrNodeRef copy = tuple;
    EXPECT_EQ(copy.GetRefCount(), 2);
    // The first setter on the shared handle splits the body. Class 144, set before the split, must
    // be in both; the later opcode and part of speech only in the copy.
    copy.SetOpcode(49);
    copy.SetPartOfSpeech(3);
    EXPECT_EQ(tuple.GetOpcode(), 17);
    EXPECT_EQ(tuple.GetPartOfSpeech(), 0);
    EXPECT_EQ(copy.GetOpcode(), 49);
    EXPECT_EQ(copy.GetClass(), 144);
    EXPECT_EQ(tuple.GetRefCount(), 1);

    // No body to be had: status 3000, the setter does nothing.
    CIrNodeRef starved;
    // Makes every allocation fail for the one setter call below.
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    starved.SetOpcode(22);
    DynHeapSetFailHook(previous);
    EXPECT_EQ(starved.state, kObjectStateNoMemory);
    EXPECT_TRUE(starved.IsEmpty());
}

TEST(IrNodeTest, AddressesAndConstantsAreInterned) {
    CProcedureOperands operands;
    CNodePath path;
    path.AppendStep(kNodeStepChild, 2);
    const CNodeAddress address(0, path, kNodeAddressOwn, kNodeAddressFirst, 0, 0);

    CIrNodeRef a = Tuple(19);
    CIrNodeRef b = Tuple(20);
    CIrNodeRef none = Tuple(21);
    a.SetAddress(operands, address);
    // A separate but equal address object must get the same index, so the match is by value and
    // not by identity.
    b.SetAddress(operands, CNodeAddress(address));
    none.SetAddress(operands, CNodeAddress());
    EXPECT_EQ(a.GetAddress(), 1);
    EXPECT_EQ(b.GetAddress(), 1);
    EXPECT_EQ(none.GetAddress(), 0);
    // One is the address added above, the other the empty address at index 0.
    EXPECT_EQ(operands.GetNodeAddressCount(), 2u);

    a.SetConstant(operands, CVarDyn::ConstructStr("abc"));
    EXPECT_EQ(a.GetConstantIndex(), 1);
    EXPECT_EQ(Text(a.GetConstant(operands).text), "abc");
    EXPECT_EQ(b.GetConstant(operands).type, kVarDynEmpty);
}

TEST(IrNodeListTest, Storage) {
    CIrNodeListRef ref;
    CIrNodeList* list = ref.MakeUnique();
    ASSERT_NE(list, nullptr);
    const CIrNodeRef tuple = Tuple(22);
    list->Append(tuple);
    // The first append needs room for 1 list entry and the storage grows to 1 + 8.
    EXPECT_EQ(list->GetCapacity(), 9u);
    EXPECT_EQ(tuple.GetRefCount(), 2);
    list->Append(Tuple(25));
    // Appending a list to itself must read only the two tuples it began with, giving 22, 25, 22,
    // 25.
    list->AppendAll(*list);
    ASSERT_EQ(ref.Count(), 4u);
    EXPECT_EQ(ref.GetAt(2).GetOpcode(), 22);
    EXPECT_EQ(ref.GetAt(3).GetOpcode(), 25);
    list->SetAt(1, Tuple(54));
    // Index 9 lies beyond the count of 4, so nothing is stored.
    list->SetAt(9, Tuple(54));
    EXPECT_EQ(ref.GetAt(1).GetOpcode(), 54);
    EXPECT_EQ(ref.Count(), 4u);

    // Past the end: the empty tuple and 3002.
    EXPECT_TRUE(ref.GetAt(4).IsEmpty());
    EXPECT_EQ(list->state, kIrNodeListPastEnd);
    EXPECT_TRUE(CIrNodeListRef().GetAt(0).IsEmpty());

    // A shared list is copied before a change; the last release frees
    // every tuple.
    CIrNodeListRef shared = ref;
    CIrNodeList* own = shared.MakeUnique();
    ASSERT_NE(own, list);
    own->Append(Tuple(23));
    EXPECT_EQ(shared.Count(), 5u);
    EXPECT_EQ(ref.Count(), 4u);
    // One reference is the local handle, two are entries 0 and 2 of the first list, and two are
    // the same entries of the copied list.
    EXPECT_EQ(tuple.GetRefCount(), 5);
    shared.Release();
    EXPECT_EQ(tuple.GetRefCount(), 3);
    CIrNodeListRef second = ref;
    ref.Release();
    // `second` still holds the same list body, so releasing `ref` frees no tuple.
    EXPECT_EQ(tuple.GetRefCount(), 3);
    second.Release();
    EXPECT_EQ(tuple.GetRefCount(), 1);
    EXPECT_EQ(second.Get(), nullptr);
}

TEST(IrNodeListTest, TooManyTuples) {
    CIrNodeListRef ref;
    CIrNodeList* list = ref.MakeUnique();
    // The exact limit is still allowed; only the append after the list is full goes over it.
    EXPECT_TRUE(list->Reserve(kIrNodeListMax));
    const CIrNodeRef tuple = Tuple(22);
    for (uint32_t i = 0; i < kIrNodeListMax; ++i) list->Append(tuple);
    ASSERT_EQ(list->GetCount(), kIrNodeListMax);
    EXPECT_EQ(list->state, 0);

    traced.clear();
    const DynTraceHook previous = DynSetTraceHook(Trace);
    list->Append(tuple);
    DynSetTraceHook(previous);
    EXPECT_EQ(traced, (std::vector<std::string>{"Too many tuples"}));
    EXPECT_EQ(list->state, kIrNodeListTooMany);
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(list->GetCapacity(), 0u);
    // Going over the limit drops the entries already stored too, which leaves only the local
    // handle.
    EXPECT_EQ(tuple.GetRefCount(), 1);
}

}  // namespace
}  // namespace MTBase

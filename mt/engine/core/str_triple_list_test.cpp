/*
 * Checks the list's reads, edits and sharing, the last by comparing body and text pointers as well
 * as contents. One test covers indexes inside and outside the list; the other shows that changing
 * a copy leaves the source alone, even when the clone cannot be allocated.
 */
#include "mt/engine/core/str_triple_list.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrTripleListTest, AddReadAndReplace) {
    CStrTripleList list;
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(Text(list.GetFirstAt(0)), "");

    list.AddPair("I'm", "I am");
    list.AddTriple("here", "aqu\xED", "adv");
    list.SetExtra("I'm here");
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(Text(list.GetFirstAt(0)), "I'm");
    EXPECT_EQ(Text(list.GetSecondAt(0)), "I am");
    EXPECT_EQ(Text(list.GetThirdAt(0)), "");
    EXPECT_EQ(Text(list.GetThirdAt(1)), "adv");
    EXPECT_EQ(Text(list.GetExtra()), "I'm here");

    list.SetFirstSecondAt(1, "there", "all\xED");
    EXPECT_EQ(Text(list.GetFirstAt(1)), "there");
    EXPECT_EQ(Text(list.GetThirdAt(1)), "adv");
    // Indexes outside the list read empty and are never written.
    for (int32_t i : {-1, 2, 100}) {
        // With 2 triples in the list, 2 is the first index past the end and -1 tests the sign; the
        // count after the loop shows that no write appended a triple.
        list.SetFirstSecondAt(i, "x", "y");
        EXPECT_EQ(Text(list.GetFirstAt(i)), "") << i;
        EXPECT_EQ(Text(list.GetSecondAt(i)), "") << i;
    }
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(StrTripleListTest, CopyBeforeChange) {
    CStrTripleList list;
    list.AddPair("a", "b");
    list.SetExtra("extra");
    CStrTripleList copy;
    copy = list;
    ASSERT_EQ(copy.GetRep(), list.GetRep());

    copy.AddPair("c", "d");
    EXPECT_NE(copy.GetRep(), list.GetRep());
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(Text(copy.GetFirstAt(0)), "a");
    // Equal pointers, not just equal text, show that the clone shares its strings with the source.
    EXPECT_EQ(copy.GetRep()->extra.GetText(), list.GetRep()->extra.GetText());
    EXPECT_EQ(copy.GetRep()->items.GetAt(0).first.GetText(),
              list.GetRep()->items.GetAt(0).first.GetText());

    CStrTripleList third(list);
    ScopedDynHeapFault fault;
    // The handle still shares its body with list, so this write needs a clone. The failing heap
    // gives none, and only this handle loses its contents.
    third.SetExtra("lost");
    EXPECT_EQ(third.state, kObjectStateNoMemory);
    EXPECT_EQ(third.GetCount(), 0u);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Text(list.GetExtra()), "extra");
}

}  // namespace
}  // namespace MTBase

/*
 * Checks the trace text that Format builds from an address, and that constructing or copying an
 * address shares the path's body. The format cases are a table of addresses with their expected
 * texts; ChildPath supplies one-step paths for both tests.
 */
#include "mt/engine/core/node_address.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CNodePath ChildPath(uint8_t child) {
    CNodePath path;
    path.AppendStep(kNodeStepChild, child);
    return path;
}

TEST(NodeAddressTest, Format) {
    // Values outside the named ones are covered too: side 7 prints Target because Format tests for
    // nonzero, part 5 and pair index -9 add nothing, and name index 22, one past the table, falls
    // back to Unknown.
    const struct {
        CNodeAddress address;
        const char* text;
    } cases[] = {
        {CNodeAddress(), "Source"},
        {CNodeAddress(1, ChildPath(1), kNodeAddressPrimary, kNodeAddressFirst, kNodeAddressByName,
                      3),
         "CurNode.Child(1).Primary.CPair[First].Trans[Verb].Target"},
        {CNodeAddress(0, CNodePath(), kNodeAddressReferents, 2, kNodeAddressLast, 0),
         "Referents.CPair[2].Trans[Last].Source"},
        {CNodeAddress(7, ChildPath(2), kNodeAddressOwn, kNodeAddressLast, 4, 0),
         "CurNode.Child(2).CPair[Last].Trans[4].Target"},
        {CNodeAddress(0, CNodePath(), 5, -9, kNodeAddressFirst, 0), "Trans[First].Source"},
        // The trace names have their own numbering: 14 is "Note", 17 "Pers Pronoun".
        {CNodeAddress(0, CNodePath(), 0, 0, kNodeAddressByName, 14), "Trans[Note].Source"},
        {CNodeAddress(0, CNodePath(), 0, 0, kNodeAddressByName, 17), "Trans[Pers Pronoun].Source"},
        {CNodeAddress(0, CNodePath(), 0, 0, kNodeAddressByName, 21), "Trans[Grammatical].Source"},
        {CNodeAddress(0, CNodePath(), 0, 0, kNodeAddressByName, 22), "Trans[Unknown].Source"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.address.Format()), c.text);
}

TEST(NodeAddressTest, ConstructionSharesThePath) {
    const CNodePath path = ChildPath(3);
    const CNodeAddress address(1, path, kNodeAddressPrimary, 2, kNodeAddressByName, 4);
    EXPECT_EQ(address.reserved, 0);
    // Equal bodies mean that the address refers to the same path storage instead of holding its
    // own copy of the steps.
    EXPECT_EQ(address.path.GetBody(), path.GetBody());
    EXPECT_EQ(address.part, kNodeAddressPrimary);
    EXPECT_EQ(address.side, 1);
    EXPECT_EQ(address.pairIndex, 2);
    EXPECT_EQ(address.translationIndex, kNodeAddressByName);
    EXPECT_EQ(address.nameIndex, 4);

    const CNodeAddress copy = address;
    EXPECT_EQ(copy.path.GetBody(), path.GetBody());
}

}  // namespace
}  // namespace MTBase

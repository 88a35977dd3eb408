/*
 * Tests the graph by walking byte strings through it and by inspecting its edges. A small helper
 * repeats the walk rule: take the edge for each byte, stop at a result, otherwise move on. The
 * walks check both the verdict and where it falls, or the node reached without one. A second test
 * covers the structure, which sample strings alone could not prove.
 */
#include "comserver/common/codepage/code_type_graph.h"

#include <gtest/gtest.h>

#include <string>

namespace comserver {
namespace {

// A walk either has a code, a deciding index and a null node, or code 0, index -1 and the node
// where it stopped.
struct Walk {
    int32_t code = 0;                            // 0: undecided
    int decidedAt = -1;                          // index of the deciding byte
    const CodeTypeNode* node = &kCodeTypeStart;  // where an undecided walk stands
};

// An empty string returns the initial state: undecided, at the start node.
Walk WalkBytes(const std::string& bytes) {
    Walk walk;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const CodeTypeEdge& edge = walk.node->EdgeFor(static_cast<uint8_t>(bytes[i]));
        if (edge.Kind == kCodeTypeResult) {
            walk.code = edge.Code;
            walk.decidedAt = static_cast<int>(i);
            // Cleared so that a decided walk compares equal to the nullptr in its table row.
            walk.node = nullptr;
            return walk;
        }
        walk.node = edge.Next;
    }
    return walk;
}

TEST(CodeTypeGraph, Walks) {
    // Indexes count from 0. In C6 FC the first byte moves to kCodeTypeAfterA1DF and FC decides
    // EUC-JP at index 1. Bytes in A1-DF alternate between that node and the start, so four of them
    // end at the start and three end after A1-DF. No row contains a zero byte, which would cut the
    // string short when it is built from the literal.
    const struct {
        const char* name;
        std::string bytes;
        int32_t code;
        int decidedAt;
        const CodeTypeNode* node;  // for undecided walks
    } cases[] = {
        {"Shift-JIS kanji", "\x93\xFA\x96\x7B", kCodeTypeShiftJis, 0, nullptr},
        {"EUC-JP kanji", "\xC6\xFC\xCB\xDC", kCodeTypeEucJp, 1, nullptr},
        {"ESC $ B", "\x1B\x24\x42", kCodeTypeJisEscDollarB, 2, nullptr},
        {"ESC $ @", "ab\x1B\x24\x40", kCodeTypeJisEscDollarAt, 4, nullptr},
        {"ESC K", "\x1B\x4B", kCodeTypeJisEscK, 1, nullptr},
        {"ESC $ A", "\x1B\x24\x41", 0, -1, &kCodeTypeStart},
        {"ESC then other", "\x1B\x28\x42", 0, -1, &kCodeTypeStart},
        {"ESC, byte consumed", "\x1B\x1B\x24\x42", 0, -1, &kCodeTypeStart},
        {"EUC-JP hiragana", "\xA4\xA2\xA4\xA4", 0, -1, &kCodeTypeStart},
        {"half-width katakana", "\xB1\xB2\xB3", 0, -1, &kCodeTypeAfterA1DF},
        {"A1-DF then A0", "\xB1\xA0", 0, -1, &kCodeTypeUndecided},
        {"undecided stays", "\xB1\xA0\x41", 0, -1, &kCodeTypeUndecided},
        {"undecided returns", "\xB1\xA0\x20", 0, -1, &kCodeTypeStart},
        {"undecided then Shift-JIS", "\xB1\xFF\x41\x8F", kCodeTypeShiftJis, 3, nullptr},
        {"undecided then EUC-JP", "\xB1\xA0\xFD", kCodeTypeEucJp, 2, nullptr},
        {"E0 40", "\xE0\x40", kCodeTypeShiftJis, 1, nullptr},
        {"E0 FD", "\xE0\xFD", kCodeTypeEucJp, 1, nullptr},
        {"E0 A1", "\xE0\xA1", 0, -1, &kCodeTypeStart},
        {"8E then katakana", "\x8E\xB1", 0, -1, &kCodeTypeStart},
        {"8E then FC", "\x8E\xFC", kCodeTypeShiftJis, 1, nullptr},
        {"F0-FE", "abc\xF5", kCodeTypeEucJp, 3, nullptr},
        {"A1-DF then 00-9F", "\xDF\x7F", kCodeTypeShiftJis, 1, nullptr},
        {"ASCII", "Plain text, 7 bits.\r\n", 0, -1, &kCodeTypeStart},
    };
    for (const auto& c : cases) {
        const Walk walk = WalkBytes(c.bytes);
        EXPECT_EQ(walk.code, c.code) << c.name;
        EXPECT_EQ(walk.decidedAt, c.decidedAt) << c.name;
        EXPECT_EQ(walk.node, c.node) << c.name;
    }
}

// Every node has an edge for every byte, and each edge is of its kind only.
TEST(CodeTypeGraph, EveryByteFindsAWellFormedEdge) {
    // A node added to the graph has to be added to this list too, or its edges go unchecked.
    for (const CodeTypeNode* node :
         {&kCodeTypeStart, &kCodeTypeEsc, &kCodeTypeEscDollar, &kCodeTypeAfter8E,
          &kCodeTypeAfterE0EF, &kCodeTypeAfterA1DF, &kCodeTypeUndecided}) {
        EXPECT_EQ(node->Edges.back()->Low, 0x00);
        EXPECT_EQ(node->Edges.back()->High, 0xFF);
        for (const CodeTypeEdge* edge : node->Edges) {
            if (edge->Kind == kCodeTypeResult) {
                // A result edge must carry one of the codes 2 to 6 and no target, since a walk
                // ends there.
                EXPECT_TRUE(edge->Code >= 2 && edge->Code <= 6 && edge->Next == nullptr);
            } else {
                EXPECT_TRUE(edge->Kind == kCodeTypeMove && edge->Code == 0 &&
                            edge->Next != nullptr);
            }
        }
    }
    // Only 0xA0 and 0xFF reach the last edge after a byte 0xA1-0xDF.
    for (int b = 0; b < 256; ++b) {
        // Result edges have a null Next, so they count as not reaching kCodeTypeUndecided. The
        // counter is an int because a uint8_t would wrap before 256 and the loop would not end.
        const CodeTypeEdge& edge = kCodeTypeAfterA1DF.EdgeFor(static_cast<uint8_t>(b));
        EXPECT_EQ(edge.Next == &kCodeTypeUndecided, b == 0xA0 || b == 0xFF) << b;
    }
}

}  // namespace
}  // namespace comserver

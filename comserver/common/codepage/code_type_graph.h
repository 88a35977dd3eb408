// The transition graph that tells the Japanese byte encodings apart: 7-bit
// JIS with its escape sequences, EUC-JP and Shift-JIS.
//
// A walk starts at kCodeTypeStart. Each byte takes the first edge of the
// current node whose range holds it (every node ends with an edge for
// 0x00-0xFF) and is consumed: a result edge ends the walk with its code, a
// move edge makes its node current. A text that ends first leaves the
// question undecided; plain ASCII never decides it.
//
// The graph is constant data, complete before any code runs, and may be
// walked by any number of threads at once.
#pragma once

#include <cstdint>
#include <span>

namespace comserver {

struct CodeTypeNode;

// Edge kinds.
inline constexpr int32_t kCodeTypeMove = 0;    // move to Next
inline constexpr int32_t kCodeTypeResult = 1;  // the walk ends with Code

// Result codes.
inline constexpr int32_t kCodeTypeJisEscK = 2;         // 1B 4B: 7-bit JIS
inline constexpr int32_t kCodeTypeEucJp = 3;           // bytes only EUC-JP holds there
inline constexpr int32_t kCodeTypeShiftJis = 4;        // bytes only Shift-JIS holds there
inline constexpr int32_t kCodeTypeJisEscDollarB = 5;   // 1B 24 42: 7-bit JIS
inline constexpr int32_t kCodeTypeJisEscDollarAt = 6;  // 1B 24 40: 7-bit JIS

struct CodeTypeEdge {
    uint8_t Low;               // lowest byte of the edge
    uint8_t High;              // highest byte of the edge
    int32_t Kind;              // kCodeTypeMove or kCodeTypeResult
    int32_t Code;              // result code (result edges only, else 0)
    const CodeTypeNode* Next;  // node to move to (move edges only, else null)

    bool Holds(uint8_t byte) const { return Low <= byte && byte <= High; }
};

// An ordered list of edges; one edge may stand in several nodes.
struct CodeTypeNode {
    std::span<const CodeTypeEdge* const> Edges;

    // The first edge that holds `byte`; there always is one.
    const CodeTypeEdge& EdgeFor(uint8_t byte) const;
};

extern const CodeTypeNode kCodeTypeStart;  // where every walk begins
extern const CodeTypeNode kCodeTypeEsc;
extern const CodeTypeNode kCodeTypeEscDollar;
extern const CodeTypeNode kCodeTypeAfter8E;
extern const CodeTypeNode kCodeTypeAfterE0EF;
extern const CodeTypeNode kCodeTypeAfterA1DF;
extern const CodeTypeNode kCodeTypeUndecided;

}  // namespace comserver

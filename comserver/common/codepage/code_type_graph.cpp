/*
 * Builds the constant graph that classifies Japanese bytes, and looks up the edge for a byte.
 * Edges point to nodes, nodes view arrays of edge pointers, and the arrays point back to the
 * edges. This cycle can be a compile-time constant because only addresses of static objects are
 * stored. Within a node the order of edges matters where ranges overlap, so the catch-all edge has
 * to stay last.
 */
#include "comserver/common/codepage/code_type_graph.h"

namespace comserver {
namespace {

// Takes the address of a node that the header only declares, which is how an edge can lead to a
// node defined further down.
constexpr CodeTypeEdge Move(uint8_t low, uint8_t high, const CodeTypeNode& next) {
    return {low, high, kCodeTypeMove, 0, &next};
}

constexpr CodeTypeEdge Result(uint8_t low, uint8_t high, int32_t code) {
    return {low, high, kCodeTypeResult, code, nullptr};
}

// Edges that stand in several nodes.
constinit const CodeTypeEdge kAnyToStart = Move(0x00, 0xFF, kCodeTypeStart);
constinit const CodeTypeEdge kAnyToUndecided = Move(0x00, 0xFF, kCodeTypeUndecided);
constinit const CodeTypeEdge kControlToStart = Move(0x00, 0x3F, kCodeTypeStart);
// 0x8E is left out between this range and the next: it leads a Shift-JIS pair but also announces a
// half-width katakana in EUC-JP, so the byte after it has to decide.
constinit const CodeTypeEdge k81To8DShiftJis = Result(0x81, 0x8D, kCodeTypeShiftJis);
constinit const CodeTypeEdge k8FTo9FShiftJis = Result(0x8F, 0x9F, kCodeTypeShiftJis);
constinit const CodeTypeEdge k40To7EShiftJis = Result(0x40, 0x7E, kCodeTypeShiftJis);
constinit const CodeTypeEdge k80ToA0ShiftJis = Result(0x80, 0xA0, kCodeTypeShiftJis);
constinit const CodeTypeEdge kF0ToFEEucJp = Result(0xF0, 0xFE, kCodeTypeEucJp);
constinit const CodeTypeEdge kFDToFEEucJp = Result(0xFD, 0xFE, kCodeTypeEucJp);

// kCodeTypeStart
constinit const CodeTypeEdge kEscToEsc = Move(0x1B, 0x1B, kCodeTypeEsc);
constinit const CodeTypeEdge k8EToAfter8E = Move(0x8E, 0x8E, kCodeTypeAfter8E);
// Such a byte is a whole half-width katakana in Shift-JIS but the first half of a pair in EUC-JP,
// so it proves nothing alone.
constinit const CodeTypeEdge kA1ToDFToAfterA1DF = Move(0xA1, 0xDF, kCodeTypeAfterA1DF);
constinit const CodeTypeEdge kE0ToEFToAfterE0EF = Move(0xE0, 0xEF, kCodeTypeAfterE0EF);
// kCodeTypeEsc
constinit const CodeTypeEdge kDollarToEscDollar = Move(0x24, 0x24, kCodeTypeEscDollar);
constinit const CodeTypeEdge kKJis = Result(0x4B, 0x4B, kCodeTypeJisEscK);
// kCodeTypeEscDollar
constinit const CodeTypeEdge kBJis = Result(0x42, 0x42, kCodeTypeJisEscDollarB);
constinit const CodeTypeEdge kAtJis = Result(0x40, 0x40, kCodeTypeJisEscDollarAt);
// kCodeTypeAfter8E
constinit const CodeTypeEdge kE0ToFCShiftJis = Result(0xE0, 0xFC, kCodeTypeShiftJis);
// kCodeTypeAfterA1DF
constinit const CodeTypeEdge k00To9FShiftJis = Result(0x00, 0x9F, kCodeTypeShiftJis);
constinit const CodeTypeEdge kA1ToDFToStart = Move(0xA1, 0xDF, kCodeTypeStart);
constinit const CodeTypeEdge kE0ToEFToStart = Move(0xE0, 0xEF, kCodeTypeStart);

// All ranges but the last are disjoint. ASCII other than ESC, and 0x80, 0xA0 and 0xFF, fall
// through to the last edge and stay here.
constinit const CodeTypeEdge* const kStartEdges[] = {
    &kEscToEsc,          &k81To8DShiftJis, &k8FTo9FShiftJis,    &k8EToAfter8E,
    &kA1ToDFToAfterA1DF, &kF0ToFEEucJp,    &kE0ToEFToAfterE0EF, &kAnyToStart,
};
constinit const CodeTypeEdge* const kEscEdges[] = {&kDollarToEscDollar, &kKJis, &kAnyToStart};
constinit const CodeTypeEdge* const kEscDollarEdges[] = {&kBJis, &kAtJis, &kAnyToStart};
// 0xA1-0xDF has no edge of its own because it fits both encodings; it returns to the start without
// a verdict.
constinit const CodeTypeEdge* const kAfter8EEdges[] = {&k40To7EShiftJis, &k80ToA0ShiftJis,
                                                       &kE0ToFCShiftJis, &kAnyToStart};
// 0xA1-0xFC can follow in both encodings, so E0 A1 returns to the start, while E0 40 means
// Shift-JIS and E0 FD means EUC-JP.
constinit const CodeTypeEdge* const kAfterE0EFEdges[] = {&k40To7EShiftJis, &k80ToA0ShiftJis,
                                                         &kFDToFEEucJp, &kAnyToStart};
// The fifth to eighth edges lie within the first two and are never taken;
// only 0xA0 and 0xFF reach the last.
constinit const CodeTypeEdge* const kAfterA1DFEdges[] = {
    &k00To9FShiftJis, &kF0ToFEEucJp,    &kA1ToDFToStart, &kE0ToEFToStart,  &kControlToStart,
    &k81To8DShiftJis, &k8FTo9FShiftJis, &kFDToFEEucJp,   &kAnyToUndecided,
};
// Bytes such as 0x41, 0x8E or 0xB1 match only the last edge and keep the walk here.
constinit const CodeTypeEdge* const kUndecidedEdges[] = {
    &kControlToStart, &k81To8DShiftJis, &k8FTo9FShiftJis, &kFDToFEEucJp, &kAnyToUndecided,
};

}  // namespace

constinit const CodeTypeNode kCodeTypeStart{kStartEdges};
constinit const CodeTypeNode kCodeTypeEsc{kEscEdges};
constinit const CodeTypeNode kCodeTypeEscDollar{kEscDollarEdges};
constinit const CodeTypeNode kCodeTypeAfter8E{kAfter8EEdges};
constinit const CodeTypeNode kCodeTypeAfterE0EF{kAfterE0EFEdges};
constinit const CodeTypeNode kCodeTypeAfterA1DF{kAfterA1DFEdges};
constinit const CodeTypeNode kCodeTypeUndecided{kUndecidedEdges};

// Scans in list order, so an earlier edge wins over a later one that overlaps it. A new node needs
// a non-empty list with a 0x00-0xFF edge at its end.
const CodeTypeEdge& CodeTypeNode::EdgeFor(uint8_t byte) const {
    for (const CodeTypeEdge* edge : Edges) {
        if (edge->Holds(byte)) return *edge;
    }
    return *Edges.back();  // the last edge holds every byte
}

}  // namespace comserver

// The output pieces of parse-tree nodes: a node's text, trimmed of spaces
// at both ends, gives one output word per space-separated piece (two
// spaces in a row give an empty piece between them; an empty text gives
// none), except that a markup tag with attributes (<a href="x">) is one
// piece. The generation emits the pieces in tree order, and the clean-up
// counts them the same way to find the node of an output word.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/libraries/objectstate/str_dyn.h"

// The node's text without spaces at either end; empty for the empty node.
inline MTBase::CStrDyn TrimmedNodeText(const CTreeNode& node) {
    if (node.IsEmpty()) return MTBase::CStrDyn();
    MTBase::CStrDyn text = node.GetRep()->GetText();
    text.TrimChar(' ');
    return text;
}

// Whether a trimmed text is one markup tag: "<" and ">" at its ends and
// neither within.
inline bool IsWholeTag(const char* bytes, uint32_t length) {
    if (length < 3 || bytes[0] != '<' || bytes[length - 1] != '>') return false;
    for (uint32_t i = 1; i + 1 < length; ++i) {
        if (bytes[i] == '<' || bytes[i] == '>') return false;
    }
    return true;
}

// Calls f(piece, isLast) for each piece of a trimmed text, in order.
template <typename F>
void ForEachPiece(const MTBase::CStrDyn& text, F&& f) {
    const char* bytes = text.GetText();
    const uint32_t length = text.GetLength();
    if (IsWholeTag(bytes, length)) {
        f(text, true);
        return;
    }
    uint32_t start = 0;
    while (start < length) {
        uint32_t end = start;
        while (end < length && bytes[end] != ' ') ++end;
        const bool last = end >= length;
        f(start == 0 && last ? text : text.Mid(start, end - start), last);
        start = end + 1;
    }
}

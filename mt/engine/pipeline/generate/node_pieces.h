// The output pieces of parse-tree nodes: a node's text, trimmed of spaces
// at both ends, gives one output word per space-separated piece (two
// spaces in a row give an empty piece between them; an empty text gives
// none), except that a markup tag with attributes (<a href="x">) is one
// piece. The generation emits the pieces in tree order, and the clean-up
// counts them the same way to find the node of an output word.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/pipeline/generate/markup_tag.h"
#include "mt/libraries/objectstate/str_dyn.h"

// The node's text without spaces at either end; empty for the empty node.
inline MTBase::CStrDyn TrimmedNodeText(const CTreeNode& node) {
    if (node.IsEmpty()) return MTBase::CStrDyn();
    MTBase::CStrDyn text = node.GetRep()->GetText();
    text.TrimChar(' ');
    return text;
}

// Calls f(piece, isLast) for each piece of a trimmed text, in order.
template <typename F>
void ForEachPiece(const MTBase::CStrDyn& text, F&& f) {
    const char* bytes = text.GetText();
    const uint32_t length = text.GetLength();
    if (IsMarkupTag(std::string_view(bytes, length))) {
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

// What the output generation writes into a word link about the target
// side of a tree node: the chosen translation's texts and its grammatical
// attributes.
#pragma once

#include "mt/engine/core/tree_node.h"
#include "mt/engine/core/word_link.h"
#include "mt/libraries/objectstate/str_dyn.h"

// The two translation texts of a word node: text 2 describes the chosen
// translation on the source side, text 3 on the target side. A node whose
// first alternative is a compound of n parts gives, per side, "#", then for
// parts 1 to n - 1 the letter 'A' plus the part's part of speech, its
// headword and "--", then the headword of part n; any other node gives
// nothing (the caller writes the plain texts).
bool GetCompoundTexts(const CTreeNode& node, MTBase::CStrDyn& text2, MTBase::CStrDyn& text3);

// Writes the node's Tense, Number, Person and Case of the source side into
// slots 0-3 and of the target side into slots 4-7, and Perfect, Mood and
// Voice of the target side into slots 9-11, each only where the slot is not
// fixed. A value that does not fit a slot keeps its low 15 bits.
void WriteAttributeSlots(const CTreeNode& node, MTBase::CWordLink& link);

// The node of one analysis of a source word (tokenising, tokenise.cpp).
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/libraries/objectstate/str_dyn.h"

// Makes the node of `analysis` and links it just after `cursor`, which then
// names it. The analysis is handed to the node: `analysis` is empty
// afterwards, so that the node's attributes are written without a copy. An unknown word whose
// dictionary word is an amount (ParseAmount) becomes a number node in `language` carrying the
// analysis's IsFromCompound, BeginCompound and EndCompound; every other analysis a word node over
// it. The node gets FormatData = `format` and, when `source` is not empty (a token that became
// several words), FromContraction = `source`.
void AddAnalysisNode(MTBase::CTranslationSlot& analysis, CTreeNode& cursor,
                     const MTBase::CStrDyn& format, const MTBase::CStrDyn& source,
                     int32_t language);

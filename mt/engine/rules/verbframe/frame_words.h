// Small helpers of the verb-frame and tree actions: node addresses and
// attribute queries in the forms the rules use, target words made from a
// text, and first children that become a group's primary reference.
#pragma once

#include <cstdint>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/str_dyn.h"

// Parts of speech the frame operations name.
inline constexpr uint8_t kPosNoun = 1;
inline constexpr uint8_t kPosPronoun = 2;
inline constexpr uint8_t kPosVerb = 3;
inline constexpr uint8_t kPosAdjective = 4;
inline constexpr uint8_t kPosAdverb = 5;
inline constexpr uint8_t kPosPreposition = 6;
inline constexpr uint8_t kPosDemonstrative = 8;
inline constexpr uint8_t kPosArticle = 9;
inline constexpr uint8_t kPosPossessive = 12;
inline constexpr uint8_t kPosPersonalPronoun = 14;

// The node itself, on the side (0 source, 1 target).
MTBase::CNodeAddress SideAddress(int32_t side);
// {code, part of speech, integer value}.
MTBase::CAttrQuery IntQuery(int32_t code, uint8_t partOfSpeech, int32_t value);
// {code, part of speech, text value}.
MTBase::CAttrQuery TextQuery(int32_t code, uint8_t partOfSpeech, const MTBase::CStrDyn& text);

// The alternatives of `text` in `lookup` (the language the word is made
// in) of the part of speech, with `analyse`'s dictionary data applied
// `passes` times and the sides swapped, so that the word looked up is the target
// side. `partOfSpeech` 0 keeps every alternative.
MTBase::CTranslationSlot LookupTargetSlot(const MTBase::CStrDyn& text, uint8_t partOfSpeech,
                                          MTBase::CLexicon* lookup, MTBase::CLexicon* analyse,
                                          int passes = 2);
// A word node over LookupTargetSlot.
CTreeNode MakeTargetWord(const MTBase::CStrDyn& text, uint8_t partOfSpeech,
                         MTBase::CLexicon* lookup, MTBase::CLexicon* analyse);

// `child` becomes the group's first child and its primary reference.
void PutFirst(CTreeNode group, const CTreeNode& child);
// A new group of the type over `child`: its first child and primary
// reference.
CTreeNode MakeGroupOver(int32_t groupType, const CTreeNode& child);

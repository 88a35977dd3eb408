// CAttrQuery: an attribute test or action that the rules hand to parse-tree
// nodes (the query slots of CTreeNodeRep) and, through word nodes, to word
// information (TestAttr, ApplyAttr).
//
// A code below 144 is a node attribute number (RuleAttr in rule_keywords.h),
// which the node kinds interpret; the codes below address the dictionary
// side of a word. partOfSpeech is the query's value code (for the
// dictionary-side codes, the part of speech they test against).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

// Test codes of CAttrQuery::code.
inline constexpr int32_t kAttrQueryPos = 144;            // the part of speech
inline constexpr int32_t kAttrQueryAttrBit = 145;        // an attribute by bit number
inline constexpr int32_t kAttrQueryAttrName = 146;       // an attribute by name
inline constexpr int32_t kAttrQueryHeadword = 147;       // the headword
inline constexpr int32_t kAttrQueryFeature = 148;        // a feature by language table
inline constexpr int32_t kAttrQueryValue = 150;          // an attribute value
inline constexpr int32_t kAttrQueryPosFeature = 151;     // a feature of the part of speech
inline constexpr int32_t kAttrQueryOtherHeadword = 222;  // the headword, another part of speech

struct CAttrQuery : CObjectState {
    int32_t code = 0;
    uint8_t partOfSpeech = 0;  // 0: the word's own part of speech
    CVarDyn value;
};

}  // namespace MTBase

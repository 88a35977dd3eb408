// CReferentStack: the trace of the rules that succeeded while sentences
// were translated: one level per sentence, labelled with the sentence's
// text, and in each level one entry per successful rule {rule-set name,
// rule number, label of the node the rule worked on}.
//
// Its owner (the caller of the engine's translation step) makes it, hands
// it to the engine and reads it afterwards. The engine pushes a level per
// sentence before the rules run; the interpreter adds an entry to the top
// (last) level whenever a rule succeeds. Levels and entries are only
// appended; RemoveAll empties the whole stack.
//
// Both arrays follow CArrayDyn: growth to 6, 11, 16, 24 ... slots; a
// failed growth sets the array's state to 3000 and keeps what it held.
// Copies of entries and levels share their texts; a copied level has its
// own entry array. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CReferentEntry {
    CStrDyn ruleSet;
    int32_t rule = 0;
    CStrDyn nodeLabel;
};

struct CReferentLevel {
    CStrDyn label;
    CArrayDyn<CReferentEntry> entries;
};

class CReferentStack : public CArrayDyn<CReferentLevel> {
  public:
    // Appends a level with that label and no entries.
    bool PushLevel(const CStrDyn& label);
    // Appends the entry to the top level; a stack without a level first
    // gets one with an empty label. False when memory ran out.
    bool AddEntry(const CStrDyn& ruleSet, int32_t rule, const CStrDyn& nodeLabel);
    // The top level; null for an empty stack.
    const CReferentLevel* GetTop() const;
};

}  // namespace MTBase

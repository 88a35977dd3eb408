// Headword order inside and around a dictionary entry, shared by the
// dictionary back ends' headword browsing.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// -1, 0 or 1. Byte-identical texts are equal; otherwise every sharp s
// (byte 223) is doubled in both and the texts compare as CStrDyn mode 0
// does (primary order, then length, then the rank of the first difference).
int32_t DictWordCompare(const MTBase::CStrDyn& a, const MTBase::CStrDyn& b);

// The key of a word: folded for the language, then upper-cased.
MTBase::CStrDyn DictionaryKey(int32_t language, const MTBase::CStrDyn& word);

// The headword of data's lines that comes next after word: a line's
// headword h with key H (data's source language) is a candidate when H is
// above word's key bytewise, or equal to it with h after word in
// DictWordCompare order; the least candidate in that order wins (the first
// line of equals). Empty when there is none.
MTBase::CStrDyn NextLineWord(const MTBase::CStrDyn& word,
                             const MTBase::CDictionaryDataVirtual& data);
// The mirror image: keys below, or equal with h before word; the greatest
// candidate wins.
MTBase::CStrDyn PrevLineWord(const MTBase::CStrDyn& word,
                             const MTBase::CDictionaryDataVirtual& data);

}  // namespace MTBase

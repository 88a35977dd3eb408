// CAbbreviation: the set of a dictionary's headwords that are abbreviations
// (headwords ending in '.').
//
// Key order: the order of insertion, except that removing a key leaves an
// empty place, which the next insertion fills (the most recently emptied
// place first). ToText lists the places in that order joined by '|', an
// empty place as an empty piece; AddList skips empty pieces, so a text from
// ToText reads back as the same set.
//
// The table dictionary keeps the set in its "abbr" header property as that
// text. One thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CAbbreviation {
  public:
    explicit CAbbreviation(int32_t language);
    CAbbreviation(const CAbbreviation&) = delete;
    CAbbreviation& operator=(const CAbbreviation&) = delete;

    // Virtual operations, in slot order.
    virtual ~CAbbreviation();
    virtual bool Contains(const MTBase::CStrDyn& key) const;

    // Inserts key unless it is there already; an empty key is not stored.
    void Add(const MTBase::CStrDyn& key);
    // False when key is not in the set.
    bool Remove(const MTBase::CStrDyn& key);
    void Clear();
    // Adds every piece of a '|'-separated text, blanks trimmed from both
    // ends of each piece; empty pieces are skipped.
    void AddList(const MTBase::CStrDyn& text);
    MTBase::CStrDyn ToText() const;
    // The keys in key order (empty places left out).
    MTBase::CArrayDyn<MTBase::CStrDyn> CopyList() const;

    int32_t GetLanguage() const { return language_; }

    // The process's shared empty set (language 999), never null; read-only,
    // so that it stays empty.
    static const CAbbreviation* GetSharedEmpty();

    int32_t state = 0;

  private:
    int32_t language_;
    // Places in key order; an empty string is an empty place.
    MTBase::CArrayDyn<MTBase::CStrDyn> places_;
    // Empty places, the most recently emptied last.
    MTBase::CArrayDyn<uint32_t> free_;
    std::unordered_map<std::string, uint32_t> index_;
};

}  // namespace MTBase

/*
 * Reads and edits a shared list of string triples. Indexed reads go through TripleAt, which turns
 * a bad index or a missing body into null, and the getters answer null with an empty string.
 * Writers first ask MutableRep for a body they may change, so handles sharing the old body keep
 * their contents.
 */
#include "mt/engine/core/str_triple_list.h"

#include <new>

namespace MTBase {

CStrTripleListRep* CStrTripleListRep::Clone() const {
    CStrTripleListRep* clone = new (std::nothrow) CStrTripleListRep;
    if (clone == nullptr) return nullptr;
    clone->state = state;
    clone->items = items;
    // Assigning the array returns no result, so a failed copy shows only here: a source of 3
    // triples against a copy of 0 gives up the clone.
    if (clone->items.GetSize() != items.GetSize() || clone->items.state != items.state) {
        // No clone rather than one that silently lost the triples.
        delete clone;
        return nullptr;
    }
    clone->extra = extra;
    return clone;
}

const CStrTriple* CStrTripleList::TripleAt(int32_t i) const {
    if (GetRep() == nullptr || i < 0) return nullptr;
    const CArrayDyn<CStrTriple>& items = GetRep()->items;
    // The sign was tested above, so the cast cannot turn -1 into a huge index.
    return static_cast<uint32_t>(i) < items.GetSize() ? &items.GetAt(static_cast<uint32_t>(i))
                                                      : nullptr;
}

uint32_t CStrTripleList::GetCount() const {
    return GetRep() != nullptr ? GetRep()->items.GetSize() : 0;
}

CStrDyn CStrTripleList::GetFirstAt(int32_t i) const {
    const CStrTriple* triple = TripleAt(i);
    return triple != nullptr ? triple->first : CStrDyn();
}

CStrDyn CStrTripleList::GetSecondAt(int32_t i) const {
    const CStrTriple* triple = TripleAt(i);
    return triple != nullptr ? triple->second : CStrDyn();
}

CStrDyn CStrTripleList::GetThirdAt(int32_t i) const {
    const CStrTriple* triple = TripleAt(i);
    return triple != nullptr ? triple->third : CStrDyn();
}

CStrDyn CStrTripleList::GetExtra() const {
    return GetRep() != nullptr ? GetRep()->extra : CStrDyn();
}

void CStrTripleList::AddPair(const CStrDyn& first, const CStrDyn& second) {
    AddTriple(first, second, CStrDyn());
}

void CStrTripleList::AddTriple(const CStrDyn& first, const CStrDyn& second, const CStrDyn& third) {
    CStrTripleListRep* rep = MutableRep();
    if (rep != nullptr && !rep->items.Add(CStrTriple{first, second, third})) {
        state = kObjectStateNoMemory;
    }
}

void CStrTripleList::SetFirstSecondAt(int32_t i, const CStrDyn& first, const CStrDyn& second) {
    // Tested before MutableRep so that a bad index costs no clone. Clone refuses a copy of another
    // size, so i is still in range afterwards.
    if (TripleAt(i) == nullptr) return;
    CStrTripleListRep* rep = MutableRep();
    if (rep == nullptr) return;
    CStrTriple* triple = rep->items.ElementAt(static_cast<uint32_t>(i));
    triple->first = first;
    triple->second = second;
}

void CStrTripleList::SetExtra(const CStrDyn& text) {
    if (CStrTripleListRep* rep = MutableRep()) rep->extra = text;
}

}  // namespace MTBase

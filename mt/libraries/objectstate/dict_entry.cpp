/*
 * Keeps an entry's fields in a body that several handles may share, and gives a handle its own
 * body before a field is written. Every setter goes through GetMutableRep and stores nothing when
 * that answers null; the getters here answer an empty value when there is no body.
 */
#include "mt/libraries/objectstate/dict_entry.h"

#include <new>

namespace MTBase {

// Leaves state and refcount as they are, so a body can be reset while a handle holds it.
void CDictEntryRep::Reset() {
    ReleaseFields();
    partOfSpeech = 0;
    morphCode = 0;
    inclusion = '*';
    date = 0;
}

CDictEntryRep* CDictEntryRep::Clone() const {
    CDictEntryRep* clone = new (std::nothrow) CDictEntryRep;
    if (clone == nullptr) return nullptr;
    clone->state = state;
    clone->headword = headword;
    clone->partOfSpeech = partOfSpeech;
    clone->morphCode = morphCode;
    clone->attributes = attributes;
    // A failed copy shows as a state that differs from the source's. Comparing with the source
    // rather than with 0 means that a list already in state 3000 does not by itself prevent
    // cloning.
    if (clone->attributes.state != attributes.state) {
        // The attribute list could not be copied: no clone rather than one
        // that silently lost the entry's attributes.
        delete clone;
        return nullptr;
    }
    clone->translation = translation;
    clone->comment = comment;
    clone->phrase = phrase;
    clone->inclusion = inclusion;
    clone->user = user;
    clone->date = date;
    return clone;
}

void CDictEntryRep::ReleaseFields() {
    user = CStrDyn();
    phrase = CStrDyn();
    comment = CStrDyn();
    translation = CStrDyn();
    attributes.RemoveAll();
    headword = CStrDyn();
}

void CDictEntry::MakeUnique() {
    GetMutableRep();
}

CDictEntryRep* CDictEntry::GetMutableRep() {
    // The factory runs only when the handle has no body. Its member initializers give the same
    // values as Reset, with '*' as the inclusion mark, and the handle then raises refcount from 0
    // to 1.
    return rep_.MakeUnique(*this, [] { return new (std::nothrow) CDictEntryRep; });
}

CStrDyn CDictEntry::GetHeadword() const {
    return GetRep() ? GetRep()->headword : CStrDyn();
}
CDictAttrList CDictEntry::GetAttributes() const {
    return GetRep() ? GetRep()->attributes : CDictAttrList();
}
CStrDyn CDictEntry::GetTranslation() const {
    return GetRep() ? GetRep()->translation : CStrDyn();
}
CStrDyn CDictEntry::GetComment() const {
    return GetRep() ? GetRep()->comment : CStrDyn();
}
CStrDyn CDictEntry::GetPhrase() const {
    return GetRep() ? GetRep()->phrase : CStrDyn();
}
CStrDyn CDictEntry::GetUser() const {
    return GetRep() ? GetRep()->user : CStrDyn();
}

void CDictEntry::SetHeadword(const CStrDyn& text) {
    if (CDictEntryRep* rep = GetMutableRep()) rep->headword = text;
}

void CDictEntry::SetTranslation(const CStrDyn& text) {
    if (CDictEntryRep* rep = GetMutableRep()) rep->translation = text;
}

void CDictEntry::SetComment(const CStrDyn& text) {
    if (CDictEntryRep* rep = GetMutableRep()) rep->comment = text;
}

void CDictEntry::SetPhrase(const CStrDyn& text) {
    if (CDictEntryRep* rep = GetMutableRep()) rep->phrase = text;
}

void CDictEntry::SetUser(const CStrDyn& text) {
    if (CDictEntryRep* rep = GetMutableRep()) rep->user = text;
}

void CDictEntry::SetAttributes(const CDictAttrList& attributes) {
    if (CDictEntryRep* rep = GetMutableRep()) rep->attributes = attributes;
}

}  // namespace MTBase

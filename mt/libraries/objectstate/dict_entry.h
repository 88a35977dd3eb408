// CDictEntry: a dictionary entry as it is read, added, changed and deleted;
// CDictEntryList: the entries a dictionary query found.
//
// CDictEntry is a handle over a reference-counted CDictEntryRep with the
// sharing rules of CDynHandle (dyn_handle.h): copying shares the body, every
// change first makes it unique (copy before change), and the last handle
// frees it. Reference counts are plain integers (one thread at a time).
// When no body can be had the handle's state becomes 3000 and it keeps no
// body: setters then store nothing and getters answer empty values.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The fields of the entry, as the entry text carries them.
struct CDictEntryRep : CDynHeapObject {
    // Releases every string, empties the attributes, sets both bytes and the
    // date to 0 and the inclusion mark to '*'. Callers reset a new or reused
    // entry before filling it.
    void Reset();
    // A new body (count 0) sharing the strings and copying the rest,
    // the attribute list included; null when the heap fails for the body or
    // for the copy of the attributes.
    CDictEntryRep* Clone() const;
    // Releases user, phrase, comment, translation, attributes and headword.
    void ReleaseFields();

    int32_t state = 0;
    CStrDyn headword;
    uint8_t partOfSpeech = 0;  // engine part-of-speech number 0-21
    uint8_t morphCode = 0;     // inflection pattern code
    CDictAttrList attributes;  // the gender is one of them
    CStrDyn translation;
    CStrDyn comment;
    CStrDyn phrase;
    char inclusion = '*';  // first character of the inclusion field, 0 when empty
    CStrDyn user;
    int32_t date = 0;
    int32_t refcount = 0;  // handles sharing the body
};

class CDictEntry : public CObjectState {
  public:
    CDictEntry() = default;
    // Shares the other's body; the state starts at 0.
    CDictEntry(const CDictEntry& other) : rep_(other.rep_) {}
    // Shares the other's body; the state is kept.
    CDictEntry& operator=(const CDictEntry& other) {
        rep_ = other.rep_;
        return *this;
    }
    ~CDictEntry() = default;

    // Without a body: creates a reset one. Shared body: clones it. On
    // failure the state becomes 3000 and the handle keeps no body.
    void MakeUnique();
    // Drops this handle's reference; the last one frees the body.
    void Release() { rep_.Release(); }

    // Counted copies; empty without a body.
    CStrDyn GetHeadword() const;
    CDictAttrList GetAttributes() const;
    CStrDyn GetTranslation() const;
    CStrDyn GetComment() const;
    CStrDyn GetPhrase() const;
    CStrDyn GetUser() const;

    // Each makes the body unique, then stores.
    void SetHeadword(const CStrDyn& text);
    void SetTranslation(const CStrDyn& text);
    void SetComment(const CStrDyn& text);
    void SetPhrase(const CStrDyn& text);
    void SetUser(const CStrDyn& text);
    // Replaces the attributes by a copy of `attributes`.
    void SetAttributes(const CDictAttrList& attributes);

    // The body, null without one. The part of speech, morphology code,
    // inclusion mark and date are read here and changed through
    // GetMutableRep (which makes the body unique first). Pointers live while
    // this handle keeps the body.
    const CDictEntryRep* GetRep() const { return rep_.Get(); }
    CDictEntryRep* GetMutableRep();

  private:
    CDynHandle<CDictEntryRep> rep_;
};

struct CDictEntryList : CObjectState {
    CDictEntryList() = default;
    // ConstructForPair: the pair's language identifiers.
    CDictEntryList(int32_t sourceLanguage, int32_t targetLanguage)
        : sourceLanguage(sourceLanguage), targetLanguage(targetLanguage) {}
    // Copies and assignment copy the state, the languages, extra and the
    // entry array, whose entries share their bodies.

    // Windows primary language identifiers; 0 when not given.
    int32_t sourceLanguage = 0;
    int32_t targetLanguage = 0;
    int32_t extra = 0;
    CArrayDyn<CDictEntry> entries;
};

}  // namespace MTBase

// CProcedureImageCache: the loaded procedure images of all sessions, kept
// by procedure name and language pair so that every rule frame of a pair
// shares one image per procedure; CStrFlagListCache: the list cache the
// resource manager keeps beside it.
//
// The cache remembers the change count of the rules database it was filled
// from (its generation); a greater count clears it, so images compiled
// since are loaded afresh. The key of an entry is the procedure name and
// the one-letter codes of the two languages (GetLanguageLetter: a blank
// for a code outside 1000-1005), so "mainES" and "mainSE" are two entries.
//
// The cache holds one reference to each image; a clear drops only those,
// and an image a rule frame still holds lives on until its frame ends.
// Only runnable images belong here (LoadProcedureImage stores no other).
// Owned by the server's resource manager and shared by all its sessions;
// not locked, as the engine admits one call at a time.
#pragma once

#include <cstdint>

#include "mt/engine/rules/image/procedure_image.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_hash_table.h"

namespace MTBase {

class CProcedureImageCache : public CObjectState {
  public:
    // Init: status 0, no entries, a new name index, generation 0. An index
    // that cannot be had leaves status 3000; the next Store tries again.
    CProcedureImageCache();
    CProcedureImageCache(const CProcedureImageCache&) = delete;
    CProcedureImageCache& operator=(const CProcedureImageCache&) = delete;

    // Clears the cache when g is greater than the generation.
    void InvalidateIfOlder(uint32_t g);
    bool Contains(const CStrDyn& name, int32_t a, int32_t b) const;
    // A new reference to the image of the key; empty when absent.
    CProcedureImageRef Get(const CStrDyn& name, int32_t a, int32_t b) const;
    // Clears a non-empty cache first when g is greater than the generation;
    // then the generation becomes g and the image is added under its key.
    // An image stored again under a key already present is never found.
    // False, with status 3000 and every entry dropped, when memory runs
    // out (the caller keeps its own reference and may use the image).
    bool Store(const CStrDyn& name, const CProcedureImageRef& image, int32_t a, int32_t b,
               uint32_t g);
    // Drops every entry; the generation becomes 0. The status stays.
    void Clear();

    uint32_t GetCount() const { return entries_.GetSize(); }
    uint32_t GetGeneration() const { return generation_; }

    // The key of (name, a, b): the name and the two language letters.
    static CStrDyn MakeKey(const CStrDyn& name, int32_t a, int32_t b);

  private:
    struct Entry {
        CProcedureImageRef image;
        int32_t languageA = 0;
        int32_t languageB = 0;
    };

    // A found key remembered by its name's text: a procedure's calls name
    // their callee by a string the image keeps, so the same text comes back
    // and is recognised by address. Each slot holds a copy of its name,
    // which keeps that text alive and unchanged (edits copy a shared text
    // first). Emptied with the entries.
    struct Recent {
        CStrDyn name;
        int32_t languageA = 0;
        int32_t languageB = 0;
        uint32_t position = 0;
    };
    static constexpr uint32_t kRecentSlots = 64;
    // The position of the key in entries_, kStrHashNone when absent.
    uint32_t Find(const CStrDyn& name, int32_t a, int32_t b) const;
    void ForgetRecent();

    CArrayDyn<Entry> entries_;
    CStrHashRef index_;
    uint32_t generation_ = 0;
    mutable Recent recent_[kRecentSlots];
};

// The resource manager's cache of {string, flag} lists: made and destroyed
// with it and handed to every rule executor and frame, but nothing stores
// into it or reads from it yet.
class CStrFlagListCache : public CObjectState {
  public:
    // Init: status 0, no entries, a new name index.
    CStrFlagListCache();
    CStrFlagListCache(const CStrFlagListCache&) = delete;
    CStrFlagListCache& operator=(const CStrFlagListCache&) = delete;

    uint32_t GetCount() const { return entries_.GetSize(); }

  private:
    CArrayDyn<CArrayDyn<CStrFlag>> entries_;
    CStrHashRef index_;
};

}  // namespace MTBase

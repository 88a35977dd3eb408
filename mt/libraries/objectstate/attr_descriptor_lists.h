// The level-2 (word-attribute) lists of the server and the keys under which
// its caches keep them: CAttrList (attribute descriptors), CAttrValueList
// (attribute values) and CAttrValueNameList (value names).
//
// Each is a handle {state, body}; the default handle has no body, and
// Construct or CreateWithKey make one. The body begins with the list array, whose
// reference count counts the handles; the key follows it. Copying a handle
// shares the body; the last release frees it. A handle that got no body
// (allocation failed) reads as an empty list and matches no key. Reference
// counts are plain integers (one thread at a time).
#pragma once

#include <cstdint>
#include <new>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CAttrListKey {
    uint8_t partOfSpeech = 0;
    int32_t sourceLanguage = 0;
    int32_t targetLanguage = 0;
    int32_t pairValue = 0;
};

struct CAttrValueListKey {
    CStrDyn name;
    uint8_t partOfSpeech = 0;
    int32_t selector = 3;
    int32_t sourceLanguage = 0;
    int32_t pairValue = 0;
};

struct CAttrValueNameListKey {
    CStrDyn name;
    uint8_t partOfSpeech = 0;
    uint8_t secondByte = 0;
    int32_t number = 0;
    CDictAttrList attributeSet;
};

// The body: the list, then the key.
template <typename TItem, typename TKey>
struct CDescriptorListRep : CDynHeapObject {
    CArrayDyn<TItem> list;
    TKey key;
};

// What the three handles share: body life, sharing and access.
template <typename TItem, typename TKey>
class CDescriptorListHandle : public CObjectState {
  public:
    using Rep = CDescriptorListRep<TItem, TKey>;

    // The empty handle (no body): the default element of arrays and caches.
    CDescriptorListHandle() = default;
    // Shares the other's body.
    CDescriptorListHandle(const CDescriptorListHandle& other) : rep_(other.rep_) {
        if (rep_ != nullptr) rep_->list.AddRef();
    }
    // Shares the other's body, releasing this one's; nothing for the same body.
    CDescriptorListHandle& operator=(const CDescriptorListHandle& other) {
        Assign(other);
        return *this;
    }
    ~CDescriptorListHandle() { Release(); }

    void Assign(const CDescriptorListHandle& other) {
        if (rep_ == other.rep_) return;
        if (other.rep_ != nullptr) other.rep_->list.AddRef();
        Release();
        rep_ = other.rep_;
    }

    // Drops this handle's reference; the last one frees the body.
    void Release() {
        if (rep_ != nullptr && rep_->list.DropRef() == 0) delete rep_;
        rep_ = nullptr;
    }

    bool HasBody() const { return rep_ != nullptr; }

    // The list; an empty one without a body. Valid while this handle keeps
    // its body and nothing changes it.
    const CArrayDyn<TItem>& GetList() const { return rep_ ? rep_->list : EmptyList(); }
    // The list for changing, after making the body unique (a shared body is
    // cloned with its key); null without a body or when the clone failed,
    // which also sets the state to 3000.
    CArrayDyn<TItem>* GetMutableList() {
        if (rep_ == nullptr) return nullptr;
        if (rep_->list.GetRefCount() > 1) {
            Rep* clone = NewRep(rep_->key);
            if (clone != nullptr) {
                clone->list = rep_->list;
                if (clone->list.state != rep_->list.state) {
                    delete clone;
                    clone = nullptr;
                }
            }
            Release();
            if (clone == nullptr) {
                state = kObjectStateNoMemory;
                return nullptr;
            }
            rep_ = clone;
        }
        return &rep_->list;
    }

    // The key; null without a body.
    const TKey* GetKey() const { return rep_ ? &rep_->key : nullptr; }

  protected:
    // A new body holding an empty list and `key`; no body when the heap fails.
    explicit CDescriptorListHandle(const TKey& key) : rep_(NewRep(key)) {}

  private:
    static Rep* NewRep(const TKey& key) {
        Rep* rep = new (std::nothrow) Rep;
        if (rep == nullptr) return nullptr;
        rep->key = key;
        rep->list.SetRefCount(1);
        return rep;
    }

    static const CArrayDyn<TItem>& EmptyList() {
        static const CArrayDyn<TItem> empty;
        return empty;
    }

    Rep* rep_ = nullptr;
};

class CAttrList : public CDescriptorListHandle<CStrIntFlag, CAttrListKey> {
  public:
    CAttrList() = default;
    // A new body with an empty list and the unkeyed defaults.
    static CAttrList Construct() { return CAttrList(CAttrListKey()); }
    static CAttrList CreateWithKey(uint8_t partOfSpeech, int32_t sourceLanguage,
                                   int32_t targetLanguage, int32_t pairValue);
    // The part-of-speech byte and the three numbers equal.
    bool MatchesKey(const CAttrListKey& key) const;

  private:
    using CDescriptorListHandle::CDescriptorListHandle;
};

class CAttrValueList : public CDescriptorListHandle<CStrFlag, CAttrValueListKey> {
  public:
    CAttrValueList() = default;
    // A new body with an empty list and the unkeyed defaults.
    static CAttrValueList Construct() { return CAttrValueList(CAttrValueListKey()); }
    static CAttrValueList CreateWithKey(const CStrDyn& name, uint8_t partOfSpeech, int32_t selector,
                                        int32_t sourceLanguage, int32_t pairValue);
    // The part-of-speech byte, the name (counted-string comparison) and the
    // three numbers equal.
    bool MatchesKey(const CAttrValueListKey& key) const;

  private:
    using CDescriptorListHandle::CDescriptorListHandle;
};

class CAttrValueNameList : public CDescriptorListHandle<CStrDyn, CAttrValueNameListKey> {
  public:
    CAttrValueNameList() = default;
    // A new body with an empty list and the unkeyed defaults.
    static CAttrValueNameList Construct() { return CAttrValueNameList(CAttrValueNameListKey()); }
    static CAttrValueNameList CreateWithKey(const CStrDyn& name, uint8_t partOfSpeech,
                                            uint8_t secondByte, const CDictAttrList& attributeSet,
                                            int32_t number);
    // The part-of-speech byte, the name, the second byte and the number
    // equal, and the attribute sets equal as sets.
    bool MatchesKey(const CAttrValueNameListKey& key) const;

  private:
    using CDescriptorListHandle::CDescriptorListHandle;
};

}  // namespace MTBase

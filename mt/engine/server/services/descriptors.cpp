// Parts of speech and word-attribute descriptors for clients that edit
// entries: the attributes of a part of speech in the session's pair, the
// values an attribute takes and the forms a word has, named in the
// session's interface language.
//
// A part of speech outside 1-21 is answered like a bad handle. The three
// kinds of list are built once per key and kept in the server's caches of
// 20 lists each, shared by every session; a list built for a key is served
// until 20 newer keys of its kind push it out, so later changes of the
// tables behind it are not seen meanwhile. No operation here applies the
// dictionary order or sets a session error.
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CAttrList;
using MTBase::CAttrValueList;
using MTBase::CAttrValueNameList;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

constexpr int32_t kPartOfSpeechCount = 21;
constexpr uint8_t kNoClass = 0xFF;

bool IsPartOfSpeech(int32_t partOfSpeech) {
    return partOfSpeech >= 1 && partOfSpeech <= kPartOfSpeechCount;
}

// The cached list of `fresh`'s key, else `fresh` filled by `fill` and
// cached. A list without a body (no memory) comes back empty, uncached.
template <typename TList, typename Fill>
TList FromCache(MTBase::CLruCache<TList>& cache, TList fresh, const Fill& fill) {
    if (fresh.GetKey() == nullptr) return fresh;
    const auto key = *fresh.GetKey();
    if (cache.Lookup(key, fresh)) return fresh;
    if (auto* items = fresh.GetMutableList()) {
        fill(*items);
        cache.Insert(fresh);
    }
    return fresh;
}

}  // namespace

uint8_t CVantrelServer::GetLanguageFlag(int32_t languageId) {
    return MTBase::GetLanguageAttributeFlag(languageId);
}

int32_t CVantrelServer::GetPartOfSpeechCount() {
    return kPartOfSpeechCount;
}

MTBase::CStrPair CVantrelServer::GetAttributeDescriptor(int32_t h, int32_t partOfSpeech) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr || !IsPartOfSpeech(partOfSpeech)) return {};
    MTBase::CArrayDyn<MTBase::CStrPair> list;
    MTBase::BuildPartOfSpeechDescriptor(list, static_cast<uint32_t>(partOfSpeech),
                                        static_cast<uint32_t>(session->uiLanguage));
    return list.GetAt(0);
}

CAttrList CVantrelServer::GetAttrList(int32_t h, int32_t partOfSpeech) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr || !IsPartOfSpeech(partOfSpeech)) return {};
    const auto pos = static_cast<uint8_t>(partOfSpeech);
    const int32_t source = session->block.GetSourceLexicon().GetLanguage();
    const int32_t target = session->block.GetTargetLexicon().GetLanguage();
    const auto ui = static_cast<uint32_t>(session->uiLanguage);
    return FromCache(attrLists_, CAttrList::CreateWithKey(pos, source, target, session->uiLanguage),
                     [&](MTBase::CArrayDyn<MTBase::CStrIntFlag>& items) {
                         attrListBuilder_(pos, source, target, ui, items);
                     });
}

int32_t CVantrelServer::GetAttributeCount(int32_t h, int32_t partOfSpeech) {
    return static_cast<int32_t>(GetAttrList(h, partOfSpeech).GetList().GetSize());
}

MTBase::CStrIntFlag CVantrelServer::GetAttribute(int32_t h, int32_t partOfSpeech, int32_t i) {
    if (i < 0) return {};
    return GetAttrList(h, partOfSpeech).GetList().GetAt(static_cast<uint32_t>(i));
}

bool CVantrelServer::IsPartOfSpeechForSource(int32_t h, int32_t partOfSpeech) {
    const CServerSession* session = GetSession(h);
    if (session == nullptr || !IsPartOfSpeech(partOfSpeech)) return false;
    return MTBase::IsGermanNoun(session->block.GetSourceLexicon().GetLanguage(),
                                static_cast<uint8_t>(partOfSpeech));
}

CAttrValueList CVantrelServer::GetAttrValueList(int32_t h, const CWStrDyn& attribute,
                                                int32_t partOfSpeech, int32_t selector) {
    CServerSession* session = GetSession(h);
    if (session == nullptr || !IsPartOfSpeech(partOfSpeech)) return {};
    MTBase::CLexicon source = session->block.GetSourceLexicon();
    const CStrDyn name(attribute);
    return FromCache(
        attrValueLists_,
        CAttrValueList::CreateWithKey(name, static_cast<uint8_t>(partOfSpeech), selector,
                                      source.GetLanguage(), session->uiLanguage),
        [&](MTBase::CArrayDyn<MTBase::CStrFlag>& items) {
            source.GetMorphologyChoices(name, partOfSpeech, selector, items);
        });
}

int32_t CVantrelServer::GetAttributeValueCount(int32_t h, const CWStrDyn& attribute,
                                               int32_t partOfSpeech, int32_t selector) {
    return static_cast<int32_t>(
        GetAttrValueList(h, attribute, partOfSpeech, selector).GetList().GetSize());
}

MTBase::CStrFlag CVantrelServer::GetAttributeValue(int32_t h, const CWStrDyn& attribute,
                                                   int32_t partOfSpeech, int32_t selector,
                                                   int32_t i) {
    if (i < 0) return {};
    return GetAttrValueList(h, attribute, partOfSpeech, selector)
        .GetList()
        .GetAt(static_cast<uint32_t>(i));
}

// The lexicon answers the class the word's patterns give it, 0xFF when
// none fits.
uint8_t CVantrelServer::CheckAttribute(int32_t h, const CWStrDyn& word, int32_t partOfSpeech,
                                       int32_t selector) {
    CServerSession* session = GetSession(h);
    if (session == nullptr || !IsPartOfSpeech(partOfSpeech)) return 0;
    MTBase::CLexicon source = session->block.GetSourceLexicon();
    if (source.GetBody() == nullptr) return kNoClass;
    return source.CheckWordAttribute(CStrDyn(word), static_cast<uint8_t>(partOfSpeech), selector);
}

// The lexicon ignores `b`; the key keeps the source language in its place,
// so sessions of different languages never share a list.
CAttrValueNameList CVantrelServer::GetAttrValueNameList(int32_t h, const CWStrDyn& word,
                                                        int32_t partOfSpeech, int32_t a,
                                                        int32_t b) {
    CServerSession* session = GetSession(h);
    if (session == nullptr || !IsPartOfSpeech(partOfSpeech)) return {};
    MTBase::CLexicon source = session->block.GetSourceLexicon();
    const CStrDyn text(word);
    const auto pos = static_cast<uint8_t>(partOfSpeech);
    const auto code = static_cast<uint8_t>(a);
    return FromCache(attrValueNameLists_,
                     CAttrValueNameList::CreateWithKey(text, pos, code, MTBase::CDictAttrList(),
                                                       source.GetLanguage()),
                     [&](MTBase::CArrayDyn<CStrDyn>& items) {
                         source.GetInflectionValues(text, pos, code, MTBase::CDictAttrList(), b,
                                                    items);
                     });
}

int32_t CVantrelServer::GetAttributeValueNameCount(int32_t h, const CWStrDyn& word,
                                                   int32_t partOfSpeech, int32_t a, int32_t b) {
    return static_cast<int32_t>(
        GetAttrValueNameList(h, word, partOfSpeech, a, b).GetList().GetSize());
}

CWStrDyn CVantrelServer::GetAttributeValueName(int32_t h, const CWStrDyn& word,
                                               int32_t partOfSpeech, int32_t a, int32_t b,
                                               int32_t i) {
    if (i < 0) return {};
    return CWStrDyn(GetAttrValueNameList(h, word, partOfSpeech, a, b)
                        .GetList()
                        .GetAt(static_cast<uint32_t>(i)));
}

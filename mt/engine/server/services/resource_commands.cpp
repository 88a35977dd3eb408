// The load and unload commands of the server: each is carried out by the
// resource manager, then the direction list is rebuilt from its pairs; the
// surface parsers learn the abbreviations of the pairs a load brought.
//
// LoadAll and UnloadAll replace every pair and refuse (-1, nothing changed)
// while any session is in use; the others run regardless, since the blocks
// the sessions hold keep their lexicons and engines alive. Only LoadDomain
// passes the manager's error on (the list is then not rebuilt); the others
// answer 0, or -1 when the server has no resource manager. After
// UnloadDomain has removed a dictionary, the sessions over that pair's
// lists drop it from their order and the later indexes move down by one.
// The default block of new sessions is refreshed by OpenSession.
#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CArrayDyn;
using MTBase::CIntPair;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

bool AnySessionInUse(CVantrelServer& server) {
    for (int32_t h = 0; h < server.GetSessionCount(); ++h) {
        if (server.GetSession(h)->inUse != 0) return true;
    }
    return false;
}

// The dictionary list of a lexicon; null without one.
MTBase::T_DICT* ListOf(const MTBase::CLexicon& lexicon) {
    return lexicon.GetBody() != nullptr ? lexicon.GetBody()->GetDictionaries() : nullptr;
}

// The order without the first entry of `member`, later members moved down.
CArrayDyn<CIntPair> WithoutMember(const CArrayDyn<CIntPair>& order, int32_t member) {
    CArrayDyn<CIntPair> out;
    bool removed = false;
    for (uint32_t i = 0; i < order.GetSize(); ++i) {
        CIntPair entry = order.GetAt(i);
        if (!removed && entry.first == member) {
            removed = true;
            continue;
        }
        out.Add(entry);
    }
    if (!removed) return out;
    for (uint32_t i = 0; i < out.GetSize(); ++i) {
        CIntPair entry = out.GetAt(i);
        if (entry.first >= member) {
            --entry.first;
            out.SetAt(i, entry);
        }
    }
    return out;
}

}  // namespace

int32_t CVantrelServer::LoadAll(const CWStrDyn& folder) {
    if (resources_ == nullptr || AnySessionInUse(*this)) return -1;
    resources_->LoadAll(CStrDyn(folder));
    resources_->BuildPairList(pairs_);
    RegisterPairAbbreviations();
    return 0;
}

int32_t CVantrelServer::LoadLanguagePair(int32_t source, int32_t target, const CWStrDyn& folder) {
    if (resources_ == nullptr) return -1;
    resources_->LoadLanguagePair(source, target, CStrDyn(folder));
    resources_->BuildPairList(pairs_);
    RegisterPairAbbreviations();
    return 0;
}

int32_t CVantrelServer::LoadDomain(int32_t source, int32_t target, const CWStrDyn& folder,
                                   int32_t* index, const CWStrDyn& domain) {
    if (resources_ == nullptr) return -1;
    int32_t member = 0;
    const int32_t error =
        resources_->LoadDomain(source, target, CStrDyn(folder), member, CStrDyn(domain));
    if (index != nullptr) *index = member;
    if (error != 0) return error;
    resources_->BuildPairList(pairs_);
    return 0;
}

int32_t CVantrelServer::UnloadDomain(int32_t source, int32_t target, int32_t dictionary) {
    if (resources_ == nullptr) return -1;
    // The pair's two lists with their member counts before the unload.
    const CPairResources* pair = resources_->GetPair(resources_->FindPair(source, target));
    MTBase::T_DICT* lists[2] = {pair != nullptr ? ListOf(pair->lexiconAB) : nullptr,
                                pair != nullptr ? ListOf(pair->lexiconBA) : nullptr};
    int32_t counts[2] = {};
    for (int i = 0; i < 2; ++i) counts[i] = lists[i] != nullptr ? lists[i]->GetMemberCount() : 0;
    resources_->UnloadDomain(source, target, dictionary);
    resources_->BuildPairList(pairs_);
    // Only the sessions over a list that lost the member change their order.
    for (int i = 0; i < 2; ++i) {
        if (lists[i] == nullptr || lists[i]->GetMemberCount() == counts[i]) continue;
        for (int32_t h = 0; h < sessionCount_; ++h) {
            if (ListOf(sessions_[h].block.GetSourceLexicon()) != lists[i]) continue;
            const int32_t error =
                SetDictionaryOrder(h, WithoutMember(sessions_[h].dictionaryOrder, dictionary));
            if (error != 0) return error;
        }
    }
    return 0;
}

int32_t CVantrelServer::UnloadLanguagePair(int32_t source, int32_t target) {
    if (resources_ == nullptr) return -1;
    resources_->UnloadLanguagePair(source, target);
    resources_->BuildPairList(pairs_);
    return 0;
}

int32_t CVantrelServer::UnloadAll() {
    if (resources_ == nullptr || AnySessionInUse(*this)) return -1;
    resources_->UnloadAll();
    resources_->BuildPairList(pairs_);
    return 0;
}

int32_t CVantrelServer::LoadCustom(int32_t, int32_t, const CWStrDyn&) {
    if (resources_ == nullptr) return -1;
    resources_->BuildPairList(pairs_);
    return 0;
}

int32_t CVantrelServer::UnloadCustom(int32_t, int32_t) {
    return LoadCustom(0, 0, CWStrDyn());
}

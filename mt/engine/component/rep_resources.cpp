// Session set-up through the component: the active language pair, unloading
// every pair, and the order of the session's dictionaries.
#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/descriptor_items.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNoSuchPair;
using MTApi2::kResultOk;

int CVantrelComponentRep::SetActiveLanguagePair3(int source, int target) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (source == 0 || target == 0 || m_server == nullptr) return Answer(kResultNoSuchPair);
        CLevel2Base& server = Server();
        const int32_t index = server.FindLanguagePair(source, target);
        if (index < 0) return Answer(kResultNoSuchPair);
        server.SetSessionLanguagePair(m_session, index);
        if (server.GetLastError(m_session) != 0) return Answer(kResultException);
        m_activePair = {source, target};
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::UnloadAllLanguagePairs3() {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        CLevel2Base& server = Server();
        if (m_session >= 0) server.ReleaseSession(m_session);
        m_session = -1;
        server.UnloadAll();
        m_session = server.OpenSession();
        m_activePair = {0, 0};
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::SetDomainPriority3(const std::vector<uint32_t>& ids) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        MTBase::CArrayDyn<MTBase::CIntPair> order;
        for (const uint32_t id : ids) order.Add({static_cast<int32_t>(id), 1});
        Server().SetDictionaryOrder(m_session, order);
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::GetDomainPriority3(std::vector<uint32_t>& ids) {
    return Guarded(static_cast<int>(kResultException), [&] {
        ids.clear();
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        const MTBase::CArrayDyn<MTBase::CIntPair> order = Server().GetDictionaryOrder(m_session);
        for (uint32_t i = 0; i < order.GetSize(); ++i) {
            if (order.GetAt(i).second != 0)
                ids.push_back(static_cast<uint32_t>(order.GetAt(i).first));
        }
        return Answer(kResultOk);
    });
}

// ---- C forms

int CVantrelComponentRep::SetDomainPriority(const uint32_t* ids, int count) {
    return Guarded(static_cast<int>(kResultException), [&] {
        std::vector<uint32_t> list;
        const int code = ReadArrayIn(ids, count, &list);
        if (code != kResultOk) return Answer(code);
        return SetDomainPriority3(list);
    });
}

int CVantrelComponentRep::GetDomainPriority(uint32_t* ids, uint32_t* count) {
    return CollectOut<std::vector<uint32_t>>(
        [&](auto& list) { return GetDomainPriority3(list); },
        [&](const auto& list) { return WriteArrayOut(list, ids, count); });
}

}  // namespace Vantrel

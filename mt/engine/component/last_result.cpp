#include "mt/engine/component/last_result.h"

namespace Vantrel {

void CLastResultTable::Set(int code) {
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_codes[std::this_thread::get_id()] = code;
}

int CLastResultTable::Get() const {
    const std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_codes.find(std::this_thread::get_id());
    return found != m_codes.end() ? found->second : 0;
}

}  // namespace Vantrel

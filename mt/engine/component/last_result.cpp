/*
 * Result codes live in per-thread maps keyed by table serial, so threads share just the atomic
 * counter that hands out serials.
 */
#include "mt/engine/component/last_result.h"

#include <atomic>
#include <unordered_map>

namespace Vantrel {
namespace {

std::atomic<uint64_t> g_nextSerial{1};

// The calling thread's codes, by table serial.
std::unordered_map<uint64_t, int>& ThreadCodes() {
    thread_local std::unordered_map<uint64_t, int> codes;
    return codes;
}

}  // namespace

CLastResultTable::CLastResultTable() : m_serial(g_nextSerial.fetch_add(1)) {}

void CLastResultTable::Set(int code) {
    ThreadCodes()[m_serial] = code;
}

int CLastResultTable::Get() const {
    // Looking up with find, not [], keeps a read from adding an entry.
    const auto& codes = ThreadCodes();
    const auto found = codes.find(m_serial);
    return found != codes.end() ? found->second : 0;
}

}  // namespace Vantrel

// Test support: a real server that records the body's calls the tests
// cannot see otherwise (its session releases and its own destruction).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mt/engine/server/vantrel_server.h"

namespace Vantrel::testing {

struct ServerRecord {
    std::vector<int32_t> releasedSessions;
    bool destroyed = false;
};

class CRecordingServer : public CVantrelServer {
  public:
    explicit CRecordingServer(std::shared_ptr<ServerRecord> record) : m_record(std::move(record)) {}
    ~CRecordingServer() override;
    void ReleaseSession(int32_t h) override;

  private:
    std::shared_ptr<ServerRecord> m_record;
};

}  // namespace Vantrel::testing

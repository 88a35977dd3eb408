/*
 * Notes session releases and the server's destruction in a shared record that can outlive the
 * server.
 */
#include "mt/engine/component/testing/recording_server.h"

namespace Vantrel::testing {

CRecordingServer::~CRecordingServer() {
    m_record->destroyed = true;
}

void CRecordingServer::ReleaseSession(int32_t h) {
    m_record->releasedSessions.push_back(h);
    CVantrelServer::ReleaseSession(h);
}

}  // namespace Vantrel::testing

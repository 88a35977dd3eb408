// Exclusive use of the engine for one request: enters the holder's engine
// critical section (no time limit) and builds the request's EngineSession.
// When the session cannot be built, the section is left and the exception
// passes on. Destruction destroys the session, then leaves the section.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "comserver/program/engine_session.h"

namespace comserver {

class EngineLock {
  public:
    EngineLock(EngineHolder& holder, const TranslationOptions& options);
    ~EngineLock();
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    EngineSession& Session() { return *m_session; }

    // The session's translation of one piece.
    std::u16string TranslateText(const std::u16string& piece) {
        return m_session->TranslateText(piece);
    }
    // The session's browse, entry editing and private commands.
    void Browse(std::u16string_view searchOptions, BrowseSinkRef& sink) {
        m_session->Browse(searchOptions, sink);
    }
    std::u16string UpdateEntry(std::u16string_view oldEntry, std::u16string_view newEntry) {
        return m_session->UpdateEntry(oldEntry, newEntry);
    }
    std::u16string PrivateCommand(std::u16string_view command) {
        return m_session->PrivateCommand(command);
    }

  private:
    std::unique_lock<std::recursive_mutex> m_lock;
    std::unique_ptr<EngineSession> m_session;
};

}  // namespace comserver

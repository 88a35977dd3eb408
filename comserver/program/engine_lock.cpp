/*
 * Ties the session's lifetime to the engine lock; m_lock is declared first, so it is held before
 * set-up starts.
 */
#include "comserver/program/engine_lock.h"

#include "comserver/program/engine_holder.h"

namespace comserver {

EngineLock::EngineLock(EngineHolder& holder, const TranslationOptions& options)
    : m_lock(holder.CriticalSection()),
      m_session(std::make_unique<EngineSession>(holder, options)) {}

EngineLock::~EngineLock() {
    m_session.reset();
}

}  // namespace comserver

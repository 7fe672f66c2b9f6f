// The factory through which the session database makes session configurations: a
// SessionConfig unless a test installed its own.
#include "linkdesk/config/session_database_sessions.h"

#include "linkdesk/config/session_config.h"

#include <atomic>

namespace {

std::atomic<SessionConfigFactory> sessionDatabaseFactory{nullptr};

}  // namespace

void SetSessionConfigFactory(SessionConfigFactory factory) {
    sessionDatabaseFactory.store(factory);
}

ISessionConfig* MakeSessionConfig(const char16_t* name, YProfileKey* key) {
    const SessionConfigFactory factory = sessionDatabaseFactory.load();
    return factory != nullptr ? factory(name, key) : CreateSessionConfig(name, key);
}

// The factory through which the session database makes session configurations.
#include "linkdesk/config/session_database_sessions.h"

#include <atomic>

namespace {

std::atomic<SessionConfigFactory> sessionDatabaseFactory{nullptr};

}  // namespace

void SetSessionConfigFactory(SessionConfigFactory factory) {
    sessionDatabaseFactory.store(factory);
}

ISessionConfig* MakeSessionConfig(const char16_t* name, YProfileKey* key) {
    const SessionConfigFactory factory = sessionDatabaseFactory.load();
    return factory != nullptr ? factory(name, key) : nullptr;
}

// The File menu's log commands of the session: Log Session and Raw Log Session, each a
// toggle, and their menu states.
#include "linkdesk/config/connect_config.h"
#include "terminal/session/log/log_file_name_store.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/term_session.h"

// Starts and stops session logging from a snapshot of the current configuration. Both menu
// commands work on the same log_ through ToggleLogWith and differ in the starter function they
// hand it. The menu states are derived from that log and the user lock.
SessionLogSettings TermSession::GetLogSettings() {
    const SessionConfig& config = *config_.Get();
    SessionLogSettings settings;
    settings.connectMessage = config.Get(opt::CustomLogMessageConnect);
    settings.disconnectMessage = config.Get(opt::CustomLogMessageDisconnect);
    settings.eachLineMessage = config.Get(opt::CustomLogMessageEachLine);
    if (const ConnectConfig* connect = config.GetTermConnectConfig()) {
        settings.hostName = connect->GetHostname();
    }
    settings.sessionName = config.GetSessionName();
    settings.fileName = config.GetExpandedLogFilename();
    settings.onlyCustom = config.Get(opt::LogOnlyCustom);
    settings.append = config.Get(opt::LogMode);
    settings.raw = config.Get(opt::RawLog);
    settings.prompt = config.Get(opt::LogPrompt);
    settings.multipleSessions = config.Get(opt::LogMultipleSessions);
    return settings;
}

void TermSession::ToggleLog() {
    ToggleLogWith(&StartSessionLog);
}

void TermSession::ToggleRawLog() {
    ToggleLogWith(&StartRawSessionLog);
}

// An open log is closed whichever command opened it: Raw Log Session during a normal log ends that
// log and starts none. If the starter yields null, the next toggle tries again.
void TermSession::ToggleLogWith(LogStarter start) {
    if (log_ != nullptr) {
        log_.reset();
        return;
    }
    GlobalLogFileNameStore store;
    log_ = start(GetLogSettings(), store);
}

LogMenuState TermSession::GetLogMenuState() const {
    return GetLogSessionMenuState(log_.get(), userLock_.IsLocked());
}

LogMenuState TermSession::GetRawLogMenuState() const {
    return GetRawLogSessionMenuState(log_.get(), userLock_.IsLocked());
}

// The File menu's log commands of the session: Log Session and Raw Log Session, each a
// toggle, and their menu states.
#include "linkdesk/config/connect_config.h"
#include "terminal/session/log/log_file_name_store.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/term_session.h"

SessionLogSettings TermSession::GetLogSettings() {
    const SessionConfig& config = *config_.Get();
    SessionLogSettings settings;
    settings.connectMessage = config.GetText(u"Custom Log Message Connect");
    settings.disconnectMessage = config.GetText(u"Custom Log Message Disconnect");
    settings.eachLineMessage = config.GetText(u"Custom Log Message Each Line");
    if (const ConnectConfig* connect = config.GetTermConnectConfig()) {
        settings.hostName = connect->GetHostname();
    }
    settings.sessionName = config.GetSessionName();
    settings.fileName = config.GetExpandedLogFilename();
    settings.onlyCustom = config.GetFlag(u"Log Only Custom");
    settings.append = config.GetFlag(u"Log Mode");
    settings.raw = config.GetFlag(u"Raw Log");
    settings.prompt = config.GetFlag(u"Log Prompt");
    settings.multipleSessions = config.GetFlag(u"Log Multiple Sessions");
    return settings;
}

void TermSession::ToggleLog() {
    ToggleLogWith(&StartSessionLog);
}

void TermSession::ToggleRawLog() {
    ToggleLogWith(&StartRawSessionLog);
}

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

// The document of a program window: its sessions and the requests of other starts.
#include "terminal/app/term_doc.h"

#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/term_command_line.h"
#include "terminal/session/term_session.h"

namespace {

// The screen a new session starts with, until its window sizes it.
constexpr int kInitialRows = 24;
constexpr int kInitialColumns = 80;

}  // namespace

TermDoc::TermDoc(NewWindowStarter startNewWindow) : startNewWindow_(std::move(startNewWindow)) {}

// The sessions are held as raw pointers, so destroying the vector alone would release none of
// them.
TermDoc::~TermDoc() {
    CloseAll();
}

// The result tells whether a tab was added, not whether the connection came up: a session whose
// Connect fails keeps its tab, and only `connected` shows the failure. When the configuration is
// refused, `connected` is left unwritten.
bool TermDoc::OpenSession(ISessionConfig& config, bool* connected) {
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr || !config.HasValidTerminalConfig()) {
        return false;
    }
    auto* session = new TermSession(nullptr, sessionConfig, kInitialRows, kInitialColumns);
    // The list keeps the pointer from `new` until CloseAll calls Release on it.
    sessions_.push_back(session);
    const bool up = session->Connect();
    if (connected != nullptr) {
        *connected = up;
    }
    return true;
}

TermSession* TermDoc::GetSession(int tab) const {
    return tab >= 0 && tab < GetTabCount() ? sessions_[static_cast<std::size_t>(tab)] : nullptr;
}

bool TermDoc::DoIdleWork() {
    bool worked = false;
    for (TermSession* session : sessions_) {
        // The session's call stands left of `||` so that it runs even when `worked` is already
        // true; swapped, the first busy session would keep the later ones from being fed in that
        // pass.
        worked = session->DoIdleWork() || worked;
    }
    return worked;
}

// Clearing the list makes a second call do nothing, so the destructor may follow an explicit
// close.
void TermDoc::CloseAll() {
    for (TermSession* session : sessions_) {
        session->CloseDown(false);
        session->Release();
    }
    sessions_.clear();
}

// The result has at least one title: without sessions it is the single "not connected".
std::vector<std::u16string> TermDoc::GetTabTitles() {
    std::vector<std::u16string> titles;
    if (sessions_.empty()) {
        titles.emplace_back(u"not connected");
        return titles;
    }
    for (TermSession* session : sessions_) {
        std::u16string title;
        if (SessionConfig* config = session->GetSessionConfigObject()) {
            title = std::u16string(config->GetSessionName());
        }
        if (!session->IsConnected()) {
            title += u" - not connected";
        }
        titles.push_back(title);
    }
    return titles;
}

bool TermDoc::OpenHandedOverCommandLine(const std::u16string& commandLine) {
    CommandLine firstLayer;
    YReportMessageParams report;
    if (!firstLayer.Parse(commandLine.c_str(), report)) {
        ReportMessage(0, report);
        // A refused line gives true as well, once its report has been shown.
        return true;
    }
    firstLayer.ExtractSwitch(u"/T");
    firstLayer.ExtractSwitch(u"/TIME");
    TermCommandLine options;
    std::vector<YUnknownPointer<ISessionConfig>> sessions;
    options.Process(firstLayer, sessions);
    for (const YUnknownPointer<ISessionConfig>& session : sessions) {
        OpenSession(*session.Get());
    }
    return true;
}

bool TermDoc::OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) {
    std::vector<YUnknownPointer<ISessionConfig>> sessions;
    SessionDatabase database;
    for (const std::u16string& path : sessionPaths) {
        YUnknownPointer<ISessionConfig> session;
        session.Attach(database.Lookup(YUnicodeString(path.c_str())));
        // A path without a session is skipped: of three paths with one unknown, two sessions go to
        // the new window.
        if (session.IsValid()) {
            sessions.push_back(session);
        }
    }
    // `startNewWindow_` is tested before the call because an empty std::function throws when
    // called.
    return !sessions.empty() && startNewWindow_ && startNewWindow_(sessions);
}

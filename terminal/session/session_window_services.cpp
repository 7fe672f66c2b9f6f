// The session's window services: palette, word classes, titles, connected time, lock,
// chat history, recording and the document's marks.
#include "terminal/session/session_window_services.h"

#include <ctime>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/window/ansi_color_table.h"

// Joins the session's title, clock, lock, chat history and recording to the settings and state
// they depend on. Options and the connection state are read at each call and handed down, so a
// changed setting counts from the next call on. The tab marks are plain members that outlast the
// call: the status text is emptied by locking and unlocking, and an unseen close waits until the
// session is active.
void SessionWindowServices::ResetPalette() {
    palette_.Reset(GetAnsiColorTable());
}

void SessionWindowServices::SetWordDelimiters(std::u16string_view text) {
    wordClasses_.SetDelimiters(text);
}

namespace {

bool UsesWordDelimiters(ISessionCore& session) {
    return session.GetSessionConfigObject()->Get(opt::UseWordDelimiterChars);
}

}  // namespace

int SessionWindowServices::FindWordStart(int row, int column) {
    const TermLine* line = session_.GetScreen().GetLine(row);
    // A row without a line gives back the column itself, here and in FindWordEnd: column 7 then
    // starts and ends at 7, a span of one cell.
    return line == nullptr
               ? column
               : wordClasses_.FindWordStart(*line, column, UsesWordDelimiters(session_));
}

int SessionWindowServices::FindWordEnd(int row, int column) {
    const TermLine* line = session_.GetScreen().GetLine(row);
    return line == nullptr
               ? column
               : wordClasses_.FindWordEnd(*line, column, session_.GetScreen().GetColumns(),
                                          UsesWordDelimiters(session_));
}

void SessionWindowServices::SetTitle(std::u16string_view text, bool decorate, bool lock) {
    SessionTitle::SetTitle(text, decorate, lock,
                           session_.GetSessionConfigObject()->Get(opt::UseTitleBar),
                           kApplicationName);
}

std::u16string SessionWindowServices::GetWindowTitle() {
    return SessionTitle::GetWindowTitle(session_.IsConnected(), kApplicationName);
}

const std::u16string& SessionWindowServices::GetConnectedTimeText() {
    return ConnectedTime::GetText(session_.GetConnectionState(),
                                  static_cast<std::int64_t>(std::time(nullptr)),
                                  GetGlobalConfig()->Get(opt::global::NeverShowSeconds));
}

void SessionWindowServices::Lock(std::u16string_view password) {
    // The qualifier is essential: a plain Lock(password) would call this method again without end.
    // Unlock names its base for the same reason.
    SessionLock::Lock(password);
    statusText_.clear();
}

bool SessionWindowServices::Unlock(std::u16string_view text) {
    // A wrong text leaves here, so the status text stays as it was.
    if (!SessionLock::Unlock(text)) {
        return false;
    }
    statusText_.clear();
    return true;
}

void SessionWindowServices::AddChatHistory(std::u16string_view text) {
    chat_.Add(text, GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory));
}

bool SessionWindowServices::GetOlderChatHistory(std::u16string& text) {
    return chat_.GetOlder(text, GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory));
}

bool SessionWindowServices::GetNewerChatHistory(std::u16string& text) {
    return chat_.GetNewer(text, GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory));
}

void SessionWindowServices::StartRecording() {
    // The scripting ban is passed on and no result comes back; IsRecordingScript tells afterwards
    // whether a recording runs.
    ScriptRecording::Start(GetGlobalConfig()->DisableAllScripting());
}

void SessionWindowServices::SetNewOutput(bool on) {
    newOutput_ = on;
    ISessionHost& host = session_.GetHost();
    // The flag is stored in every case, but the tab is marked only for a background session in a
    // framed window. Turning the flag off leaves the tab's mark to the host.
    if (on && host.HasFrame() && !host.IsActiveSession()) {
        host.MarkTabActivity();
    }
}

void SessionWindowServices::ReportClosedUnseen() {
    // While the session is in the background the mark is kept, so a later call can still report
    // the close.
    if (!closedUnseen_ || !session_.GetHost().IsActiveSession()) {
        return;
    }
    // Cleared before the report, so that a call arriving while the message is shown does not
    // report the same close twice.
    closedUnseen_ = false;
    YReportMessageParams report(kSessionClosedReport);
    report.AddInsert(ToYUnicodeString(GetTitle()));
    session_.GetHost().ReportToUser(report);
}

// The Session Options dialog run over a checkpoint of the session.
#include "terminal/app/session_options_run.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/terminal_config.h"
#include "linkdesk/options/session_options_dialog.h"
#include "platform/framework/framework_messages.h"
#include "platform/window/window_caret.h"
#include "terminal/document/active_terminal_modes.h"
#include "terminal/document/term_doc.h"
#include "terminal/session/term_session.h"

namespace {

// The document's active tab when it shows the session, else null.
TermSession* TabShowing(TermDoc* document, const SessionConfig& session) {
    TermSession* tab = document != nullptr ? document->GetActiveSession() : nullptr;
    // The configuration is compared by address: a tab holding another object for the same session
    // does not count.
    return tab != nullptr && tab->GetSessionConfigObject() == &session ? tab : nullptr;
}

// WriteModes is the counterpart. A mode added to one must be added to the other, or it is lost on
// the way to the dialog or back.
TerminalConfig::CurrentModes ReadModes(ActiveTerminalModes& terminal) {
    TerminalConfig::CurrentModes modes;
    modes.keypadMode = terminal.GetKeypadMode();
    modes.cursorKeyMode = terminal.GetCursorKeyMode();
    modes.lineWrap = terminal.GetLineWrap();
    modes.newlineMode = terminal.GetNewLineMode();
    return modes;
}

void WriteModes(ActiveTerminalModes& terminal, const TerminalConfig::CurrentModes& modes) {
    terminal.SetKeypadMode(modes.keypadMode);
    terminal.SetCursorKeyMode(modes.cursorKeyMode);
    terminal.SetLineWrap(modes.lineWrap);
    terminal.SetNewLineMode(modes.newlineMode);
}

}  // namespace

platform::LONG_PTR RunSessionOptions(ISessionConfig& config, const SessionOptionsRun& run) {
    auto* session = dynamic_cast<SessionConfig*>(&config);
    if (session == nullptr) {
        return platform::IDCANCEL;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    TermSession* tab = TabShowing(run.document, *session);
    // Held, so that a tab closed while the dialog runs is never taken for another one.
    const YUnknownPointer<TermSession> holdTab(tab);
    // Taken before the terminal's modes are copied in, so that the checkpoint holds the session as
    // it was before this run touched it.
    config.Checkpoint();
    if (tab != nullptr) {
        session->GetTerminalConfig().GetCurrentModes() = ReadModes(run.document->Modes());
    }
    // Null while the tab is not connected.
    const YUnknownPointer<TermStream> connection =
        tab != nullptr ? tab->GetStream() : YUnknownPointer<TermStream>();
    // The block below ends the dialog object before the modes are written back and before any
    // rollback.
    platform::LONG_PTR result = platform::IDCANCEL;
    {
        SessionOptionsDialog dialog(
            global.Get(), &config, connection.Get(), run.readOnlyMode, run.isNewSession,
            run.nameFixed, run.maxColumns, run.editCurrentModes,
            static_cast<int>(platform::GetCaretBlinkTime()), run.printerAvailable);
        result = dialog.DoModal();
    }
    // The document is asked again because its active tab may have changed while the dialog ran. If
    // another tab is active now, the edited modes reach no terminal, though the session keeps its
    // other changes.
    if (result == platform::IDOK && tab != nullptr && TabShowing(run.document, *session) == tab) {
        WriteModes(run.document->Modes(), session->GetTerminalConfig().GetCurrentModes());
    }
    // After a cancel, the session is left alone only when both flags are set; a new session
    // without `keepNewSessionOnCancel` is rolled back like an existing one.
    if (result != platform::IDOK && !(run.isNewSession && run.keepNewSessionOnCancel)) {
        config.Rollback();
    }
    return result;
}

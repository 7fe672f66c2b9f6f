// What the tab strip asks of the window.
#include "terminal/document/document_tab_strip.h"

#include "linkdesk/config/sibling_programs.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_resources.h"

// Supplies the tab strip with titles and command states and carries out what the user does on a
// tab. Indexes are positions in the document's tab list, so one goes stale when tabs move or
// close. GetTabCommandState decides whether a menu command applies, and RunTabCommand asks it
// again before passing the work to the document's closing, moving, locking or file part, or to the
// session itself. Moving and renaming change the tab list or the session first and the window
// afterwards.
std::vector<std::u16string> DocumentTabStrip::GetTabTitles() {
    std::vector<std::u16string> titles;
    if (!document_.opened_) {
        titles.emplace_back(u"not connected");
        return titles;
    }
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        TermSession& session = document_.SessionOf(i);
        std::u16string title = session.Window().GetTitle();
        if (!session.IsConnected()) {
            title += u" - not connected";
        }
        titles.push_back(title);
    }
    // An opened window can have no tabs; the strip then still gets one entry, the program's name.
    if (titles.empty()) {
        titles.emplace_back(WindowTitles::kApplicationName);
    }
    return titles;
}

bool DocumentTabStrip::HasNewOutput(const TermSession& session) {
    TermSession* tab = GetSessionAt(IndexOfSession(session));
    return tab != nullptr && tab->Window().HasNewOutput();
}

void DocumentTabStrip::ReportClosedUnseen(TermSession& session) {
    session.Window().ReportClosedUnseen();
}

ITabStripDocument::TabCommandState DocumentTabStrip::GetTabCommandState(int index,
                                                                        platform::UINT command) {
    TabCommandState state;
    TermSession* session = document_.GetSessionAt(index);
    if (session == nullptr) {
        return state;
    }
    // Enables the clone and SFTP commands and picks the text of the lock command. The other cases
    // do not look at it, so a lock does not by itself disable them here.
    const bool unlocked = !session->Window().IsLocked();
    switch (command) {
        case IDM_FRAME_FILE_RECONNECT:
            state.enabled = session->CanReconnect();
            break;
        case IDM_FRAME_TAB_DISCONNECT:
            state.enabled = session->CanDisconnect();
            break;
        case IDM_FRAME_TAB_CLOSE:
            state.enabled = document_.closer_.CanCloseTabAt(index);
            break;
        case IDM_FRAME_FILE_CLONE_SESSION:
        case IDM_FRAME_TAB_CLONE_NEW_WINDOW:
            state.enabled = unlocked && session->CanOpenSftpTab(false);
            break;
        case IDM_FRAME_TAB_SFTP:
            state.enabled = unlocked && session->CanOpenSftpTab(true);
            break;
        case IDM_FRAME_TAB_SEND_NEW_WINDOW:
            state.enabled = document_.moves_.CanSendToNewWindow(session);
            break;
        case IDM_FRAME_TAB_RENAME:
            state.enabled = true;
            break;
        case IDM_FRAME_TAB_FILE_TRANSFER:
            // Needs both a path for this session and a transfer program that can be launched; an
            // empty path disables the command.
            state.enabled = !document_.files_.FileTransferSessionPath(*session).empty() &&
                            CanLaunchFileTransferApp();
            break;
        case IDM_FRAME_FILE_LOCK_SESSION:
            // One command both locks and unlocks, so these conditions hold for either direction
            // and only the text differs.
            state.enabled = session->HasConnectedOnce() && !session->Window().IsRecordingScript();
            state.text = unlocked ? u"Loc&k Session..." : u"Unloc&k Session...";
            break;
        case IDM_FRAME_TAB_SESSION_OPTIONS:
            state.enabled = true;
            break;
        default:
            break;
    }
    return state;
}

void DocumentTabStrip::RunTabCommand(int index, platform::UINT command) {
    TermSession* session = document_.GetSessionAt(index);
    // The state is worked out again because it may have changed since the menu was shown, for
    // example by a disconnect.
    if (session == nullptr || !GetTabCommandState(index, command).enabled) {
        return;
    }
    // Closing the tab or sending it away can drop the document's reference, so this one keeps the
    // session alive until the command returns.
    const YUnknownPointer<TermSession> hold(session);
    switch (command) {
        case IDM_FRAME_FILE_RECONNECT:
            session->Reconnect();
            break;
        case IDM_FRAME_TAB_DISCONNECT:
            document_.closer_.DisconnectTabAt(index);
            break;
        case IDM_FRAME_TAB_CLOSE:
            document_.closer_.CloseTabAt(index);
            break;
        case IDM_FRAME_FILE_CLONE_SESSION:
            document_.moves_.CloneOrSftpTab(*session, false);
            break;
        case IDM_FRAME_TAB_CLONE_NEW_WINDOW:
            document_.moves_.CloneInNewWindow(*session);
            break;
        case IDM_FRAME_TAB_SFTP:
            document_.moves_.CloneOrSftpTab(*session, true);
            break;
        case IDM_FRAME_TAB_SEND_NEW_WINDOW:
            document_.moves_.SendToNewWindow(index);
            break;
        case IDM_FRAME_FILE_LOCK_SESSION:
            document_.locks_.LockOrUnlockSession(*session);
            break;
        case IDM_FRAME_TAB_FILE_TRANSFER:
            document_.files_.LaunchFileTransfer(document_.files_.FileTransferSessionPath(*session));
            break;
        case IDM_FRAME_TAB_SESSION_OPTIONS:
            // The tab's session becomes the active one, whose options the view's command
            // opens.
            document_.windowTabs_.ActivateSession(*session);
            document_.window_->PostCommand(IDM_FRAME_OPTIONS_SESSION);
            break;
        default:
            break;
    }
}

void DocumentTabStrip::MoveTab(int to, int from, int newActive) {
    const int count = document_.GetSessionCount();
    // All three must be existing positions: with three tabs, 0 to 2 pass, and a request naming 3
    // is dropped whole before the list is touched.
    if (from < 0 || from >= count || to < 0 || to >= count || newActive < 0 || newActive >= count) {
        return;
    }
    document_.tabs_.Move(to, from);
    // Applied after the move, so newActive is a position in the new order, not the old one.
    document_.tabs_.SetActive(newActive, true);
    document_.window_->UpdateBars();
    document_.window_->SelectTab(newActive);
}

void DocumentTabStrip::SetUserTitle(TermSession& session, const std::u16string& label) {
    if (document_.tabs_.IndexOf(session) < 0) {
        return;
    }
    session.Window().SetTitle(label, false, true);
    // The window's title follows the active session, so renaming a background tab leaves it alone.
    if (document_.GetActiveSession() == &session) {
        document_.titles_.SetWindowTitle(session.Window().GetWindowTitle());
    }
}

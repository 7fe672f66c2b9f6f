// Disconnecting and closing.
#include "terminal/document/document_closing.h"

#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/user_prompts.h"
#include "platform/framework/message_box.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/scripting/script_reply.h"

namespace {

// Ends connections and removes tabs, asking the user first where the options call for it.
// ConfirmDisconnect is the gate for a single tab: when it returns true, recordings have been ended
// and waiting paints handled, and the caller may disconnect. Removal then runs through
// RemoveSessionAtAndSave, which saves the settings while the tab still exists and leaves a last
// tab alone; for that one CloseSession posts the exit command instead. A disconnect can take the
// tab away by itself, so CloseTabAt looks the index up again afterwards.
constexpr const char16_t* kConfirmDisconnect = u"Do you wish to disconnect from %1?";
constexpr const char16_t* kAllSessions = u"all sessions";
constexpr const char16_t* kDisconnectAllPrompt = u"Disconnect all connected sessions?\n\n";

// Replaces the first %1 only, and returns a text without one unchanged.
std::u16string ReplaceInsert(std::u16string text, const std::u16string& insert) {
    const std::size_t at = text.find(u"%1");
    if (at != std::u16string::npos) {
        text.replace(at, 2, insert);
    }
    return text;
}

}  // namespace

bool DocumentClosing::ConfirmDisconnect(TermSession* session, bool askForSeveral) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const int connected = document_.CountConnected();
    // Two options can bring up the question. With one session connected only the first counts;
    // with two or more the second counts as well, provided the caller passed askForSeveral. With
    // none connected nothing is asked.
    const bool ask =
        (connected >= 1 && global->Get(opt::global::ShowConfirmDisconnectDialog)) ||
        (connected > 1 && global->Get(opt::global::ConfirmCloseMultipleTabs) && askForSeveral);
    if (ask) {
        // A null session stands for the whole window: a single connected session is named by its
        // title, several by the words for all of them.
        std::u16string name;
        if (session != nullptr) {
            name = session->Window().GetTitle();
        } else if (connected <= 1) {
            for (int i = 0; i < document_.GetSessionCount(); ++i) {
                if (document_.SessionOf(i).IsConnected()) {
                    name = document_.SessionOf(i).Window().GetTitle();
                    break;
                }
            }
        } else {
            name = kAllSessions;
        }
        const int answer = platform::AfxMessageBox(ReplaceInsert(kConfirmDisconnect, name),
                                                   platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer != platform::IDYES) {
            return false;
        }
    }
    // Comes after the answer, so that a No leaves the recordings running.
    StopScriptRecording(session);
    PumpPaintMessages();
    return true;
}

void DocumentClosing::StopScriptRecording(TermSession* session) {
    if (session != nullptr) {
        session->Window().StopRecorderAsking();
        return;
    }
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        document_.SessionOf(i).Window().StopRecorderAsking();
    }
}

void DocumentClosing::CancelScripts(TermSession* session) {
    if (session != nullptr) {
        session->Script().CancelScript(kScriptErrorStopped);
        return;
    }
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        document_.SessionOf(i).Script().CancelScript(kScriptErrorStopped);
    }
}

void DocumentClosing::DisconnectTabAt(int index) {
    TermSession* session = document_.GetSessionAt(index);
    if (session != nullptr && ConfirmDisconnect(session, false)) {
        session->Disconnect();
    }
}

void DocumentClosing::DisconnectAll() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (global->Get(opt::global::SuppressDisconnectAllPrompt) == 0) {
        YProfile<int> suppress;  // the check box, unticked: the option is off
        const int answer = GetUserPrompts().ShowOptionalMessage(
            kDisconnectAllPrompt, YReportMessageParams(TermDoc::kDoNotDisplayAgainReport).GetText(),
            suppress, u"Yes", platform::MB_ICONINFORMATION);
        {
            // The global settings are changed under their lock, and the block releases it before
            // any session is disconnected.
            YLock lock(global.Get());
            global->Set(opt::global::SuppressDisconnectAllPrompt, suppress.GetValue());
        }
        // The button labelled Yes answers with IDOK here, not with IDYES.
        if (answer != platform::IDOK) {
            return;
        }
    }
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        const TabList::TabRef tab = document_.tabs_.GetAt(i);
        if (tab->Session().CanDisconnect()) {
            tab->Session().Window().StopRecorderAsking();
            PumpPaintMessages();
            tab->Session().Disconnect();
        }
    }
}

void DocumentClosing::RemoveSessionAtAndSave(int index, bool save) {
    // An index of -1, from a tab that has already gone, ends here too. The last tab is never
    // removed, because the window keeps at least one.
    if (index < 0 || index >= document_.GetSessionCount() || document_.GetSessionCount() == 1) {
        return;
    }
    if (save) {
        // Saved under the name the session has now, also when it was renamed elsewhere.
        document_.renames_.FollowSessionRenames();
    }
    // Fetched and saved before the removal, while the index still names this session.
    SessionConfig* config = document_.SessionOf(index).GetSessionConfigObject();
    if (save && config != nullptr && document_.saver_.IsAutoSaveOn()) {
        document_.saver_.SaveUnderLock({config}, false);
    }
    document_.windowTabs_.RemoveSessionAt(index);
}

void DocumentClosing::CloseSession(TermSession& session) {
    // Keeps the session alive while its script is cancelled and its tab is removed.
    const YUnknownPointer<TermSession> hold(&session);
    // Before the connection goes with the tab (see CancelScripts).
    CancelScripts(&session);
    const int index = document_.tabs_.IndexOf(session);
    if (index < 0) {
        return;
    }
    if (document_.GetSessionCount() == 1) {
        // The exit is posted as a command, so the work in progress on this session can finish
        // before the window goes.
        document_.window_->PostCommand(IDM_FRAME_FILE_EXIT);
    } else {
        RemoveSessionAtAndSave(index, true);
    }
    document_.connector_.ConnectNextQueued();
}

bool DocumentClosing::CanCloseTabAt(int index) {
    TermSession* session = document_.GetSessionAt(index);
    if (session == nullptr || document_.GetSessionCount() < 2 || session->Window().IsLocked()) {
        return false;
    }
    return GetGlobalConfig()->Get(opt::global::DisableClose) == 0 || !session->IsConnected();
}

void DocumentClosing::CloseTabAt(int index) {
    if (!CanCloseTabAt(index)) {
        return;
    }
    // The reference keeps the tab and its session valid after the disconnect, which may take the
    // tab out of the list; the session is still needed for the lookup below.
    const TabList::TabRef tab = document_.tabs_.GetAt(index);
    TermSession& session = tab->Session();
    if (session.IsConnected()) {
        if (!ConfirmDisconnect(&session, false)) {
            return;
        }
        document_.window_->RemoveTimedSession(session);
        session.Disconnect();
    }
    // The disconnect may have closed the tab already ("Close On Disconnect").
    RemoveSessionAtAndSave(document_.tabs_.IndexOf(session), true);
}

void DocumentClosing::PumpPaintMessages() {
    // A window that stays invalid is painted once per call: the loop ends when the thread
    // has no paint message left or every window was offered one.
    platform::MSG message{};
    for (int guard = 0; guard < kMaxPaintsPerPump &&
                        platform::PeekMessageW(&message, nullptr, platform::WM_PAINT,
                                               platform::WM_PAINT, platform::PM_REMOVE);
         ++guard) {
        if (!platform::AfxPreTranslateMessage(&message)) {
            platform::DispatchMessageW(&message);
        }
    }
}

// Disconnecting a window's sessions, with the user's consent, and closing the window.
#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/user_prompts.h"
#include "platform/framework/message_box.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"
#include "terminal/scripting/script_reply.h"

namespace {

// Gets the user's consent before connections are cut, then ends them for one tab, for the whole
// window, or for a window that is closing. ConfirmDisconnect serves the single tab and the closing
// window: it weighs the number of connections against the global options, and once it may go on it
// ends script recordings. DisconnectAll asks a question of its own instead. CanCloseFrame sets
// closing_ around SaveModified, which keeps a strict order: locked sessions refuse, the user
// consents, scripts stop, connections end, settings are saved.
constexpr const char16_t* kConfirmDisconnect = u"Do you wish to disconnect from %1?";
constexpr const char16_t* kAllSessions = u"all sessions";
constexpr const char16_t* kDisconnectAllPrompt = u"Disconnect all connected sessions?\n\n";

// Replaces the first %1 only and does not search the inserted text, so a session title that itself
// contains %1 stays as it is. A text without the mark comes back unchanged.
std::u16string ReplaceInsert(std::u16string text, const std::u16string& insert) {
    const std::size_t at = text.find(u"%1");
    if (at != std::u16string::npos) {
        text.replace(at, 2, insert);
    }
    return text;
}

}  // namespace

bool TermDoc::ConfirmDisconnect(TermSession* session, bool askForSeveral) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const int connected = CountConnected();
    // The count covers the whole window, not just the given session. With one connection only the
    // first option can ask; with three the second can too, provided the caller sets askForSeveral.
    // With none there is no question.
    const bool ask =
        (connected >= 1 && global->Get(opt::global::ShowConfirmDisconnectDialog)) ||
        (connected > 1 && global->Get(opt::global::ConfirmCloseMultipleTabs) && askForSeveral);
    if (ask) {
        std::u16string name;
        if (session != nullptr) {
            name = session->Window().GetTitle();
        } else if (connected <= 1) {
            // Asking needs at least one connection, so exactly one session is connected here and
            // the first match is the one to name.
            for (int i = 0; i < GetSessionCount(); ++i) {
                if (SessionOf(i).IsConnected()) {
                    name = SessionOf(i).Window().GetTitle();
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
    // Reached after a Yes and also when no question was due, so recordings end either way; a No
    // has returned before this and leaves them running.
    StopScriptRecording(session);
    PumpPaintMessages();
    return true;
}

void TermDoc::StopScriptRecording(TermSession* session) {
    if (session != nullptr) {
        session->Window().StopRecorderAsking();
        return;
    }
    for (int i = 0; i < GetSessionCount(); ++i) {
        SessionOf(i).Window().StopRecorderAsking();
    }
}

// A null session means every tab, as in StopScriptRecording.
void TermDoc::CancelScripts(TermSession* session) {
    if (session != nullptr) {
        session->Script().CancelScript(kScriptErrorStopped);
        return;
    }
    for (int i = 0; i < GetSessionCount(); ++i) {
        SessionOf(i).Script().CancelScript(kScriptErrorStopped);
    }
}

void TermDoc::DisconnectTabAt(int index) {
    TermSession* session = GetSessionAt(index);
    if (session != nullptr && ConfirmDisconnect(session, false)) {
        session->Disconnect();
    }
}

void TermDoc::DisconnectAll() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (global->Get(opt::global::SuppressDisconnectAllPrompt) == 0) {
        YProfile<int> suppress;  // the check box, unticked: the option is off
        const int answer = GetUserPrompts().ShowOptionalMessage(
            kDisconnectAllPrompt, YReportMessageParams(kDoNotDisplayAgainReport).GetText(),
            suppress, u"Yes", platform::MB_ICONINFORMATION);
        {
            // The tick is stored before the answer is looked at, so it counts even when the user
            // declines to disconnect.
            YLock lock(global.Get());
            global->Set(opt::global::SuppressDisconnectAllPrompt, suppress.GetValue());
        }
        if (answer != platform::IDOK) {
            return;
        }
    }
    for (int i = 0; i < GetSessionCount(); ++i) {
        // The copied reference keeps the tab alive through the recorder's question and the
        // disconnect.
        const TabRef tab = sessions_.GetAt(i);
        if (tab->Session().CanDisconnect()) {
            tab->Session().Window().StopRecorderAsking();
            PumpPaintMessages();
            tab->Session().Disconnect();
        }
    }
}

bool TermDoc::CanCloseFrame(platform::FrameWnd*) {
    // Renames made in another window's connect dialog, before the sessions are saved.
    FollowSessionRenames();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (global->Get(opt::global::DisableClose) != 0 && CountConnected() > 0) {
        closing_ = false;
        return false;
    }
    // Stays true only when SaveModified agrees; each refusal puts it back to false.
    closing_ = true;
    if (!SaveModified()) {
        closing_ = false;
        return false;
    }
    return true;
}

bool TermDoc::SaveModified() {
    if (CountLocked() > 0) {
        YReportMessageParams locked(kSessionsLockedReport);
        locked.AddInsert(WindowTitles::kApplicationName);
        services_->Report(locked);
        return false;
    }
    const bool anyConnected = CountConnected() > 0;
    if (anyConnected && !ConfirmDisconnect(nullptr, true)) {
        return false;
    }
    // The window goes. Its scripts stop before their connections end: a script waiting on
    // a connection would otherwise fail with the connection's loss, in a box of its own.
    CancelScripts(nullptr);
    // With nothing connected there is also no automatic save below.
    if (!anyConnected) {
        return true;
    }
    // The state changes are handled here, while the window is closing.
    const bool wasClosing = closing_;
    closing_ = false;
    std::vector<ISessionConfig*> configs;
    for (int i = 0; i < GetSessionCount(); ++i) {
        const TabRef tab = sessions_.GetAt(i);
        if (tab->Session().IsConnected()) {
            tab->Session().Disconnect();
        }
        // The first tab's configuration stays out of the list: with three tabs it holds those of
        // tabs 1 and 2.
        if (i > 0) {
            configs.push_back(tab->Session().GetSessionConfigObject());
        }
    }
    closing_ = wasClosing;
    // Saved only when the user lets the program save on its own.
    if (IsAutoSaveOn()) {
        SaveUnderLock(configs, false);
    }
    return true;
}

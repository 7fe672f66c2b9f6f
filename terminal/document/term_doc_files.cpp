// The document's commands that take a file the user chooses or a recent entry: Send ASCII,
// the Zmodem upload list, Run Script and Cancel, the recent scripts and the recent sessions, and
// running a script file in a session.
#include "foundation/file.h"
#include "foundation/locks.h"
#include "foundation/path_variables.h"
#include "foundation/strings.h"
#include "foundation_ui/file_dialog.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/files.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_box.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"
#include "terminal/frame/dialogs/transfer_file_list_dialog.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/scripting/script_engine_lookup.h"
#include "terminal/session/send/paced_text_sender.h"

namespace {

// The open dialog's help button.
constexpr platform::DWORD kOfnShowHelp = 0x00000010;

constexpr char16_t kUnableToOpen[] = u"Unable to open: ";
constexpr char16_t kDefaultScript[] = u"script.vbs";
// The question of 0xE1000046 (TermDoc::kScriptMissingReport).
constexpr char16_t kScriptMissing[] =
    u"The selected script does not exist. Would you like it removed from the recently used "
    u"script list?";

// The file chosen in an open dialog; empty when the user cancelled.
std::u16string ChooseFile(const char16_t* title, const char16_t* okText,
                          const char16_t* defaultExtension, const char16_t* filter,
                          const YUnicodeString& fileName, platform::DWORD flags) {
    YFileDialog dialog(true, YUnicodeString(), YUnicodeString(title), YUnicodeString(okText),
                       YUnicodeString(defaultExtension), fileName, flags, YUnicodeString(filter),
                       nullptr);
    if (dialog.DoModal() != platform::IDOK) {
        return {};
    }
    return dialog.GetPathName();
}

}  // namespace

// --- Send ASCII

void TermDoc::OnSendAscii() {
    TermSession* session = GetActiveSession();
    if (session == nullptr) {
        return;
    }
    // The open dialog runs its own message loop, so the tab can go away while it is up. This
    // reference keeps the session object alive for the calls made after the dialog returns.
    const YUnknownPointer<TermSession> hold(session);
    const std::u16string path =
        ChooseFile(u"Select File to Send as ASCII", u"Send", u"*.txt",
                   u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", YUnicodeString(),
                   platform::OFN_FILEMUSTEXIST | platform::OFN_HIDEREADONLY);
    if (path.empty()) {
        return;
    }
    // The sender stays null both when the file does not open and when no sender can be made from
    // it, so the single test below reports either case with the same message and the path.
    YFile file;
    std::unique_ptr<PacedTextSender> sender;
    if (file.Open(ToYUnicodeString(path), platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        sender = PacedTextSender::PacedTextSenderFromFile(session->Send().GetPacedSendHost(), file);
    }
    if (sender == nullptr) {
        platform::AfxMessageBox(kUnableToOpen + path);
        return;
    }
    // Line feeds as the emulator's new-line mode says, the session's delays, no prefix.
    session->Send().StartConfiguredPacedSend(std::move(sender), std::string_view());
}

// --- The Zmodem upload list

void TermDoc::OnZmodemUploadList() {
    TermSession* session = GetActiveSession();
    if (session == nullptr) {
        return;
    }
    // Held for the same reason as in OnSendAscii: the dialog is modal, and it was given the
    // session's own upload folder and list.
    const YUnknownPointer<TermSession> hold(session);
    TransferFileListDialog dialog(
        u"Select Files to Send using Zmodem", session->Transfers().GetUploadFolder(),
        session->Transfers().GetUploadList(), platform::Wnd::FromHandle(window_->GetFrameHandle()));
    dialog.DoModal();
}

// --- Scripts

void TermDoc::RunScript(TermSession& session, const std::u16string& path, bool synchronous) {
    // OnRunScript and OnRecentScript both end here. A path whose file is gone leads only to the
    // question and leaves the method. A path that exists is started first and then recorded twice:
    // in the recent list, and as LastScriptRun, which OnRunScript proposes the next time.
    const YUnknownPointer<TermSession> hold(&session);
    // The test is needed although the open dialog insists on an existing file, because a recent
    // entry may name a script deleted or moved since it was last run.
    if (!YFileStatus(ToYUnicodeString(path)).Exists()) {
        // MB_DEFBUTTON2 makes No the default button, so pressing Enter without reading keeps the
        // entry in the list.
        const int answer =
            platform::AfxMessageBox(kScriptMissing, platform::MB_YESNO | platform::MB_ICONQUESTION |
                                                        platform::MB_DEFBUTTON2);
        if (answer == platform::IDYES) {
            recentLists_->RemoveRecentScript(path);
        }
        return;
    }
    session.Script().RunScript(path, synchronous);
    recentLists_->AddRecentScript(path);
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The global configuration is shared by the windows of the process, so it is written under its
    // own lock, which is held until the method returns.
    YLock lock(global.Get());
    global->Set(opt::global::LastScriptRun, ToYUnicodeString(path));
}

void TermDoc::OnRunScript() {
    TermSession* session = GetActiveSession();
    if (session == nullptr) {
        return;
    }
    const YUnknownPointer<TermSession> hold(session);
    const YUnicodeString last = GetGlobalConfig()->Get(opt::global::LastScriptRun);
    // The stored path may contain path variables and is expanded before the dialog shows it. While
    // no script has been run, the option is empty and the dialog proposes script.vbs.
    const YUnicodeString initial =
        last.IsEmpty() ? YUnicodeString(kDefaultScript) : SubstitutePathVariables(last);
    const std::u16string path =
        ChooseFile(u"Select Script to Run", u"Run", ScriptFileDefaultPattern().c_str(),
                   ScriptFileFilter().c_str(), initial,
                   platform::OFN_FILEMUSTEXIST | kOfnShowHelp | platform::OFN_HIDEREADONLY);
    if (!path.empty()) {
        RunScript(*session, path, false);
    }
}

void TermDoc::OnUpdateRunScript(platform::CmdUI* ui) {
    // The order matters: the active session is dereferenced only after ActiveUnlocked() has
    // answered true, so that call has to be false when there is no active session.
    ui->Enable(ActiveUnlocked() && !GetActiveSession()->Script().HasActiveScript());
}

void TermDoc::OnCancelScript() {
    if (TermSession* session = GetActiveSession()) {
        session->Script().CancelScript();
    }
}

void TermDoc::OnUpdateCancelScript(platform::CmdUI* ui) {
    // The mirror of OnUpdateRunScript: for an unlocked session exactly one of Run and Cancel is
    // enabled, and for a locked one neither is.
    ui->Enable(ActiveUnlocked() && GetActiveSession()->Script().HasActiveScript());
}

void TermDoc::OnRecentScript(platform::UINT id) {
    TermSession* session = GetActiveSession();
    // The menu ids are consecutive, so the distance from the first one is the index:
    // IDM_FRAME_SCRIPT_RECENT + 2 gives entry 2, the third. An index without an entry yields an
    // empty path, and nothing runs.
    const std::u16string path =
        recentLists_->GetRecentScript(static_cast<int>(id - IDM_FRAME_SCRIPT_RECENT));
    if (session != nullptr && !path.empty()) {
        RunScript(*session, path, false);
    }
}

void TermDoc::OnUpdateRecentScript(platform::CmdUI* ui) {
    ui->Enable(recentLists_->GetRecentScriptCount() > 0 && ActiveUnlocked() &&
               !GetActiveSession()->Script().HasActiveScript());
}

// --- Sessions by path

bool TermDoc::OnOpenDocument(const std::u16string& path) {
    // Fails quietly when the path is not in the session database: the caller gets false, with no
    // report and no change to the recent list, unlike OpenRecentSession.
    YUnknownPointer<ISessionConfig> config;
    config.Attach(SessionDatabase(false).Lookup(ToYUnicodeString(path)));
    return config.IsValid() && OpenSession(*config.Get(), nullptr, false);
}

void TermDoc::AddToRecentFileList(const std::u16string& path) {
    if (!path.empty()) {
        recentLists_->AddRecentSession(path);
    }
}

void TermDoc::OnRecentSession(platform::UINT id) {
    // This is a copy of the entry, not a reference into the list, because OpenRecentSession may
    // remove that very entry while it still uses the path.
    const std::u16string path =
        recentLists_->GetRecentSession(static_cast<int>(id - IDM_FRAME_FILE_RECENT_SESSION));
    if (!path.empty()) {
        OpenRecentSession(path);
    }
}

// The result tells whether the session was found, not whether it connected: once the lookup
// succeeds, true is returned whatever ConnectSession does. A path that is not found is reported
// and then dropped from the recent list, so the dead entry is not offered again.
bool TermDoc::OpenRecentSession(const std::u16string& path) {
    YUnknownPointer<ISessionConfig> config;
    config.Attach(SessionDatabase(false).Lookup(ToYUnicodeString(path)));
    if (!config.IsValid()) {
        YReportMessageParams missing(kSessionNotFoundReport);
        missing.AddInsert(path.c_str());
        services_->Report(missing);
        recentLists_->RemoveRecentSession(path);
        return false;
    }
    ConnectSession(*config.Get(), GetGlobalConfig()->Get(opt::global::OpenSessionsInTab), false);
    return true;
}

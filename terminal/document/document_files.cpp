// The files the window opens for the user.
#include "terminal/document/document_files.h"

#include "foundation/file.h"
#include "foundation/locks.h"
#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "platform/files.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

// The question of 0xE1000046 (TermDoc::kScriptMissingReport).
constexpr char16_t kScriptMissing[] =
    u"The selected script does not exist. Would you like it removed from the recently used "
    u"script list?";

}  // namespace

std::u16string DocumentFiles::FileTransferSessionPath(TermSession& session) {
    const SessionConfig* config = session.GetSessionConfigObject();
    // The null test must come first, because the default-session test is made through the same
    // pointer.
    if (config == nullptr || config->IsDefaultSession()) {
        return {};
    }
    return ToU16String(config->GetSessionPath());
}

void DocumentFiles::LaunchFileTransfer(const std::u16string& sessionPath) {
    // The file-transfer program opens on the same configuration folder, and on the session
    // when one is given; each value is an argument of its own.
    std::u16string folder;
    // The cast gives null for a store of another kind. The folder then stays empty, and /F is
    // still followed by an empty argument.
    if (const auto* store = dynamic_cast<YIniFileStoreFactory*>(GetProfileStoreFactory())) {
        folder = ToU16String(store->GetRootFolder());
    }
    std::vector<std::u16string> arguments{u"/F", folder};
    // With a session path the list grows from two arguments to four: /F, folder, /S, path.
    if (!sessionPath.empty()) {
        arguments.insert(arguments.end(), {u"/S", sessionPath});
    }
    LaunchFileTransferApp(arguments);
}

void DocumentFiles::RunScript(TermSession& session, const std::u16string& path, bool synchronous) {
    // Keeps a reference for the whole call, since the message box below handles other messages
    // while it is open and the session could be let go meanwhile.
    const YUnknownPointer<TermSession> hold(&session);
    if (!YFileStatus(ToYUnicodeString(path)).Exists()) {
        // No is the default button, so pressing Enter at once keeps the entry in the list.
        const int answer =
            platform::AfxMessageBox(kScriptMissing, platform::MB_YESNO | platform::MB_ICONQUESTION |
                                                        platform::MB_DEFBUTTON2);
        if (answer == platform::IDYES) {
            recentLists_->RemoveRecentScript(path);
        }
        // Whatever the answer, a missing script is not run, and neither the recent list nor
        // LastScriptRun takes its path.
        return;
    }
    session.Script().RunScript(path, synchronous);
    recentLists_->AddRecentScript(path);
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // Declared after the pointer, so the lock is released before the reference to the
    // configuration is dropped.
    YLock lock(global.Get());
    global->Set(opt::global::LastScriptRun, ToYUnicodeString(path));
}

void DocumentFiles::AddToRecentFileList(const std::u16string& path) {
    if (!path.empty()) {
        recentLists_->AddRecentSession(path);
    }
}

void DocumentFiles::SetRecentLists(IRecentLists* lists) {
    // Null brings back the member's own empty lists, so recentLists_ is never null and the other
    // methods use it unchecked. The lists are not owned: the caller must pass null before
    // destroying them.
    recentLists_ = lists != nullptr ? lists : &noRecentLists_;
}

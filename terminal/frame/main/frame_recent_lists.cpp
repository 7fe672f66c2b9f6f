// The recent-session and recent-script lists of a window.
#include "terminal/frame/main/frame_recent_lists.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Keeps up to three recent-file lists on a window's command bars and passes reads and changes on
// to them. Sessions have one list. Scripts have two, one for the menus and one for the context
// menu, which share their first command and their store section. Script changes go to the menus'
// list first, and the context menu's list then loads the stored result. Create has to run before
// the lists hold anything, and Rebind after the bars are rebuilt.
constexpr int kSessionControls = 10;
constexpr int kScriptEntries = 10;
constexpr int kScriptControls = 30;

}  // namespace

// Each list is tested on its own, so a second call keeps the lists already made and can still add
// the context menu's list if there was no such menu the first time.
void FrameRecentLists::Create(HWND frame, CommandBars& bars, CommandBar* contextMenu) {
    if (sessions_ == nullptr) {
        const int count = GetGlobalConfig()->Get(opt::global::MruCount);
        sessions_ = std::make_unique<YXTToolkitRecentFileList>(
            frame, &bars, nullptr, IDM_FRAME_FILE_RECENT_SESSION, u"Recent Session",
            u"Recent File List Ondrel", u"File%d", u"Connect to remote host", count,
            kSessionControls);
    }
    if (scripts_ == nullptr) {
        scripts_ = std::make_unique<YXTToolkitRecentFileList>(
            frame, &bars, nullptr, IDM_FRAME_SCRIPT_RECENT, u"Recent Script", u"Recent Script List",
            u"Script%d", u"Run script", kScriptEntries, kScriptControls);
    }
    if (contextScripts_ == nullptr && contextMenu != nullptr) {
        contextScripts_ = std::make_unique<YXTToolkitRecentFileList>(
            frame, &bars, contextMenu, IDM_FRAME_SCRIPT_RECENT, u"Recent Script",
            u"Recent Script List", u"Script%d", u"Run script", kScriptEntries, kScriptControls);
    }
}

void FrameRecentLists::Rebind(CommandBars& bars, CommandBar* contextMenu) {
    if (contextScripts_ != nullptr) {
        // The new popup has to be set before ResetMenu runs in the loop below, which would
        // otherwise work on the old menu.
        contextScripts_->SetPopupBar(contextMenu);
    }
    for (YXTToolkitRecentFileList* list :
         {sessions_.get(), scripts_.get(), contextScripts_.get()}) {
        if (list != nullptr) {
            list->SetCommandBars(&bars);
            list->ResetMenu();
        }
    }
}

// Afterwards the methods take their null branches: additions and removals do nothing, reads give
// an empty string or 0. Create can make the lists again.
void FrameRecentLists::Destroy() {
    sessions_.reset();
    scripts_.reset();
    contextScripts_.reset();
}

void FrameRecentLists::ReloadContextScripts() {
    // Both script lists keep one stored list: the context menu's reads what the other saved.
    if (contextScripts_ != nullptr) {
        contextScripts_->Load();
        contextScripts_->UpdateMenu();
    }
}

bool FrameRecentLists::AddSession(const YUnicodeString& path) {
    if (sessions_ == nullptr || GetGlobalConfig()->Get(opt::global::MruCount) == 0) {
        return false;
    }
    // The configuration is looked up only to decide whether the path may be listed; the list
    // itself gets the path.
    const YUnknownPointer<ISessionConfig> config(SessionDatabase(false).Lookup(path), true);
    if (config.Get() == nullptr || config->IsDefaultSession()) {
        return false;
    }
    sessions_->Add(path);
    return true;
}

bool FrameRecentLists::ReloadSessions() {
    if (sessions_ == nullptr) {
        return false;
    }
    sessions_->Load();
    sessions_->UpdateMenu();
    return sessions_->GetCount() > 0;
}

// AddSession's result is dropped, so a refused path is passed over silently.
void FrameRecentLists::AddRecentSession(const std::u16string& path) {
    AddSession(ToYUnicodeString(path));
}

void FrameRecentLists::RemoveRecentSession(const std::u16string& path) {
    if (sessions_ != nullptr) {
        sessions_->Remove(ToYUnicodeString(path));
    }
}

std::u16string FrameRecentLists::GetRecentSession(int index) {
    return sessions_ != nullptr ? std::u16string(sessions_->GetItem(index)) : std::u16string();
}

// Unlike a session path, a script path is not looked up first; only an empty one is turned away.
void FrameRecentLists::AddRecentScript(const std::u16string& path) {
    if (scripts_ != nullptr && !path.empty()) {
        scripts_->Add(ToYUnicodeString(path));
        ReloadContextScripts();
    }
}

void FrameRecentLists::RemoveRecentScript(const std::u16string& path) {
    if (scripts_ != nullptr) {
        scripts_->Remove(ToYUnicodeString(path));
        ReloadContextScripts();
    }
}

std::u16string FrameRecentLists::GetRecentScript(int index) {
    return scripts_ != nullptr ? std::u16string(scripts_->GetItem(index)) : std::u16string();
}

int FrameRecentLists::GetRecentScriptCount() {
    return scripts_ != nullptr ? scripts_->GetCount() : 0;
}

// AddSession tests the global MruCount and not this limit, so the option and the list have to
// change together.
void FrameRecentLists::SetSessionCount(int count) {
    if (sessions_ != nullptr) {
        sessions_->SetMaxCount(count);
    }
}

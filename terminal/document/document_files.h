// DocumentFiles: the files the window opens for the user: scripts run in a session, the recent
// sessions and scripts (the frame's lists, which it holds), and the file-transfer program.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/session/host/recent_lists.h"
#include "terminal/session/term_session.h"

class DocumentFiles final : public IRecentListsHolder {
public:
    DocumentFiles() = default;
    DocumentFiles(const DocumentFiles&) = delete;
    DocumentFiles& operator=(const DocumentFiles&) = delete;

    void RunScript(TermSession& session, const std::u16string& path, bool synchronous);
    void SetRecentLists(IRecentLists* lists) override;
    // The frame's recent lists; until it gives them, lists that hold nothing.
    IRecentLists& RecentLists() { return *recentLists_; }
    // Starts the file-transfer program on the configuration folder and, when given, the
    // session path.
    void LaunchFileTransfer(const std::u16string& sessionPath);
    // The path the tab menu's "Open Ferrowin" opens the tab's session by: empty for the
    // default session and for a session without a path (the item is then disabled).
    static std::u16string FileTransferSessionPath(TermSession& session);
    // The session path goes to the frame's recent-session list.
    void AddToRecentFileList(const std::u16string& path);

private:
    NullRecentLists noRecentLists_;
    IRecentLists* recentLists_ = &noRecentLists_;
};

// TermDoc: the document of one program window: its sessions, one per tab, in tab order,
// and what the window's frame asks of it (main_frame_document.h). A session opens as a tab
// when its configuration has a usable protocol; it connects at once and is fed from the
// window thread's idle time. The document lives and dies with its window thread; closing it
// releases its sessions, disconnecting them.
//
// Every call comes on the window's thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/config/session_config_interface.h"
#include "terminal/frame/main_frame_document.h"

class TermSession;

class TermDoc final : public IMainFrameDocument {
public:
    // Starts a new window thread with the sessions; false when none could be started.
    using NewWindowStarter =
        std::function<bool(std::vector<YUnknownPointer<ISessionConfig>>& sessions)>;

    explicit TermDoc(NewWindowStarter startNewWindow);
    ~TermDoc();
    TermDoc(const TermDoc&) = delete;
    TermDoc& operator=(const TermDoc&) = delete;

    // Opens the session as a new tab and connects it; false when the configuration has no
    // usable protocol (no tab is added then). `connected` tells whether the connection
    // came up or is coming up.
    bool OpenSession(ISessionConfig& config, bool* connected = nullptr);
    int GetTabCount() const { return static_cast<int>(sessions_.size()); }
    TermSession* GetSession(int tab) const;
    // The idle visit: every session takes in what its connection received. True when one
    // had work.
    bool DoIdleWork();
    // Releases every session (a window that closes).
    void CloseAll();

    bool IsClosing() override { return closing_; }
    void SetClosing(bool closing) override { closing_ = closing; }
    std::vector<std::u16string> GetTabTitles() override;
    bool OpenHandedOverCommandLine(const std::u16string& commandLine) override;
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) override;

private:
    NewWindowStarter startNewWindow_;
    std::vector<TermSession*> sessions_;
    bool closing_ = false;
};

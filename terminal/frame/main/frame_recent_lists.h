// FrameRecentLists: the window's lists of recent sessions and recent scripts, kept in the
// configuration store and shown in the frame's menus.
//
// Sessions: command 57616 and the nine after it, the store section "Recent File List
// Ondrel" with values "File1", "File2" ..., as many entries as the global "MRU Count".
// Scripts: command 32880 and the next 29, the section "Recent Script List" with values
// "Script1" ..., ten entries. A list whose first command is in no menu stays empty and
// shows nothing. The Default session is never listed, nor a path that names no session.
//
// The window's document fills and reads the lists through IRecentLists, and runs the entries
// the user chooses.
#pragma once

#include <memory>

#include "foundation/strings.h"
#include "foundation_ui/recent_file_list.h"
#include "platform/commandbars/command_bars.h"
#include "terminal/session/host/recent_lists.h"

class FrameRecentLists final : public IRecentLists {
public:
    // Makes the lists that are not made yet on the frame's bars; the recent scripts show
    // twice, in the menus and in the terminal's context menu (where it has the list's item).
    void Create(platform::HWND frame, platform::CommandBars& bars,
                platform::CommandBar* contextMenu);
    // The bars were rebuilt: every list finds its controls again.
    void Rebind(platform::CommandBars& bars, platform::CommandBar* contextMenu);
    // Drops the lists (the window closes).
    void Destroy();

    YXTToolkitRecentFileList* GetSessionList() const { return sessions_.get(); }
    YXTToolkitRecentFileList* GetScriptList() const { return scripts_.get(); }

    // Puts the session path first, unless "MRU Count" is 0, there is no list, the path names
    // no session or it is the Default session. False when it was not listed.
    bool AddSession(const YUnicodeString& path);
    // Reads the session list from the store again and captions its items; true when the
    // list has entries.
    bool ReloadSessions();
    // "MRU Count" changed: the session list keeps at most that many entries.
    void SetSessionCount(int count);

    // IRecentLists
    void AddRecentSession(const std::u16string& path) override;
    void RemoveRecentSession(const std::u16string& path) override;
    std::u16string GetRecentSession(int index) override;
    void AddRecentScript(const std::u16string& path) override;
    void RemoveRecentScript(const std::u16string& path) override;
    std::u16string GetRecentScript(int index) override;
    int GetRecentScriptCount() override;

private:
    void ReloadContextScripts();

    std::unique_ptr<YXTToolkitRecentFileList> sessions_;
    std::unique_ptr<YXTToolkitRecentFileList> scripts_;
    std::unique_ptr<YXTToolkitRecentFileList> contextScripts_;
};

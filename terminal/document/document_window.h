// IDocumentWindow: what a window's document asks of the frame and the view that show it:
// the tab strip (tabs by index, in the document's tab order), the window's title, icon and
// bars, and the view's switch between sessions, its timed sessions and its cursor.
// NullDocumentWindow: the window of a document no frame shows yet (it answers "no frame").
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "platform/framework/resources.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class TermSession;

class IDocumentWindow {
public:
    // Tab images: none, not connected, connected, connected with unseen output.
    static constexpr int kImageNone = -1;
    static constexpr int kImageDisconnected = 0;
    static constexpr int kImageConnected = 1;

    // --- the frame
    virtual bool HasFrame() = 0;
    virtual void AddTab(const std::u16string& label, int image) = 0;
    virtual void InsertTab(int index, const std::u16string& label, int image) = 0;
    virtual void RemoveTab(int index) = 0;
    virtual void SetTabText(int index, const std::u16string& text) = 0;
    virtual void SetTabImage(int index, int image) = 0;
    virtual void SelectTab(int index) = 0;
    // The tab blinks until it is selected (a session closed in a background tab).
    virtual void AlertTab(int index) = 0;
    // Shows or hides the tab bar as the document needs it (TermDoc::NeedsTabBar).
    virtual void UpdateTabBar() = 0;
    // The bars' update handlers run again (a state the buttons show changed).
    virtual void UpdateBars() = 0;
    virtual void SetWindowText(const std::u16string& text) = 0;
    // The frame's big icon (a resource id of the program).
    virtual void SetIcon(int resourceId) = 0;
    // Flashes the frame when the user's options ask for it.
    virtual void FlashIfEnabled() = 0;
    virtual bool IsMaximized() = 0;
    virtual bool IsFullScreen() = 0;
    // The frame's window modes by a session's settings: always on top, the tray mode, and the
    // placement saved for the active session (at the session's fixed position with
    // usePosition; in full screen when it was saved so).
    virtual void SetAlwaysOnTop(bool on) = 0;
    virtual void UpdateTrayMode() = 0;
    virtual void SetWindowPlacementFromConfig(bool usePosition) = 0;
    // Posts a command to the frame (57665, Exit, closes the window); asks the frame to close.
    virtual void PostCommand(platform::UINT command) = 0;
    virtual void PostClose() = 0;
    // The frame's client size, to tell whether a moved session needs resizing.
    virtual void GetClientSize(int& width, int& height) = 0;
    // The left and top of the frame's normal (restored) position; false without a frame.
    virtual bool GetNormalPosition(int& left, int& top) = 0;
    // The frame becomes the foreground window.
    virtual void BringToFront() = 0;
    // The frame's window (null: none), which a window that takes its last tab closes.
    virtual platform::HWND GetFrameHandle() = 0;
    // The frame's shortcuts become these entries; the custom shortcuts of the window's menu
    // definition file, which are added to them.
    virtual void SetAccelerators(const std::vector<platform::ACCEL>& entries) = 0;
    virtual std::vector<platform::ACCEL> GetCustomAccelerators() = 0;
    // The lock and unlock dialogs, their "all sessions" box starting as given: true when the
    // user chose OK, with the password typed (a secure string) and the box's state.
    virtual bool AskLockPassword(bool& allSessions, YUnicodeString& password) = 0;
    virtual bool AskUnlockPassword(bool& allSessions, YUnicodeString& password) = 0;
    // The frame's maximise box is offered or taken away ("Disable Resize").
    virtual void SetMaximizeBox(bool offered) = 0;
    // The tab bar asks for a new label of the tab at the index.
    virtual void RenameTab(int index) = 0;
    // What a status bar pane (59145 connection, 59142 emulation, 59146 connected time) shows.
    virtual void SetStatusPaneText(platform::UINT paneId, const std::u16string& text) = 0;
    // The user button bar shows the button map of that name.
    virtual void SelectButtonMap(const std::u16string& name) = 0;

    // --- the view
    // The view ends a selection on the session it shows before it shows another; it then
    // shows `session` (null: none) from its saved scroll position.
    virtual void BeginSessionSwitch() = 0;
    virtual void ShowSession(TermSession* session) = 0;
    // The sessions the view's one-second timer checks (idle strings, keep-alives, ejects).
    virtual void AddTimedSession(TermSession& session) = 0;
    virtual void RemoveTimedSession(TermSession& session) = 0;
    // The display's cursor in the view (shown while the active session is connected).
    virtual void ShowCursor(bool show) = 0;
    // The view lets go of a session the document no longer holds.
    virtual void ForgetSession(TermSession& session) = 0;

protected:
    ~IDocumentWindow() = default;
};

class NullDocumentWindow final : public IDocumentWindow {
public:
    bool HasFrame() override { return false; }
    void AddTab(const std::u16string&, int) override {}
    void InsertTab(int, const std::u16string&, int) override {}
    void RemoveTab(int) override {}
    void SetTabText(int, const std::u16string&) override {}
    void SetTabImage(int, int) override {}
    void SelectTab(int) override {}
    void AlertTab(int) override {}
    void UpdateTabBar() override {}
    void UpdateBars() override {}
    void SetWindowText(const std::u16string&) override {}
    void SetIcon(int) override {}
    void FlashIfEnabled() override {}
    bool IsMaximized() override { return false; }
    bool IsFullScreen() override { return false; }
    void SetAlwaysOnTop(bool) override {}
    void UpdateTrayMode() override {}
    void SetWindowPlacementFromConfig(bool) override {}
    void PostCommand(platform::UINT) override {}
    void PostClose() override {}
    void GetClientSize(int& width, int& height) override { width = height = 0; }
    bool GetNormalPosition(int&, int&) override { return false; }
    void BringToFront() override {}
    platform::HWND GetFrameHandle() override { return nullptr; }
    void SetAccelerators(const std::vector<platform::ACCEL>&) override {}
    std::vector<platform::ACCEL> GetCustomAccelerators() override { return {}; }
    bool AskLockPassword(bool&, YUnicodeString&) override { return false; }
    bool AskUnlockPassword(bool&, YUnicodeString&) override { return false; }
    void SetMaximizeBox(bool) override {}
    void RenameTab(int) override {}
    void SetStatusPaneText(platform::UINT, const std::u16string&) override {}
    void SelectButtonMap(const std::u16string&) override {}
    void BeginSessionSwitch() override {}
    void ShowSession(TermSession*) override {}
    void AddTimedSession(TermSession&) override {}
    void RemoveTimedSession(TermSession&) override {}
    void ShowCursor(bool) override {}
    void ForgetSession(TermSession&) override {}
};

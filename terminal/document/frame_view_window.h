// FrameViewWindow: the window of a document as the program shows it: the main frame that
// holds the document's TermView, with its tab bar (a tab named by its index in the
// document's tab order is the tab of the session there), and the view itself (the first of
// the document's views that is a TermView). A frame that is no MainFrame has no tabs.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"
#include "terminal/document/document_window.h"

class MainFrame;
class TermDoc;
class TermSession;
class TermView;

class FrameViewWindow final : public IDocumentWindow {
public:
    FrameViewWindow(TermDoc& document, platform::HWND frame) : document_(document), frame_(frame) {}

    bool HasFrame() override { return frame_ != nullptr; }
    void AddTab(const std::u16string& label, int image) override;
    void InsertTab(int index, const std::u16string& label, int image) override;
    void RemoveTab(int index) override;
    void SetTabText(int index, const std::u16string& text) override;
    void SetTabImage(int index, int image) override;
    void SelectTab(int index) override;
    void AlertTab(int index) override;
    void UpdateTabBar() override;
    void UpdateBars() override {}
    void SetWindowText(const std::u16string& text) override;
    void SetIcon(int resourceId) override;
    void FlashIfEnabled() override;
    bool IsMaximized() override;
    bool IsFullScreen() override;
    void SetAlwaysOnTop(bool on) override;
    void UpdateTrayMode() override;
    void SetWindowPlacementFromConfig(bool usePosition) override;
    void PostCommand(platform::UINT command) override;
    void PostClose() override;
    void GetClientSize(int& width, int& height) override;
    bool GetNormalPosition(int& left, int& top) override;
    void BringToFront() override;
    platform::HWND GetFrameHandle() override { return frame_; }
    void SetAccelerators(const std::vector<platform::ACCEL>& entries) override;
    std::vector<platform::ACCEL> GetCustomAccelerators() override;
    bool AskLockPassword(bool& allSessions, YUnicodeString& password) override;
    bool AskUnlockPassword(bool& allSessions, YUnicodeString& password) override;
    void SetMaximizeBox(bool offered) override;
    void RenameTab(int index) override;
    void SetStatusPaneText(platform::UINT paneId, const std::u16string& text) override;
    void SelectButtonMap(const std::u16string& name) override;
    void BeginSessionSwitch() override {}
    void ShowSession(TermSession* session) override;
    void AddTimedSession(TermSession& session) override;
    void RemoveTimedSession(TermSession& session) override;
    void ShowCursor(bool show) override;
    void ForgetSession(TermSession& session) override;

private:
    TermView* View();
    MainFrame* Frame();
    // The session of the tab at the index; null when there is none.
    TermSession* SessionAt(int index);

    TermDoc& document_;
    platform::HWND frame_;
};

// FrameViewWindow: the window of a document as the program shows it: the frame window that
// holds the document's TermView, and the view itself (the first of the document's views
// that is a TermView). The tab strip's calls are the frame's tab bar's to take; until the
// frame has one they change nothing.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"
#include "terminal/document/document_window.h"

class TermDoc;
class TermView;

class FrameViewWindow final : public IDocumentWindow {
public:
    FrameViewWindow(TermDoc& document, platform::HWND frame) : document_(document), frame_(frame) {}

    bool HasFrame() override { return frame_ != nullptr; }
    void AddTab(const std::u16string&, int) override {}
    void InsertTab(int, const std::u16string&, int) override {}
    void RemoveTab(int) override {}
    void SetTabText(int, const std::u16string&) override {}
    void SetTabImage(int, int) override {}
    void SelectTab(int) override {}
    void AlertTab(int) override {}
    void UpdateTabBar() override {}
    void UpdateBars() override {}
    void SetWindowText(const std::u16string& text) override;
    void SetIcon(int resourceId) override;
    void FlashIfEnabled() override;
    bool IsMaximized() override;
    bool IsFullScreen() override { return false; }
    void PostCommand(platform::UINT command) override;
    void PostClose() override;
    void GetClientSize(int& width, int& height) override;
    bool GetNormalPosition(int& left, int& top) override;
    void BringToFront() override;
    platform::HWND GetFrameHandle() override { return frame_; }
    void BeginSessionSwitch() override {}
    void ShowSession(TermSession* session) override;
    void AddTimedSession(TermSession& session) override;
    void RemoveTimedSession(TermSession& session) override;
    void ShowCursor(bool show) override;
    void ForgetSession(TermSession& session) override;

private:
    TermView* View();

    TermDoc& document_;
    platform::HWND frame_;
};

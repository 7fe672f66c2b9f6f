// The program's window of a document: its frame window and its terminal view.
#include "terminal/document/frame_view_window.h"

#include "platform/framework/resource_images.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "terminal/document/term_doc.h"
#include "terminal/view/term_view.h"

TermView* FrameViewWindow::View() {
    return document_.GetTermView();
}

void FrameViewWindow::SetWindowText(const std::u16string& text) {
    if (frame_ != nullptr) {
        platform::SetWindowTextW(frame_, text.c_str());
    }
}

void FrameViewWindow::SetIcon(int resourceId) {
    if (frame_ != nullptr) {
        const platform::HICON icon = platform::LoadIconW(
            nullptr, platform::MAKEINTRESOURCEW(static_cast<platform::WORD>(resourceId)));
        platform::SendMessageW(frame_, platform::WM_SETICON, platform::ICON_BIG,
                               reinterpret_cast<platform::LPARAM>(icon));
    }
}

void FrameViewWindow::FlashIfEnabled() {
    if (TermView* view = View()) {
        view->FlashFrame();
    }
}

bool FrameViewWindow::IsMaximized() {
    return frame_ != nullptr && platform::IsZoomed(frame_) != 0;
}

void FrameViewWindow::PostCommand(platform::UINT command) {
    if (frame_ != nullptr) {
        platform::PostMessageW(frame_, platform::WM_COMMAND, command, 0);
    }
}

void FrameViewWindow::PostClose() {
    if (frame_ != nullptr) {
        platform::PostMessageW(frame_, platform::WM_CLOSE, 0, 0);
    }
}

void FrameViewWindow::GetClientSize(int& width, int& height) {
    platform::RECT client{};
    if (frame_ != nullptr) {
        platform::GetClientRect(frame_, &client);
    }
    width = client.right - client.left;
    height = client.bottom - client.top;
}

bool FrameViewWindow::GetNormalPosition(int& left, int& top) {
    platform::WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (frame_ == nullptr || !platform::GetWindowPlacement(frame_, &placement)) {
        return false;
    }
    left = placement.rcNormalPosition.left;
    top = placement.rcNormalPosition.top;
    return true;
}

void FrameViewWindow::BringToFront() {
    if (frame_ != nullptr) {
        platform::SetForegroundWindow(frame_);
    }
}

void FrameViewWindow::ShowSession(TermSession* session) {
    if (TermView* view = View()) {
        view->SetSession(session);
    }
}

void FrameViewWindow::AddTimedSession(TermSession& session) {
    if (TermView* view = View()) {
        view->AddTimedSession(session);
    }
}

void FrameViewWindow::RemoveTimedSession(TermSession& session) {
    if (TermView* view = View()) {
        view->RemoveTimedSession(session);
    }
}

void FrameViewWindow::ShowCursor(bool show) {
    if (TermView* view = View()) {
        view->GetEventHandler().UpdateCursor(show);
    }
}

void FrameViewWindow::ForgetSession(TermSession& session) {
    if (TermView* view = View()) {
        view->ForgetSession(session);
    }
}

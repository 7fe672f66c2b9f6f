// The program's window of a document: its frame window and its terminal view.
#include "terminal/document/frame_view_window.h"

#include "platform/framework/resource_images.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/dialogs/session_lock_dialogs.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/view/term_view.h"

// Carries a document's requests to the main frame and the terminal view that show it. Tab calls
// turn an index into the document's session there and hand that session to the frame's tab part,
// while mode, sizing, menu and bar calls go to the matching part of the MainFrame. Title, icon,
// placement and posted messages need just the window handle, so they also work on a frame that is
// no MainFrame. The frame and view are looked up on each use, and a missing one turns the call
// into nothing or a neutral answer such as false, an empty list or a size of 0 by 0.
TermView* FrameViewWindow::View() {
    return document_.GetTermView();
}

// Null without a window, and also for a window that is no MainFrame. HasFrame tests the handle
// alone, so its true does not promise a frame here, and callers check the result.
MainFrame* FrameViewWindow::Frame() {
    return frame_ != nullptr ? GetTopLevelMainFrame(frame_) : nullptr;
}

TermSession* FrameViewWindow::SessionAt(int index) {
    return document_.GetSessionAt(index);
}

void FrameViewWindow::AddTab(const std::u16string& label, int image) {
    // The tab added is the last of the document's.
    MainFrame* frame = Frame();
    // The document must already hold the new session: with three sessions the index is 2. Called
    // before the session is added, this would pick the session ahead of it.
    TermSession* session = SessionAt(document_.GetSessionCount() - 1);
    if (frame != nullptr && session != nullptr) {
        frame->GetTabs().AddTab(*session, label);
        // The image comes second because it is set by marking the session's tab, which has to
        // exist by then.
        SetTabImage(document_.GetSessionCount() - 1, image);
    }
}

void FrameViewWindow::InsertTab(int index, const std::u16string& label, int image) {
    MainFrame* frame = Frame();
    // The session must already stand at this index in the document, which keeps the tab strip in
    // the document's order.
    TermSession* session = SessionAt(index);
    if (frame != nullptr && session != nullptr) {
        frame->GetTabs().InsertTab(index, *session, label);
        SetTabImage(index, image);
    }
}

void FrameViewWindow::RemoveTab(int index) {
    MainFrame* frame = Frame();
    // Call this while the document still holds the session. Were it taken out first, the index
    // would name the session that moved into its place, and that one's tab would go.
    if (TermSession* session = SessionAt(index); frame != nullptr && session != nullptr) {
        frame->GetTabs().RemoveTab(*session);
    }
}

void FrameViewWindow::SetTabText(int index, const std::u16string& text) {
    MainFrame* frame = Frame();
    if (TermSession* session = SessionAt(index); frame != nullptr && session != nullptr) {
        frame->GetTabs().GetTabBar().SetTabText(session, text);
    }
}

void FrameViewWindow::SetTabImage(int index, int image) {
    MainFrame* frame = Frame();
    TermSession* session = SessionAt(index);
    if (frame == nullptr || session == nullptr) {
        return;
    }
    // 0 marks the tab disconnected, 1 connected, and 2 or more as having unseen output. kImageNone
    // (-1) matches no branch and leaves the tab's mark as it was.
    if (image == kImageDisconnected) {
        frame->GetTabs().MarkTabDisconnected(*session);
    } else if (image == kImageConnected) {
        frame->GetTabs().MarkTabConnected(*session);
    } else if (image > kImageConnected) {
        frame->GetTabs().MarkTabActivity(*session);
    }
}

void FrameViewWindow::SelectTab(int index) {
    MainFrame* frame = Frame();
    if (TermSession* session = SessionAt(index); frame != nullptr && session != nullptr) {
        frame->GetTabs().SelectTab(*session);
    }
}

void FrameViewWindow::AlertTab(int index) {
    MainFrame* frame = Frame();
    if (TermSession* session = SessionAt(index); frame != nullptr && session != nullptr) {
        frame->GetTabs().AlertTab(*session);
    }
}

void FrameViewWindow::UpdateTabBar() {
    if (MainFrame* frame = Frame()) {
        frame->GetTabs().UpdateTabBarVisibility();
    }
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
        // ICON_BIG replaces the large icon alone; the small one stays as it was.
        platform::SendMessageW(frame_, platform::WM_SETICON, platform::ICON_BIG,
                               reinterpret_cast<platform::LPARAM>(icon));
    }
}

void FrameViewWindow::FlashIfEnabled() {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().FlashIfEnabled();
    }
}

// Asks the window itself, so any frame can answer, whereas full screen is a mode that the
// MainFrame keeps.
bool FrameViewWindow::IsMaximized() {
    return frame_ != nullptr && platform::IsZoomed(frame_) != 0;
}

bool FrameViewWindow::IsFullScreen() {
    MainFrame* frame = Frame();
    return frame != nullptr && frame->GetModes().IsFullScreen();
}

void FrameViewWindow::SetAlwaysOnTop(bool on) {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().SetAlwaysOnTop(on);
    }
}

void FrameViewWindow::UpdateTrayMode() {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().UpdateTrayMode();
    }
}

void FrameViewWindow::SetWindowPlacementFromConfig(bool usePosition) {
    if (MainFrame* frame = Frame()) {
        frame->GetSizing().SetWindowPlacementFromConfig(usePosition);
    }
}

void FrameViewWindow::PostCommand(platform::UINT command) {
    if (frame_ != nullptr) {
        // Posted, not sent: the caller's work on the document finishes before the frame handles
        // the command. An id below 65536, such as 57665, leaves the high word of the parameter
        // zero, which is how a menu command arrives.
        platform::PostMessageW(frame_, platform::WM_COMMAND, command, 0);
    }
}

void FrameViewWindow::PostClose() {
    if (frame_ != nullptr) {
        // Queued for the same reason as a command, so the window is not closed underneath the
        // document code that asked for it.
        platform::PostMessageW(frame_, platform::WM_CLOSE, 0, 0);
    }
}

void FrameViewWindow::GetClientSize(int& width, int& height) {
    // Zeroed so that both results are still written, as 0, when there is no frame.
    platform::RECT client{};
    if (frame_ != nullptr) {
        platform::GetClientRect(frame_, &client);
    }
    width = client.right - client.left;
    height = client.bottom - client.top;
}

bool FrameViewWindow::GetNormalPosition(int& left, int& top) {
    platform::WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the structure's length filled in before the call.
    placement.length = sizeof(placement);
    if (frame_ == nullptr || !platform::GetWindowPlacement(frame_, &placement)) {
        // The caller's left and top are left untouched here, so they mean something only after
        // true.
        return false;
    }
    // The normal rectangle is the restored one even while the window is maximised or minimised,
    // which GetWindowRect would not give.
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
        // A null session is passed on too: it tells the view to show none.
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

void FrameViewWindow::SetAccelerators(const std::vector<platform::ACCEL>& entries) {
    MainFrame* frame = Frame();
    platform::CommandBars* bars = frame != nullptr ? frame->GetCommandBars() : nullptr;
    if (bars == nullptr) {
        return;
    }
    // The old table goes first, or shortcuts of the earlier set would remain beside the new ones.
    // An empty list therefore leaves the frame with no entries from here. The custom shortcuts are
    // not added here: the caller must include those from GetCustomAccelerators in its list.
    bars->SetAccelerators(nullptr);
    for (const platform::ACCEL& entry : entries) {
        bars->AddAccelerator(entry.fVirt, entry.key, entry.cmd);
    }
}

std::vector<platform::ACCEL> FrameViewWindow::GetCustomAccelerators() {
    MainFrame* frame = Frame();
    return frame != nullptr ? frame->GetMenus().GetCustomCommands().GetAccelerators()
                            : std::vector<platform::ACCEL>();
}

bool FrameViewWindow::AskLockPassword(bool& allSessions, YUnicodeString& password) {
    LockSessionDialog dialog(allSessions, Frame());
    // allSessions is both the box's starting state and its result. On anything but OK neither
    // argument is changed, so a caller must not read the password after false.
    if (dialog.DoModal() != platform::IDOK) {
        return false;
    }
    allSessions = dialog.GetLockFlag();
    password = dialog.GetPassword();
    return true;
}

bool FrameViewWindow::AskUnlockPassword(bool& allSessions, YUnicodeString& password) {
    // Works as the lock question does, with the box read back through GetUnlockAll.
    UnlockSessionDialog dialog(allSessions, Frame());
    if (dialog.DoModal() != platform::IDOK) {
        return false;
    }
    allSessions = dialog.GetUnlockAll();
    password = dialog.GetPassword();
    return true;
}

void FrameViewWindow::SetMaximizeBox(bool offered) {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().SetMaximizeBox(offered);
    }
}

void FrameViewWindow::RenameTab(int index) {
    if (MainFrame* frame = Frame()) {
        // The index goes through as it is, without the check the other tab calls make that the
        // document has a session there.
        frame->GetTabs().RenameTab(index);
    }
}

void FrameViewWindow::SetStatusPaneText(platform::UINT paneId, const std::u16string& text) {
    if (MainFrame* frame = Frame()) {
        frame->GetStatusBar().SetStatusPaneText(paneId, text);
    }
}

void FrameViewWindow::SelectButtonMap(const std::u16string& name) {
    if (MainFrame* frame = Frame()) {
        frame->GetButtonBar().SelectButtonMap(name);
    }
}

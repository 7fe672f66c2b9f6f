// The terminal view's window, its messages, and its frame and pointer roles.
#include "terminal/emulation/display/x11/testing/x11_term_view.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/framework/clipboard.h"
#include "platform/framework/primary_selection.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"
#include "terminal/emulation/display/term_event_handler.h"

namespace {

// Gives the terminal display a top-level window and the frame and pointer services it asks for.
// Messages arrive in Procedure, which finds the view through the window's user data and, while a
// handler is set, offers them to HandleMessage and then HandleMouse; what neither takes goes to
// the default procedure. The role methods below work the other way, turning requests for sizing,
// capture, timers and the clipboard into platform calls. window_ is null when no window could be
// made and again once it has been destroyed, so several of them check it first.
constexpr char16_t kViewClass[] = u"OndrelTermView";
constexpr platform::UINT_PTR kAutoScrollTimer = 1;
constexpr platform::UINT_PTR kBlinkTimer = 2;
constexpr platform::UINT kAutoScrollMilliseconds = 25;
// The largest client area offered to the terminal.
constexpr int kLargestClientSize = 8192;

}  // namespace

X11TermView::X11TermView(const std::u16string& title, int fontHeight)
    : fonts_(TermFonts::kDefaultFace, fontHeight) {
    // The static local registers the class once, when the first view is made, and later views
    // reuse the result; registering the same class name again would fail.
    static const bool registered = [] {
        platform::WNDCLASSW viewClass{};
        // Without this style a second quick press arrives as another button-down message, and the
        // double-click cases in HandleMouse would not run.
        viewClass.style = platform::CS_DBLCLKS;
        viewClass.lpfnWndProc = &Procedure;
        viewClass.lpszClassName = kViewClass;
        return platform::RegisterClassW(&viewClass) != 0;
    }();
    if (!registered) {
        return;
    }
    window_ = platform::CreateWindowExW(0, kViewClass, title.c_str(), platform::WS_OVERLAPPEDWINDOW,
                                        0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    if (window_ != nullptr) {
        // Messages sent while CreateWindowExW is still running come before this pointer is stored,
        // so Procedure finds no view for them and leaves them to the default procedure.
        platform::SetWindowLongPtrW(window_, platform::GWLP_USERDATA,
                                    reinterpret_cast<platform::LONG_PTR>(this));
        surface_.SetWindow(window_);
    }
}

X11TermView::~X11TermView() {
    if (window_ != nullptr && platform::IsWindow(window_)) {
        // Cleared first so that the WM_DESTROY sent by DestroyWindow finds no view. The object
        // being destroyed is then not called, and no quit message is posted even when
        // quitWhenDestroyed is set.
        platform::SetWindowLongPtrW(window_, platform::GWLP_USERDATA, 0);
        platform::DestroyWindow(window_);
    }
}

void X11TermView::Show(int clientWidth, int clientHeight) {
    // The window is made with a placeholder size, so it gets its real one before it first appears.
    ResizeFrameToTerminal(clientWidth, clientHeight, 0);
    platform::ShowWindow(window_, platform::SW_SHOWNORMAL);
    platform::SetFocus(window_);
    platform::UpdateWindow(window_);
}

platform::LRESULT X11TermView::Procedure(platform::HWND window, platform::UINT message,
                                         platform::WPARAM wParam, platform::LPARAM lParam) {
    auto* view = reinterpret_cast<X11TermView*>(
        platform::GetWindowLongPtrW(window, platform::GWLP_USERDATA));
    // This comes before the handler check so that the view and its surface let go of the window
    // even when no handler is set. The message still travels on to the default procedure, because
    // HandleMessage does not take it.
    if (view != nullptr && message == platform::WM_DESTROY) {
        view->window_ = nullptr;
        view->surface_.SetWindow(nullptr);
        if (view->quitWhenDestroyed) {
            platform::PostQuitMessage(0);
        }
    }
    if (view != nullptr && view->handler_ != nullptr &&
        view->HandleMessage(message, wParam, lParam)) {
        return 0;
    }
    return platform::DefWindowProcW(window, message, wParam, lParam);
}

bool X11TermView::HandleMessage(platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
    switch (message) {
        case platform::WM_PAINT:
            surface_.Paint(*handler_);
            return true;
        // Taking the message without drawing keeps the background from being filled before each
        // paint, which would show as flicker.
        case platform::WM_ERASEBKGND:
            return true;
        case platform::WM_SIZE:
            handler_->OnSize(static_cast<platform::UINT>(wParam), platform::LOWORD(lParam),
                             platform::HIWORD(lParam));
            return true;
        case platform::WM_SETFOCUS:
            handler_->OnSetFocus(static_cast<platform::DWORD>(platform::GetMessageTime()));
            return true;
        case platform::WM_KILLFOCUS:
            handler_->OnKillFocus();
            return true;
        case platform::WM_TIMER:
            if (wParam == kBlinkTimer) {
                handler_->OnBlinkTimer();
            } else if (wParam == kAutoScrollTimer) {
                // A pointer held still sends no move messages, so each tick repeats the last known
                // position to keep a drag scrolling.
                handler_->Mouse().OnMouseMove(lastMouseFlags_, lastMouseX_, lastMouseY_);
            } else if (wParam == WindowTermSurface::kOutputFrameTimer) {
                surface_.ShowKeptOutput();
            }
            return true;
        default:
            return HandleMouse(message, wParam, lParam);
    }
}

bool X11TermView::HandleMouse(platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam) {
    const auto flags = static_cast<platform::UINT>(wParam & 0xFFFF);
    // The coordinates are signed. While the mouse is captured the pointer can be left of or above
    // the client area, and an x of -5 read as an unsigned word would become 65531.
    const int x = platform::GET_X_LPARAM(lParam);
    const int y = platform::GET_Y_LPARAM(lParam);
    const auto time = static_cast<platform::DWORD>(platform::GetMessageTime());
    switch (message) {
        case platform::WM_LBUTTONDOWN:
            handler_->Mouse().OnLButtonDown(flags, x, y, time);
            return true;
        case platform::WM_LBUTTONDBLCLK:
            handler_->Mouse().OnLButtonDblClk(flags, x, y, time);
            return true;
        case platform::WM_LBUTTONUP:
            handler_->Mouse().OnLButtonUp(flags, x, y);
            return true;
        case platform::WM_MBUTTONDOWN:
            handler_->Mouse().OnMButtonDown(flags, x, y);
            return true;
        case platform::WM_RBUTTONDOWN:
            handler_->Mouse().OnRButtonDown(flags, x, y);
            return true;
        case platform::WM_MBUTTONUP:
        case platform::WM_RBUTTONUP:
            handler_->Mouse().OnOtherButtonUp(flags, x, y);
            return true;
        case platform::WM_MBUTTONDBLCLK:
            // The handler decides here whether the double click is taken; on false the message
            // goes on to the default procedure.
            return handler_->Mouse().OnMButtonDblClk(flags, x, y);
        case platform::WM_RBUTTONDBLCLK:
            return handler_->Mouse().OnRButtonDblClk(flags, x, y);
        case platform::WM_MOUSEMOVE:
            // Kept for the auto-scroll tick, which has no position of its own.
            lastMouseFlags_ = flags;
            lastMouseX_ = x;
            lastMouseY_ = y;
            handler_->Mouse().OnMouseMove(flags, x, y);
            return true;
        case platform::WM_MOUSEWHEEL:
            // The high word holds the signed wheel rotation. One notch towards the user is -120,
            // which arrives as 0xFF88; the cast to short makes it negative again, so the handler
            // gets true.
            handler_->OnMouseWheel(static_cast<short>(platform::HIWORD(wParam)) < 0);
            return true;
        default:
            return false;
    }
}

// --- ITermFrame ---------------------------------------------------------------------------

bool X11TermView::IsFrameZoomed() {
    return window_ != nullptr && platform::IsZoomed(window_) != 0;
}

void X11TermView::ResizeFrameToTerminal(int width, int height, int) {
    platform::RECT frame{};
    platform::RECT client{};
    if (window_ == nullptr || !platform::GetWindowRect(window_, &frame) ||
        !platform::GetClientRect(window_, &client)) {
        return;
    }
    // SetWindowPos takes the outer size, so the borders and title are added to the client size
    // wanted. A frame of 110 by 130 around a client area of 100 by 100 gives extras of 10 and 30,
    // and a terminal of 640 by 384 then needs a window of 650 by 414.
    const int extraWidth = (frame.right - frame.left) - (client.right - client.left);
    const int extraHeight = (frame.bottom - frame.top) - (client.bottom - client.top);
    resizing_ = true;
    platform::SetWindowPos(window_, nullptr, 0, 0, width + extraWidth, height + extraHeight,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER);
    resizing_ = false;
}

void X11TermView::GetAvailableTerminalSize(int& width, int& height) {
    // A fixed limit, so the answer does not depend on the screen the view is shown on.
    width = kLargestClientSize;
    height = kLargestClientSize;
}

bool X11TermView::ResizeTerminal(int rows, int columns) {
    // Without a callback the request is refused and the terminal keeps its size.
    return onResizeTerminal && onResizeTerminal(rows, columns);
}

void X11TermView::SetFrameTitle(const YUnicodeString& text) {
    if (window_ != nullptr) {
        platform::SetWindowTextW(window_, text);
    }
}

void X11TermView::SetStatusText(const char16_t* text) {
    statusText_ = text != nullptr ? YUnicodeString(text) : YUnicodeString();
}

// --- ITermPointer -------------------------------------------------------------------------

bool X11TermView::IsFocusedAndConnected() {
    // The view knows of no connection, so the keyboard focus alone decides.
    return window_ != nullptr && platform::GetFocus() == window_;
}

void X11TermView::SetCapture() {
    platform::SetCapture(window_);
}

void X11TermView::ReleaseCapture() {
    platform::ReleaseCapture();
}

bool X11TermView::IsKeyDown(int virtualKey) {
    // The high bit of the key state means the key is down and makes the value negative; the low
    // bit, the toggle state, does not affect the test.
    return platform::GetKeyState(virtualKey) < 0;
}

void X11TermView::StartAutoScrollTimer() {
    // Starting a timer again under the same id replaces the running one, so repeated calls do not
    // add up to several timers.
    platform::SetTimer(window_, kAutoScrollTimer, kAutoScrollMilliseconds, nullptr);
}

void X11TermView::StopAutoScrollTimer() {
    platform::KillTimer(window_, kAutoScrollTimer);
}

void X11TermView::StartBlinkTimer() {
    platform::SetTimer(window_, kBlinkTimer, kBlinkMilliseconds, nullptr);
}

void X11TermView::StopBlinkTimer() {
    platform::KillTimer(window_, kBlinkTimer);
}

void X11TermView::CopyTextW(std::u16string_view text) {
    platform::SetClipboardText(std::u16string(text));
}

void X11TermView::Paste(IDisplaySession* session, std::u16string_view prefix) {
    const std::optional<std::u16string> text = platform::GetClipboardText();
    // Nothing is sent, not even the prefix, when the clipboard has no text.
    if (session == nullptr || !text) {
        return;
    }
    SendPastedText(*session, *text, prefix);
}

void X11TermView::SetPrimarySelectionW(std::u16string_view text) {
    platform::SetPrimarySelectionText(text);
}

void X11TermView::PastePrimarySelection(IDisplaySession* session) {
    if (session != nullptr) {
        // With an empty prefix the lines are joined again just as they were, so the text is sent
        // without additions.
        SendPastedText(*session, platform::GetPrimarySelectionText(), u"");
    }
}

void X11TermView::SendPastedText(IDisplaySession& session, std::u16string_view pasted,
                                 std::u16string_view prefix) {
    const std::u16string text(pasted);
    // Each line goes after the prefix, in the session's code page.
    std::u16string lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // The line break stays with its line. With the prefix "> " and the text "ab\ncd", the
        // first round ends at 3 and adds "> ab\n"; the second finds no break, ends at 5 and adds
        // "> cd". A break at the very end adds no further prefix, because start then equals the
        // size.
        std::size_t end = text.find(u'\n', start);
        end = end == std::u16string::npos ? text.size() : end + 1;
        lines.append(prefix);
        lines.append(text, start, end - start);
        start = end;
    }
    YString bytes;
    bytes.Append(lines.data(), static_cast<int>(lines.size()), codePage_);
    // The length is taken after the conversion, since one character may become several bytes in
    // the code page.
    session.SendRaw(bytes, static_cast<std::size_t>(bytes.GetLength()));
}

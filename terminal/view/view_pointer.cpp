// The terminal view's pointer and caret: the caret, the capture, held keys, the two buttons
// pressed together as the middle one, the window's timers, and the clipboard.
#include "terminal/view/view_pointer.h"

#include <algorithm>
#include <string>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/primary_selection.h"
#include "platform/synch.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_caret.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_timers.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/session/send/clipboard_buffer.h"
#include "terminal/session/term_session.h"
#include "terminal/view/session_displays.h"
#include "terminal/view/view_clipboard.h"
#include "terminal/view/view_frame_role.h"

namespace {

// How often the chord's wait looks at the queue.
constexpr platform::DWORD kChordPollMilliseconds = 5;

}  // namespace

// --- The caret and the focus ------------------------------------------------------------------

void ViewPointer::CreateCaret(int width, int height) {
    // With no bitmap the caret is a solid block of the given size. It starts hidden, so ShowCaret
    // has to follow before it can be seen.
    platform::CreateCaret(Window(), nullptr, width, height);
}

void ViewPointer::DestroyCaret() {
    platform::DestroyCaret();
}

void ViewPointer::SetCaretPos(int x, int y) {
    platform::SetCaretPos(x, y);
    // Every caret move is offered to the frame's pane; the frame role drops the ones that change
    // nothing or come while output waits.
    frame_.ReportCursorPosition();
}

void ViewPointer::ShowCaret() {
    platform::ShowCaret(Window());
}

void ViewPointer::HideCaret() {
    platform::HideCaret(Window());
}

bool ViewPointer::IsFocusedAndConnected() {
    TermSession* session = sessions_.ShownSession();
    return focused_ && session != nullptr && session->IsConnected();
}

// --- Mouse and keys -----------------------------------------------------------------------------

void ViewPointer::SetCapture() {
    platform::SetCapture(Window());
}

void ViewPointer::ReleaseCapture() {
    platform::ReleaseCapture();
}

bool ViewPointer::IsKeyDown(int virtualKey) {
    // The high bit marks a key that is down, which makes the result negative. The state is that of
    // the last message taken from the queue, so it matches the input being handled and not a key
    // pressed since.
    return platform::GetKeyState(virtualKey) < 0;
}

bool ViewPointer::CheckButtonChord(platform::UINT& flags, int, int, bool right) {
    // During a selection the second button keeps its own meaning, and the wait below is skipped.
    if (display_ != nullptr && display_->Selection().IsSelecting()) {
        return false;
    }
    // The other button pressed within the chord time of this one, while this one is still
    // held, makes the pair the middle button. The time counts from when the press came, on
    // the message clock. Meanwhile the queue is looked at again and again, so that what the
    // display sends is read (and timed) as it comes; the wait ends early once this button
    // is let go, since the two were then never held together. A virtual clock stands
    // still: the presses a test queued carry their own times.
    const auto pressTime = static_cast<platform::DWORD>(platform::GetMessageTime());
    const platform::UINT other = right ? platform::WM_LBUTTONDOWN : platform::WM_RBUTTONDOWN;
    // For a left press the wait looks for the right button going down or the left one coming up;
    // for a right press the roles are swapped.
    const platform::UINT release = right ? platform::WM_RBUTTONUP : platform::WM_LBUTTONUP;
    // The first of the two to come, whichever window it came for.
    platform::MSG pending{};
    for (;;) {
        // The filter takes a range with the lower number first, and the order of the two messages
        // depends on the button, hence min and max. Other button messages inside the range also
        // end the wait and then fail the test below. Nothing is removed yet, so a message that
        // makes no pair is still handled in the usual way.
        if (platform::PeekMessageW(&pending, nullptr, std::min(other, release),
                                   std::max(other, release), platform::PM_NOREMOVE)) {
            break;
        }
        // Unsigned subtraction stays right when the tick count wraps: a press at 0xFFFFFFF0 seen
        // at 0x10 has waited 32 milliseconds.
        const auto waited = static_cast<platform::DWORD>(platform::GetTickCount() - pressTime);
        if (platform::IsMessageClockVirtual() || waited >= kChordMilliseconds) {
            return false;
        }
        // The test above ensures that `waited` is below the limit, so the difference cannot wrap;
        // with 2 milliseconds left it sleeps 2 and not 5.
        platform::Sleep(std::min(kChordPollMilliseconds, kChordMilliseconds - waited));
    }
    const platform::HWND window = Window();
    const bool onView =
        pending.hwnd == window || platform::IsChild(window, pending.hwnd) != platform::FALSE;
    // The message's own time is compared, not the time it was found, because this thread may have
    // looked late. The press must also belong to this window or one of its children.
    if (pending.message != other || !onView || pending.time - pressTime > kChordMilliseconds) {
        return false;
    }
    // The second press is taken out only now that the pair is certain; left in the queue, it would
    // arrive again as a click of its own.
    platform::PeekMessageW(&pending, pending.hwnd, other, other, platform::PM_REMOVE);
    // Both button bits give way to the middle one and the rest stay: left with Control, 0x01 |
    // 0x08, becomes 0x18.
    flags = (flags & ~static_cast<platform::UINT>(platform::MK_LBUTTON | platform::MK_RBUTTON)) |
            static_cast<platform::UINT>(platform::MK_MBUTTON);
    return true;
}

// --- Timers -------------------------------------------------------------------------------------

void ViewPointer::StartAutoScrollTimer() {
    // Starting it again with the same identifier replaces the running timer, so repeated calls do
    // not pile up timers.
    platform::SetTimer(Window(), kAutoScrollTimer, kAutoScrollMilliseconds, nullptr);
}

void ViewPointer::StopAutoScrollTimer() {
    platform::KillTimer(Window(), kAutoScrollTimer);
}

void ViewPointer::StartBlinkTimer() {
    // Without a window the system would ignore the identifier and make a timer of its own
    // choosing, which StopBlinkTimer could not end.
    if (const platform::HWND window = Window()) {
        const platform::UINT period = platform::GetCaretBlinkTime();
        platform::SetTimer(window, kBlinkTimer, period != 0 ? period : kDefaultBlinkMilliseconds,
                           nullptr);
    }
}

void ViewPointer::StopBlinkTimer() {
    platform::KillTimer(Window(), kBlinkTimer);
}

// --- The clipboard ------------------------------------------------------------------------------

void ViewPointer::ShowReport(const IReportMessageParams& report) {
    // With no shown session there is no host to tell, and the report is dropped.
    if (TermSession* session = sessions_.ShownSession()) {
        session->GetHost().ReportToUser(report);
    }
}

void ViewPointer::CopyTextW(std::u16string_view text) {
    ViewClipboard clipboard(Window());
    clipboard.sleep = clipboardSleep;
    YReportMessageParams report;
    if (!clipboard.SetTextW(text, report)) {
        ShowReport(report);
    }
}

bool ViewPointer::GetClipboardText(std::u16string_view formatName, std::u16string& text,
                                   IReportMessageParams& report) {
    // Cleared first, so a failure does not leave the caller with its old text.
    text.clear();
    const YUnicodeString stored = GetGlobalConfig()->Get(opt::global::ClipboardDataFormat);
    // An empty name stands for the format in the global settings. A name that is not recognised
    // raises no report here, whereas Paste tells the user.
    const std::u16string name =
        formatName.empty() ? ToU16String(stored) : std::u16string(formatName);
    platform::UINT format = platform::CF_UNICODETEXT;
    ViewClipboard::FormatFromName(name, format);
    ViewClipboard clipboard(Window());
    clipboard.sleep = clipboardSleep;
    return clipboard.GetText(format, text, report);
}

void ViewPointer::ScrollToBottomForPaste(TermSession& session) {
    const SessionConfig* config = session.GetSessionConfigObject();
    // Only the shown session may move the view: a paste into another one leaves the scroll
    // position alone. Offset 0 is the bottom.
    if (config != nullptr && config->Get(opt::ScrollToBottomOnKeypress) &&
        &session == sessions_.ShownSession() && display_ != nullptr) {
        display_->Viewport().ScrollTo(0);
    }
}

void ViewPointer::Paste(IDisplaySession* session, std::u16string_view prefix) {
    if (TermSession* shown = sessions_.SessionOf(session)) {
        Paste(*shown, prefix);
    }
}

void ViewPointer::SetPrimarySelectionW(std::u16string_view text) {
    platform::SetPrimarySelectionText(text);
}

void ViewPointer::PastePrimarySelection(IDisplaySession* session) {
    TermSession* shown = sessions_.SessionOf(session);
    // Tested before the selection is read, so a session that is disconnected or locked costs no
    // request for the text.
    if (shown == nullptr || !shown->IsConnected() || shown->Window().IsLocked()) {
        return;
    }
    const std::u16string text = platform::GetPrimarySelectionText();
    if (text.empty()) {
        return;
    }
    // Scrolling waits until there is text to send, so an empty selection does not move the view.
    ScrollToBottomForPaste(*shown);
    shown->Send().StartTextPacedSend(text);
}

void ViewPointer::Paste(TermSession& session, std::u16string_view prefix) {
    if (!session.IsConnected() || session.Window().IsLocked()) {
        return;
    }
    const YUnicodeString name = GetGlobalConfig()->Get(opt::global::ClipboardDataFormat);
    platform::UINT format = platform::CF_UNICODETEXT;
    // An unknown name is reported but does not end the paste, which goes on with the value
    // `format` then holds.
    if (!ViewClipboard::FormatFromName(static_cast<const char16_t*>(name), format)) {
        YReportMessageParams unknown(ViewClipboard::kUnknownFormatReport);
        unknown.AddInsert(static_cast<const char16_t*>(name));
        session.GetHost().ReportToUser(unknown);
    }
    // When the view lacks the focus inside the main frame, the paste goes to the chat service, and
    // the clipboard is not opened here. In a plain frame the session receives it even without the
    // focus.
    if (!focused_ && frame_.HasMainFrame()) {
        frame_.Services().ChatPaste();
        return;
    }
    ViewClipboard clipboard(Window());
    clipboard.sleep = clipboardSleep;
    YReportMessageParams report;
    // The clipboard is opened before the buffer is made from it; if that fails, the report Open
    // filled in goes to the user and nothing is sent.
    if (!clipboard.Open(report)) {
        session.GetHost().ReportToUser(report);
        return;
    }
    YUnknownPointer<ClipboardBuffer> buffer;
    buffer.Attach(new ClipboardBuffer(format));
    if (!buffer->HasText()) {
        // The same report object is reused, so it is reset to the new message before it is shown.
        report.Reset(ViewClipboard::kNoDataReport);
        session.GetHost().ReportToUser(report);
        return;
    }
    ScrollToBottomForPaste(session);
    std::string bytes;
    for (char16_t unit : prefix) {
        bytes.push_back(static_cast<char>(unit));
    }
    session.Send().StartClipboardPaste(*buffer.Get(), bytes);
}

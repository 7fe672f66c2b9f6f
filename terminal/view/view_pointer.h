// ViewPointer: the terminal view's pointer and caret as the display sees them
// (ITermPointer): the caret in the view's window, the focus, the mouse capture, the wait for
// a button chord, held keys, the autoscroll and blink timers of the window, and the
// clipboard: copying, pasting into a session of the view (through its paced sender) and the
// primary selection.
//
// Timers of the view's window: 1 the selection's autoscroll (25 ms), 2 the cursor blink.
// Used only on the window's thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/report.h"
#include "platform/framework/view.h"
#include "terminal/emulation/display/term_pointer.h"

class SessionDisplays;
class TermEventHandler;
class TermSession;
class ViewFrameRole;

class ViewPointer final : public ITermPointer {
public:
    static constexpr platform::UINT_PTR kAutoScrollTimer = 1;
    static constexpr platform::UINT_PTR kBlinkTimer = 2;
    static constexpr platform::UINT kAutoScrollMilliseconds = 25;
    // The caret blink period when the desktop gives none.
    static constexpr platform::UINT kDefaultBlinkMilliseconds = 530;
    // Left and right pressed within this time act as the middle button.
    static constexpr platform::DWORD kChordMilliseconds = 150;

    // The view, its sessions and its frame outlive this object.
    ViewPointer(platform::View& view, SessionDisplays& sessions, ViewFrameRole& frame)
        : view_(view), sessions_(sessions), frame_(frame) {}
    ViewPointer(const ViewPointer&) = delete;
    ViewPointer& operator=(const ViewPointer&) = delete;

    // The view's display, made after this object; it outlives it.
    void Attach(TermEventHandler& display) { display_ = &display; }

    // The view's window has the keyboard focus.
    void SetFocused(bool focused) { focused_ = focused; }
    bool IsFocused() const { return focused_; }

    // Pastes the clipboard into the session, each line after the prefix: nothing while it
    // is not connected or locked; the chat bar's paste while the main frame's chat bar has
    // the focus.
    void Paste(TermSession& session, std::u16string_view prefix);
    // The clipboard's text in the format of the name (empty: "Clipboard Data Format");
    // false with the report filled when there was none.
    bool GetClipboardText(std::u16string_view formatName, std::u16string& text,
                          IReportMessageParams& report);
    // How the clipboard's one retry waits (tests count the waits).
    std::function<void(platform::DWORD)> clipboardSleep;

    // --- ITermPointer ---------------------------------------------------------------------
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    bool IsFocusedAndConnected() override;
    bool CheckButtonChord(platform::UINT& flags, int x, int y, bool right) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool IsKeyDown(int virtualKey) override;
    void StartAutoScrollTimer() override;
    void StopAutoScrollTimer() override;
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void CopyTextW(std::u16string_view text) override;
    void Paste(IDisplaySession* session, std::u16string_view prefix) override;
    void SetPrimarySelectionW(std::u16string_view text) override;
    void PastePrimarySelection(IDisplaySession* session) override;

private:
    platform::HWND Window() const { return view_.GetSafeHwnd(); }
    // The report shown to the user through the shown session's window.
    void ShowReport(const IReportMessageParams& report);
    // A paste into a session: the view scrolls to the bottom first when the session asks it
    // to on a key press and the view shows that session.
    void ScrollToBottomForPaste(TermSession& session);

    platform::View& view_;
    SessionDisplays& sessions_;
    ViewFrameRole& frame_;
    TermEventHandler* display_ = nullptr;
    bool focused_ = false;
};

// What every control shares: its object bound to the window (made at WM_NCCREATE, deleted
// after WM_NCDESTROY, kept in the window's first extra word) with the messages every
// control answers alike, the notifications it sends its parent (WM_COMMAND codes and
// WM_NOTIFY records), the registration of its class, and the measure of its text.
#pragma once

#include <string_view>

#include "platform/controls/common_controls.h"
#include "platform/framework/framework_messages.h"
#include "platform/window/window.h"

namespace platform::controls {

// The measure of text where no drawing back end can measure it: each character one average
// character of the dialog font wide, each line one font height high.
constexpr int kCharWidth = 6;
constexpr int kLineHeight = 13;
// The width of a text in the window's font, measured by the drawing back end of its
// device context; the measure above when the context cannot measure.
int TextWidth(HWND window, std::u16string_view text);
// The position in a text (0..its length) whose left edge is nearest to `x` pixels from the
// text's start, by the same measure.
int TextPositionAt(HWND window, std::u16string_view text, int x);

// Text comparison without regard to case (ASCII letters), for ordered insertion and search.
int CompareNoCase(std::u16string_view left, std::u16string_view right);

// The window's second extra word keeps its font (WM_SETFONT).
constexpr int kFontWord = sizeof(LONG_PTR);

// The object behind a control's window. Each control answers its own messages in Handle
// and leaves the rest to Default, which answers what every control shares:
// - WM_PAINT paints the client area through Paint, on the control's font;
// - WM_SETFONT keeps the font (wParam; null for the dialog font) and repaints when lParam
//   asks; WM_GETFONT gives it back;
// - WM_SETTEXT and WM_ENABLE change the window's text or state and repaint;
// - everything else goes to DefWindowProcW.
class ControlWindow {
public:
    explicit ControlWindow(HWND window) : window_(window) {}
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Draws the control into its client rectangle.
    virtual void Paint(HDC dc, const RECT& client) const = 0;
    // Asks for the whole control to be painted again.
    void Redraw() const;

    HWND const window_;
};

// Answers a message for the control object bound to the window (none yet: the default
// procedure), and deletes the object after the window's last message.
LRESULT DispatchToControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window procedure of a control class: its `Control` object is made from the creation
// record at WM_NCCREATE and bound to the window (its first extra word).
template <class Control>
LRESULT ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && GetWindowLongPtrW(window, 0) == 0) {
        ControlWindow* control =
            new Control(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(control));
    }
    return DispatchToControl(window, message, wParam, lParam);
}

// Registers a control class with room for its object; true when it is registered (now or
// before).
bool RegisterControlClass(const char16_t* name, WNDPROC procedure, UINT style);

// Sends WM_COMMAND with the control's id and the code to its parent.
void NotifyCommand(HWND control, UINT code);
// Fills the header (sender, id, code) and sends WM_NOTIFY to the parent; the parent's answer.
LRESULT NotifyParent(HWND control, UINT code, NMHDR& header);

// Copies a text into a caller's buffer of `room` units: as much as fits and a terminating
// 0. The units copied (without the 0); nothing for a null buffer or no room.
int CopyText(std::u16string_view text, char16_t* out, int room);
// Copies a whole text and a terminating 0 into a buffer the caller made large enough (the
// list messages that take no size); its length.
LRESULT CopyWholeText(std::u16string_view text, LPARAM out);
// Asks the parent for the control's colours (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT,
// WM_CTLCOLORBTN) on the control's context: the brush of its background (the system's for
// that message when the parent gives none), with the text colour the parent set on it.
HBRUSH AskParentColors(HWND control, HDC dc, UINT message);
// Tells the parent that the control gained (WM_SETFOCUS) or lost the focus: NM_SETFOCUS or
// NM_KILLFOCUS, and repaints.
void NotifyFocus(HWND control, UINT message);

// The window's style bits.
DWORD StyleOf(HWND window);
// The client rectangle.
RECT ClientRect(HWND window);
bool Contains(const RECT& rect, POINT point);
// The point of a mouse message's lParam.
POINT PointOf(LPARAM lParam);
// True while the key is down in the state of the message being handled.
bool KeyDown(int virtualKey);

}  // namespace platform::controls

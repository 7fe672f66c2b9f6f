// The edit control's window: messages, typing, keys, mouse and focus over an EditBuffer.
#include "platform/controls/edit.h"

#include <algorithm>
#include <limits>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/edit_buffer.h"
#include "platform/framework/clipboard.h"

namespace platform::controls {
namespace {

// Runs an edit control by turning window messages into operations on an EditBuffer, which holds
// the text, caret and selection. Insertions and deletions go through Replace, which tells the
// parent and copies the new text to the window; undo and WM_SETTEXT make that copy too. Steps that
// only move the caret or selection end in Redraw, which first scrolls the caret into view.
// Painting and mouse positions both start from the snapshot that Look builds, so a click is
// resolved against the text as displayed, mask included.
constexpr int kUnlimited = std::numeric_limits<int>::max() - 1;
constexpr char16_t kDefaultPasswordChar = u'*';

// A null lParam reads as an empty text, so WM_SETTEXT with null clears the control and
// EM_REPLACESEL with null deletes the selection.
std::u16string_view TextParameter(LPARAM lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

class EditControl : public ControlWindow {
public:
    // The object is made during WM_NCCREATE, before the default procedure has stored a window
    // text, so the first text comes from the creation record. The parent is not notified of it.
    EditControl(HWND window, const CREATESTRUCTW& create) : ControlWindow(window) {
        buffer_.SetText(create.lpszName != nullptr ? create.lpszName : u"");
        if ((static_cast<DWORD>(create.style) & ES_PASSWORD) != 0) {
            passwordChar_ = kDefaultPasswordChar;
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_GETDLGCODE:
                return DialogCode(reinterpret_cast<const MSG*>(lParam));
            case WM_SETTEXT:
                // The buffer changes first, then SyncWindowText copies it to the window. A new
                // text set by the program starts unmodified and scrolled to the start; only a
                // single-line control reports it with EN_UPDATE and EN_CHANGE.
                buffer_.SetText(TextParameter(lParam));
                modified_ = false;
                scroll_ = 0;
                SyncWindowText();
                if (!IsMultiLine()) {
                    NotifyChange();
                }
                return TRUE;
            case WM_CHAR:
                OnChar(static_cast<char16_t>(wParam));
                return 0;
            case WM_KEYDOWN:
                OnKeyDown(static_cast<int>(wParam));
                return 0;
            case EM_GETSEL:
                return GetSelection(wParam, lParam);
            case EM_SETSEL:
                SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
                return 0;
            case EM_REPLACESEL:
                // wParam says whether the change can be undone. Read-only is not tested here: it
                // restrains the user's typing and pasting, while a program can still replace text
                // through this message.
                Replace(TextParameter(lParam), wParam != 0, false);
                return 0;
            case EM_LIMITTEXT:
                // 0 asks for no limit. The value is capped while it is still a WPARAM, as a large
                // one such as 0xFFFFFFFF would turn into -1 when narrowed to int.
                buffer_.SetLimit(wParam == 0
                                     ? kUnlimited
                                     : static_cast<int>(std::min<WPARAM>(wParam, kUnlimited)));
                return 0;
            case EM_GETLIMITTEXT:
                return buffer_.Limit();
            case EM_CANUNDO:
                return buffer_.CanUndo() ? TRUE : FALSE;
            case EM_UNDO:
            case WM_UNDO:
                return Undo();
            case EM_EMPTYUNDOBUFFER:
                buffer_.EmptyUndo();
                return 0;
            case EM_GETMODIFY:
                return modified_ ? TRUE : FALSE;
            case EM_SETMODIFY:
                modified_ = wParam != 0;
                return 0;
            case EM_SETREADONLY:
                SetStyleBit(ES_READONLY, wParam != 0);
                return TRUE;
            case EM_SETPASSWORDCHAR:
                // The character is stored before SetStyleBit because that call repaints. A
                // character of 0 ends the masking, clears ES_PASSWORD and lets Copy work again.
                passwordChar_ = static_cast<char16_t>(wParam);
                SetStyleBit(ES_PASSWORD, passwordChar_ != 0);
                return 0;
            case EM_GETPASSWORDCHAR:
                return passwordChar_;
            case EM_GETLINECOUNT:
                return IsMultiLine() ? buffer_.LineCount() : 1;
            case EM_LINEINDEX: {
                const int line = static_cast<int>(wParam);
                // A line of -1 means the line that holds the caret.
                return buffer_.LineIndex(line < 0 ? buffer_.LineFromChar(buffer_.Caret()) : line);
            }
            case EM_LINEFROMCHAR: {
                const int position = static_cast<int>(wParam);
                return buffer_.LineFromChar(position < 0 ? buffer_.Caret() : position);
            }
            case EM_LINELENGTH: {
                const int position = static_cast<int>(wParam);
                // wParam is a character position, not a line number: in "ab\r\ncde", position 5
                // lies in the second line and gives 3. A position of -1 stands for the caret.
                return buffer_.LineLength(
                    buffer_.LineFromChar(position < 0 ? buffer_.Caret() : position));
            }
            case EM_GETLINE:
                return CopyLine(static_cast<int>(wParam), reinterpret_cast<char16_t*>(lParam));
            case EM_SCROLLCARET:
                ScrollToCaret();
                return TRUE;
            case EM_GETFIRSTVISIBLELINE:
                return scroll_;
            case WM_COPY:
                Copy();
                return 0;
            case WM_CUT:
                if (Copy()) {
                    Replace(u"", true, false);
                }
                return 0;
            case WM_PASTE:
                Paste();
                return 0;
            case WM_CLEAR:
                if (!IsReadOnly()) {
                    Replace(u"", true, false);
                }
                return 0;
            case WM_LBUTTONDOWN:
                SetFocus(window_);
                // The capture keeps mouse moves coming when the drag leaves the window, and it
                // also marks that a drag is under way: WM_MOUSEMOVE extends the selection only
                // while this window holds it.
                SetCapture(window_);
                buffer_.MoveCaret(PositionAt(PointOf(lParam)), (wParam & MK_SHIFT) != 0);
                Redraw();
                return 0;
            case WM_MOUSEMOVE:
                if (GetCapture() == window_) {
                    buffer_.MoveCaret(PositionAt(PointOf(lParam)), true);
                    Redraw();
                }
                return 0;
            case WM_LBUTTONUP:
                if (GetCapture() == window_) {
                    ReleaseCapture();
                }
                return 0;
            case WM_LBUTTONDBLCLK: {
                const int at = PositionAt(PointOf(lParam));
                // The second press of a double click arrives here instead of as WM_LBUTTONDOWN, so
                // no capture is taken and moving the mouse afterwards leaves the selected word
                // alone.
                buffer_.Select(buffer_.WordStartBefore(at + 1), buffer_.WordEndAfter(at));
                Redraw();
                return 0;
            }
            case WM_SETFOCUS:
                Redraw();
                NotifyCommand(window_, EN_SETFOCUS);
                return 0;
            case WM_KILLFOCUS:
                Redraw();
                NotifyCommand(window_, EN_KILLFOCUS);
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    void Paint(HDC dc, const RECT& client) const override {
        // A disabled or read-only control asks its parent with WM_CTLCOLORSTATIC, so a parent that
        // colours its edits must answer both messages.
        EditLook look = Look();
        const bool editable = look.enabled && !IsReadOnly();
        look.background =
            AskParentColors(window_, dc, editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        PaintEdit(dc, client, look);
    }

    bool IsMultiLine() const { return (StyleOf(window_) & ES_MULTILINE) != 0; }
    bool IsReadOnly() const { return (StyleOf(window_) & ES_READONLY) != 0; }

    // In a dialog, Enter normally presses the default button. It is claimed only for a multi-line
    // control with ES_WANTRETURN, and only when the query carries that very key press; message is
    // null when the query is a general one. Tab is not claimed and keeps moving the focus.
    LRESULT DialogCode(const MSG* message) const {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (IsMultiLine() && message != nullptr && message->message == WM_KEYDOWN &&
            message->wParam == VK_RETURN && (StyleOf(window_) & ES_WANTRETURN) != 0) {
            code |= DLGC_WANTALLKEYS;
        }
        return code;
    }

    // Replaces the whole style word, so the current style is read first and the other bits are
    // carried over.
    void SetStyleBit(DWORD bit, bool on) {
        const DWORD style = StyleOf(window_);
        SetWindowLongPtrW(window_, GWL_STYLE,
                          static_cast<LONG_PTR>(on ? style | bit : style & ~bit));
        Redraw();
    }

    void SyncWindowText() {
        // WM_GETTEXT is not answered in Handle and ends in the default procedure, which reads the
        // window's own copy of the text; each change of the buffer has to be followed by this
        // call. It goes straight to DefWindowProcW because sending WM_SETTEXT to the window would
        // re-enter Handle and reset the modified flag and the scroll.
        DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer_.Text().c_str()));
        Redraw();
    }

    // Keeps the caret in view and repaints.
    void Redraw() {
        // Scrolling comes first so that the coming paint uses the new scroll_. This method hides
        // the base class's Redraw, which is not virtual: repaints that Default asks for, after
        // WM_SETFONT or WM_ENABLE, do not scroll.
        ScrollToCaret();
        ControlWindow::Redraw();
    }

    void NotifyChange() {
        NotifyCommand(window_, EN_UPDATE);
        NotifyCommand(window_, EN_CHANGE);
    }

    // Replaces the selection and tells the parent; EN_MAXTEXT when the limit cut it.
    void Replace(std::u16string_view text, bool canUndo, bool typing) {
        // The text before is kept to detect a real change. Replacing "a" with "a", or deleting
        // with nothing to delete, sends no EN_CHANGE and leaves the modified flag as it was, but
        // still repaints since the caret may have moved.
        const std::u16string before = buffer_.Text();
        const bool whole = buffer_.ReplaceSelection(text, canUndo, typing);
        if (buffer_.Text() != before) {
            modified_ = true;
            SyncWindowText();
            NotifyChange();
        } else {
            Redraw();
        }
        // A text that fits only in part is reported twice: EN_UPDATE and EN_CHANGE for what went
        // in, then EN_MAXTEXT for what was cut.
        if (!whole) {
            NotifyCommand(window_, EN_MAXTEXT);
        }
    }

    LRESULT Undo() {
        if (!buffer_.Undo()) {
            return FALSE;
        }
        // An undo counts as a modification, even when it brings back an earlier text.
        modified_ = true;
        SyncWindowText();
        NotifyChange();
        return TRUE;
    }

    LRESULT GetSelection(WPARAM startOut, LPARAM endOut) const {
        const auto start = static_cast<DWORD>(buffer_.SelectionStart());
        const auto end = static_cast<DWORD>(buffer_.SelectionEnd());
        if (auto* out = reinterpret_cast<DWORD*>(startOut); out != nullptr) {
            *out = start;
        }
        if (auto* out = reinterpret_cast<DWORD*>(endOut); out != nullptr) {
            *out = end;
        }
        // Both pointers are optional, and only they give full positions. The packed result has 16
        // bits for each, so a position of 70000 is reported there as 65535.
        return MAKELPARAM(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                          static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
    }

    // EM_SETSEL: a start of -1 removes the selection; an end of -1 is the end of the text.
    void SetSelection(int start, int end) {
        // A negative start puts the caret where it already is, without extending, which drops the
        // selection. Start 0 with end -1 selects the whole text.
        if (start < 0) {
            buffer_.MoveCaret(buffer_.Caret(), false);
        } else {
            buffer_.Select(start, end < 0 ? buffer_.Length() : end);
        }
        Redraw();
    }

    LRESULT CopyLine(int line, char16_t* out) const {
        if (out == nullptr) {
            return 0;
        }
        WORD room = 0;
        // On entry the buffer's first 16 bits hold its size in characters. They are read before
        // the copy overwrites them, byte by byte so that the caller's buffer is not accessed as
        // another type. With a room of 4, "hello" gives "hell"; no terminating 0 is written, so
        // the caller must use the returned count.
        std::copy_n(reinterpret_cast<const unsigned char*>(out), sizeof(room),
                    reinterpret_cast<unsigned char*>(&room));
        const std::u16string_view text = IsMultiLine() ? buffer_.Line(line) : buffer_.Text();
        const std::size_t count = std::min<std::size_t>(text.size(), room);
        std::copy_n(text.begin(), count, out);
        return static_cast<LRESULT>(count);
    }

    bool Copy() const {
        // Masked text never reaches the clipboard. The result tells the cut paths whether to go
        // on: on false they leave the text in place.
        if (passwordChar_ != 0 || !buffer_.HasSelection()) {
            return false;
        }
        SetClipboardText(buffer_.SelectedText());
        return true;
    }

    void Paste() {
        const std::optional<std::u16string> text = GetClipboardText();
        if (IsReadOnly() || !text) {
            return;
        }
        std::u16string_view pasted = *text;
        if (!IsMultiLine()) {
            // A single-line control takes the text up to the first line break: "ab\r\ncd" pastes
            // "ab". With no break the search gives npos, and substr keeps everything.
            pasted = pasted.substr(0, pasted.find_first_of(u"\r\n"));
        }
        Replace(pasted, true, false);
    }

    // Ctrl with a letter arrives as a control character, the letter's place in the alphabet:
    // Ctrl+C is 3. Backspace is also a character and is handled here, while Delete and the arrows
    // produce none and are handled in OnKeyDown.
    void OnChar(char16_t character) {
        switch (character) {
            case 0x01:  // Ctrl+A
                buffer_.Select(0, buffer_.Length());
                Redraw();
                return;
            case 0x03:  // Ctrl+C
                Copy();
                return;
            case 0x16:  // Ctrl+V
                Paste();
                return;
            case 0x18:  // Ctrl+X
                if (!IsReadOnly() && Copy()) {
                    Replace(u"", true, false);
                }
                return;
            case 0x1A:  // Ctrl+Z
                Undo();
                return;
            case 0x08:
                DeleteBackward();
                return;
            case u'\r':
                if (IsMultiLine() && !IsReadOnly()) {
                    Replace(u"\r\n", true, true);
                }
                return;
            default:
                break;
        }
        // The control characters not handled above, such as Tab and Escape, are dropped rather
        // than inserted.
        if (character < 0x20 || IsReadOnly()) {
            return;
        }
        // This filter and the two case conversions below act on typed characters only; Paste and
        // EM_REPLACESEL insert their text as it is. The conversions cover ASCII letters.
        if ((StyleOf(window_) & ES_NUMBER) != 0 && (character < u'0' || character > u'9')) {
            return;
        }
        if ((StyleOf(window_) & ES_UPPERCASE) != 0 && character >= u'a' && character <= u'z') {
            character = static_cast<char16_t>(character - u'a' + u'A');
        }
        if ((StyleOf(window_) & ES_LOWERCASE) != 0 && character >= u'A' && character <= u'Z') {
            character = static_cast<char16_t>(character - u'A' + u'a');
        }
        Replace(std::u16string_view(&character, 1), true, true);
    }

    // One character before the caret (a whole line break), or the selection.
    void DeleteBackward() {
        if (IsReadOnly()) {
            return;
        }
        if (!buffer_.HasSelection()) {
            const int caret = buffer_.Caret();
            // A break of two units is removed as one: in "a\r\nb" with the caret at 3, positions 1
            // to 3 are selected and then replaced by nothing.
            const bool lineBreak =
                caret >= 2 &&
                buffer_.Text().compare(static_cast<std::size_t>(caret - 2), 2, u"\r\n") == 0;
            // At the start of the text this passes -1, so it relies on Select to keep positions
            // inside the text.
            buffer_.Select(caret, caret - (lineBreak ? 2 : 1));
        }
        Replace(u"", true, false);
    }

    void DeleteForward() {
        if (IsReadOnly()) {
            return;
        }
        if (!buffer_.HasSelection()) {
            const int caret = buffer_.Caret();
            // The caret may equal the text's length: compare accepts that position and finds an
            // empty rest, which is no line break. A position beyond the length would throw.
            const bool lineBreak =
                buffer_.Text().compare(static_cast<std::size_t>(caret), 2, u"\r\n") == 0;
            buffer_.Select(caret, caret + (lineBreak ? 2 : 1));
        }
        Replace(u"", true, false);
    }

    void OnKeyDown(int key) {
        const bool shift = KeyDown(VK_SHIFT);
        const bool control = KeyDown(VK_CONTROL);
        const int caret = buffer_.Caret();
        const int line = buffer_.LineFromChar(caret);
        // The column is counted in characters and taken afresh at each key. Going down from column
        // 8 to a line of 3 characters puts the caret at column 3, and the next line starts from 3,
        // not 8.
        const int column = caret - buffer_.LineIndex(line);
        switch (key) {
            case VK_LEFT:
                // Without Shift or Ctrl, an arrow key first collapses a selection to its edge on
                // that side instead of moving one step from the caret.
                if (!shift && buffer_.HasSelection() && !control) {
                    buffer_.MoveCaret(buffer_.SelectionStart(), false);
                } else {
                    buffer_.MoveCaret(control ? buffer_.WordStartBefore(caret) : StepBack(caret),
                                      shift);
                }
                break;
            case VK_RIGHT:
                if (!shift && buffer_.HasSelection() && !control) {
                    buffer_.MoveCaret(buffer_.SelectionEnd(), false);
                } else {
                    buffer_.MoveCaret(control ? buffer_.WordEndAfter(caret) : StepForward(caret),
                                      shift);
                }
                break;
            case VK_UP:
            case VK_DOWN:
                if (!IsMultiLine()) {
                    // With a single line there is no line above or below, so Up and Down act as
                    // steps back and forward.
                    buffer_.MoveCaret(key == VK_UP ? StepBack(caret) : StepForward(caret), shift);
                } else {
                    const int target = key == VK_UP ? line - 1 : line + 1;
                    // On the first line Up does nothing, and on the last line Down does nothing;
                    // the selection stays as well.
                    if (target >= 0 && target < buffer_.LineCount()) {
                        buffer_.MoveCaret(buffer_.LineIndex(target) +
                                              std::min(column, buffer_.LineLength(target)),
                                          shift);
                    }
                }
                break;
            case VK_HOME:
                buffer_.MoveCaret(control || !IsMultiLine() ? 0 : buffer_.LineIndex(line), shift);
                break;
            case VK_END:
                buffer_.MoveCaret(control || !IsMultiLine()
                                      ? buffer_.Length()
                                      : buffer_.LineIndex(line) + buffer_.LineLength(line),
                                  shift);
                break;
            case VK_DELETE:
                if (shift) {
                    if (!IsReadOnly() && Copy()) {
                        Replace(u"", true, false);
                    }
                } else {
                    DeleteForward();
                }
                // Editing and clipboard keys return here because Replace repaints by itself; the
                // caret moves break out of the switch and share the Redraw at the end.
                return;
            case VK_INSERT:
                if (control) {
                    Copy();
                } else if (shift) {
                    Paste();
                }
                return;
            default:
                return;
        }
        Redraw();
    }

    int StepBack(int caret) const {
        // Steps over "\r\n" as one character, so the caret does not stop between its two units: in
        // "a\r\nb", 3 goes to 1. StepForward mirrors this, from 1 to 3.
        const bool lineBreak =
            caret >= 2 &&
            buffer_.Text().compare(static_cast<std::size_t>(caret - 2), 2, u"\r\n") == 0;
        return caret - (lineBreak ? 2 : 1);
    }
    int StepForward(int caret) const {
        const bool lineBreak =
            buffer_.Text().compare(static_cast<std::size_t>(caret), 2, u"\r\n") == 0;
        return caret + (lineBreak ? 2 : 1);
    }

    // The text position nearest a point of the client area (the text starts 1 pixel in).
    int PositionAt(POINT point) const {
        // Measures the text as displayed. The mask has one character for each unit of the real
        // text, so a position found in it is also valid in the buffer.
        const std::u16string shown = Look().text;
        if (!IsMultiLine()) {
            // The start is capped at the text's length because substr throws beyond it.
            // TextPositionAt counts from the first visible character, hence scroll_ is added back.
            const std::u16string_view visible = std::u16string_view{shown}.substr(
                static_cast<std::size_t>(std::min(scroll_, buffer_.Length())));
            return scroll_ + TextPositionAt(window_, visible, point.x - 1);
        }
        const int line =
            std::clamp(scroll_ + (point.y - 1) / kLineHeight, 0, buffer_.LineCount() - 1);
        const int start = buffer_.LineIndex(line);
        const std::u16string_view text = std::u16string_view{shown}.substr(
            static_cast<std::size_t>(start), static_cast<std::size_t>(buffer_.LineLength(line)));
        return start + TextPositionAt(window_, text, point.x - 1);
    }

    // Keeps the caret in view: the first visible character (one line) or line (several).
    void ScrollToCaret() {
        const RECT client = ClientRect(window_);
        if (!IsMultiLine()) {
            // The number of visible characters is an estimate from kCharWidth, not from the font.
            // A client 60 pixels wide holds 10, so a caret at 25 moves a scroll_ of 0 to 15; a
            // caret already in range leaves scroll_ alone.
            const int visible = std::max(1, static_cast<int>(client.right) / kCharWidth);
            const int caret = buffer_.Caret();
            scroll_ = std::clamp(scroll_, caret - visible, caret);
            scroll_ = std::max(0, scroll_);
            return;
        }
        const int visible = std::max(1, static_cast<int>(client.bottom) / kLineHeight);
        const int line = buffer_.LineFromChar(buffer_.Caret());
        scroll_ = std::max(0, std::clamp(scroll_, line - visible + 1, line));
    }

    EditLook Look() const {
        // Works on a copy, so the mask never touches the buffer. Keeping the length unchanged
        // keeps the caret and selection positions valid for the masked text.
        std::u16string shown = buffer_.Text();
        if (passwordChar_ != 0) {
            shown.assign(shown.size(), passwordChar_);
        }
        return EditLook{StyleOf(window_),         std::move(shown),
                        buffer_.SelectionStart(), buffer_.SelectionEnd(),
                        buffer_.Caret(),          scroll_,
                        GetFocus() == window_,    IsWindowEnabled(window_) != FALSE};
    }

    EditBuffer buffer_;
    // 0 shows the text as it is; any other value masks it and blocks Copy.
    char16_t passwordChar_ = 0;
    // Set by Replace and Undo when the text changes, cleared by WM_SETTEXT, and set either way by
    // EM_SETMODIFY.
    bool modified_ = false;
    // The first visible character in a single-line control, the first visible line in a multi-line
    // one.
    int scroll_ = 0;
};

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<EditControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

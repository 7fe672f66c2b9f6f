// The shared pieces of the controls: class registration, notifications, small queries.
#include "platform/controls/control_window.h"

#include <algorithm>

#include "platform/controls/common_controls.h"
#include "platform/controls/control_paint.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/errors.h"
#include "platform/window/window_paint.h"

namespace platform::controls {

// Carries the message path and helpers that the control classes share. ControlProcedure makes the
// object and hands messages to DispatchToControl, which calls the object's Handle; what Handle
// does not answer itself it can pass to Default. RegisterControlClass reserves the two extra
// window words this rests on, one for the object pointer and one for the font that text measuring
// reads. Notifications go out with SendMessageW, so the parent has answered before they return.
int TextWidth(HWND window, std::u16string_view text) {
    SIZE size{};
    HDC dc = GetDC(window);
    const auto font = reinterpret_cast<HGDIOBJ>(GetWindowLongPtrW(window, kFontWord));
    SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    // An empty text counts as measured, with width 0. A width of 0 for any other text counts as a
    // failure and falls back to kCharWidth a unit, so three units give 18.
    const bool measured =
        dc != nullptr &&
        (text.empty() ||
         (GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size) &&
          size.cx > 0));
    ReleaseDC(window, dc);
    return measured ? static_cast<int>(size.cx) : static_cast<int>(text.size()) * kCharWidth;
}

int TextPositionAt(HWND window, std::u16string_view text, int x) {
    // Prefix widths grow with the prefix: find the first prefix that reaches x, then take
    // whichever of it and the one before lies nearer.
    int low = 0;
    int high = static_cast<int>(text.size());
    // With four characters of 6 pixels and x = 14, the prefix of 2 (12) is too short and that of 3
    // (18) reaches x, so low ends at 3. An x past the end leaves low at the text's length.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (TextWidth(window, text.substr(0, static_cast<std::size_t>(middle))) < x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == 0) {
        return 0;
    }
    const int after = TextWidth(window, text.substr(0, static_cast<std::size_t>(low)));
    const int before = TextWidth(window, text.substr(0, static_cast<std::size_t>(low - 1)));
    // For x = 14 between 12 and 18 the earlier position wins, 2 against 4 pixels. At x = 15 the
    // distances are equal and the later one is taken.
    return x - before < after - x ? low - 1 : low;
}

// Folds to upper case and then compares code units, so the order is not a linguistic one: an
// underscore sorts after the letters. When one text is the start of the other, the shorter comes
// first.
int CompareNoCase(std::u16string_view left, std::u16string_view right) {
    const auto fold = [](char16_t character) {
        return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - 32)
                                                      : character;
    };
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t index = 0; index < common; ++index) {
        const char16_t a = fold(left[index]);
        const char16_t b = fold(right[index]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

LRESULT ControlWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintControl(window_, [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_SETFONT:
            SetWindowLongPtrW(window_, kFontWord, static_cast<LONG_PTR>(wParam));
            // Only the low word of lParam is the repaint flag. The font handle is stored as given
            // and not owned here.
            if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) {
                Redraw();
            }
            return 0;
        case WM_GETFONT:
            return GetWindowLongPtrW(window_, kFontWord);
        case WM_SETTEXT:
        case WM_ENABLE: {
            const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
            Redraw();
            return result;
        }
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void ControlWindow::Redraw() const {
    InvalidateRect(window_, nullptr, TRUE);
}

LRESULT DispatchToControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The word is still 0 for messages that arrive before WM_NCCREATE, and 0 again once
    // WM_NCDESTROY has been handled.
    auto* control = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(window, 0));
    if (control == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The word is cleared before the delete, so a message sent while the destructor runs finds
        // no object. Handle therefore never sees WM_NCDESTROY through this path; a control's last
        // cleanup belongs in its destructor.
        SetWindowLongPtrW(window, 0, 0);
        delete control;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return control->Handle(message, wParam, lParam);
}

bool RegisterControlClass(const char16_t* name, WNDPROC procedure, UINT style) {
    WNDCLASSW windowClass{};
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);  // the object and the font
    windowClass.lpszClassName = name;
    if (RegisterClassW(&windowClass) != 0) {
        return true;
    }
    // A class registered earlier under this name counts as success, but its procedure and style
    // stay as they were then.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void NotifyCommand(HWND control, UINT code) {
    // WM_COMMAND has 16 bits for the id, in the low word of wParam, and puts the code in the high
    // word. NotifyParent passes the id at full width.
    const auto id = static_cast<WORD>(GetWindowLongPtrW(control, GWLP_ID));
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, UINT code, NMHDR& header) {
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(control, GWLP_ID));
    header.code = code;
    // The header may be the first member of a larger record, which the parent reaches through the
    // same pointer. As the send is synchronous, the record can live on the caller's stack and be
    // read back for the parent's changes.
    return SendMessageW(GetParent(control), WM_NOTIFY, header.idFrom,
                        reinterpret_cast<LPARAM>(&header));
}

int CopyText(std::u16string_view text, char16_t* out, int room) {
    if (out == nullptr || room <= 0) {
        return 0;
    }
    // One unit of the room is held back for the terminator: with a room of 4, a text of 5 units is
    // cut to 3, and 3 is returned.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(room - 1));
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
    return static_cast<int>(count);
}

LRESULT CopyWholeText(std::u16string_view text, LPARAM out) {
    auto* buffer = reinterpret_cast<char16_t*>(out);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

HBRUSH AskParentColors(HWND control, HDC dc, UINT message) {
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(control), message,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(control)));
    return brush != nullptr ? brush : DefaultControlColors(dc, message);
}

void NotifyFocus(HWND control, UINT message) {
    NMHDR header{};
    NotifyParent(control, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, header);
    InvalidateRect(control, nullptr, TRUE);
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

bool Contains(const RECT& rect, POINT point) {
    // The right and bottom edges lie outside, so two rectangles that share an edge never both
    // contain a point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

POINT PointOf(LPARAM lParam) {
    // The coordinates are read as signed, so a captured mouse to the left of or above the window
    // gives negative values.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool KeyDown(int virtualKey) {
    // The high bit says the key is down; the low bit, the toggle state, is masked out.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace platform::controls

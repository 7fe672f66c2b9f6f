// Stand-in controls for the dialog tests: "Button", "Edit" and "Static" classes that answer
// the dialog manager as real controls do (dialog codes, clicks, check state, typed text;
// an auto radio button clears the others of its group when it is clicked).
#pragma once

#include <string>

#include "platform/errors.h"
#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/window.h"

namespace platform::test {

// Three small window procedures stand in for the real control classes, and one function registers
// them under the class names that dialog templates use. A button keeps its check state in the
// window's user data and an edit keeps its text in the window text, so no control needs an object
// of its own. A click changes the check state first and then notifies the parent with WM_COMMAND.
// What a procedure does not handle goes to DefWindowProcW.
inline LRESULT TestButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The low four style bits hold the button type. They are read afresh for each message, so a
    // style changed while the dialog runs takes effect at once.
    const auto kind = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & 0xF;
    switch (message) {
        case WM_GETDLGCODE:
            if (kind == BS_DEFPUSHBUTTON) {
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            }
            if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            }
            // Check boxes and other remaining types answer plain DLGC_BUTTON, which keeps them
            // from being taken for push buttons.
            return kind == BS_PUSHBUTTON ? DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON : DLGC_BUTTON;
        case BM_GETCHECK:
            return GetWindowLongPtrW(window, GWLP_USERDATA);
        case BM_SETCHECK:
            SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
            return 0;
        case BM_CLICK:
            // A nonzero state becomes 0, so a box set to 2 by BM_SETCHECK is cleared by the next
            // click, not checked.
            if (kind == BS_AUTOCHECKBOX) {
                SetWindowLongPtrW(window, GWLP_USERDATA,
                                  GetWindowLongPtrW(window, GWLP_USERDATA) == 0 ? 1 : 0);
            }
            if (kind == BS_AUTORADIOBUTTON) {
                SetWindowLongPtrW(window, GWLP_USERDATA, 1);
                // Once round the group: the other auto radio buttons are cleared.
                const HWND dialog = GetParent(window);
                HWND other = window;
                // The number of children bounds the walk: with four children it takes at most four
                // steps, even if the group never leads back to the clicked button.
                for (std::size_t step = ChildWindows(dialog).size(); step > 0; --step) {
                    other = GetNextDlgGroupItem(dialog, other, FALSE);
                    if (other == nullptr || other == window) {
                        break;
                    }
                    // The dialog code is asked first because the low style bits mean something
                    // else in other classes; an edit or static control could carry the same
                    // number.
                    const bool autoRadio =
                        (SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0 &&
                        (GetWindowLongPtrW(other, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
                    if (autoRadio) {
                        SetWindowLongPtrW(other, GWLP_USERDATA, 0);
                    }
                }
            }
            // Sent after the state has changed, so a handler that asks for BM_GETCHECK sees the
            // new value. The window is not used afterwards, which lets the handler destroy it.
            SendMessageW(
                GetParent(window), WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(GetWindowLongPtrW(window, GWLP_ID)), BN_CLICKED),
                reinterpret_cast<LPARAM>(window));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

inline LRESULT TestEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Asking for arrows and characters keeps the dialog manager from using those keys for
            // navigation or mnemonics while the edit has the focus.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_CHAR: {
            // Leaves room for the terminator that GetWindowTextW writes. With "ab" the buffer has
            // 4 units, 2 are copied, the text shrinks to 2 and the typed character makes it 3.
            std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 2, u'\0');
            const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
            text.resize(static_cast<std::size_t>(length));
            text.push_back(static_cast<char16_t>(wParam));
            SetWindowTextW(window, text.c_str());
            return 0;
        }
        // The limit is only stored; WM_CHAR does not consult it.
        case EM_LIMITTEXT:
            SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
            return 0;
        case EM_SETSEL:
            // Accepted without effect, as there is no selection: typed characters go to the end of
            // the text.
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

inline LRESULT TestStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        return DLGC_STATIC;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Has to run before a dialog that names these classes is created.
inline void RegisterTestControls() {
    const struct {
        const char16_t* name;
        WNDPROC procedure;
    } classes[] = {
        {u"Button", TestButtonProc},
        {u"Edit", TestEditProc},
        {u"Static", TestStaticProc},
    };
    for (const auto& entry : classes) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = entry.procedure;
        windowClass.lpszClassName = entry.name;
        RegisterClassW(&windowClass);  // once per process; later calls find it registered
    }
}

}  // namespace platform::test

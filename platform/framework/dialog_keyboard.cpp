// The dialog keys: tab order, groups of radio buttons, the default and cancel buttons, and
// mnemonics.
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "platform/text.h"
#include "platform/window/window_help.h"

namespace platform {
namespace {

bool IsNavigable(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

bool IsTabStop(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    return (style & WS_TABSTOP) != 0 && IsNavigable(control);
}

// The dialog's item that holds `window` (the window itself or an ancestor).
HWND ItemOf(HWND dialog, HWND window) {
    while (window != nullptr && GetAncestor(window, GA_PARENT) != dialog) {
        window = GetAncestor(window, GA_PARENT);
    }
    return window;
}

LRESULT DialogCode(HWND control, MSG* message) {
    return control != nullptr ? SendMessageW(control, WM_GETDLGCODE, message->wParam,
                                             reinterpret_cast<LPARAM>(message))
                              : 0;
}

// The next (or previous) tab stop after `from`, wrapping around.
HWND NextTabStop(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> items = ChildWindows(dialog);
    const std::size_t count = items.size();
    std::size_t start = count;
    for (std::size_t index = 0; index < count; ++index) {
        if (items[index] == from) {
            start = index;
        }
    }
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t index =
            start == count ? (backwards ? count - step : step - 1)
                           : (backwards ? (start + count - step) % count : (start + step) % count);
        if (IsTabStop(items[index])) {
            return items[index];
        }
    }
    return nullptr;
}

// Gives the focus as Tab does (a dialog object selects an edit box's text).
void MoveFocus(HWND dialog, HWND next) {
    if (auto* object = dynamic_cast<Dialog*>(Wnd::FromHandle(dialog))) {
        object->GotoDlgCtrl(next);
    } else {
        SetFocus(next);
    }
}

// The items of the group that holds `control`: from the item with WS_GROUP at or before it
// (else the first item) up to the next item with WS_GROUP.
std::vector<HWND> GroupOf(HWND dialog, HWND control) {
    std::vector<HWND> group;
    bool found = false;
    for (HWND item : ChildWindows(dialog)) {
        const bool starts = (GetWindowLongPtrW(item, GWL_STYLE) & WS_GROUP) != 0;
        if (starts && found) {
            break;
        }
        if (starts) {
            group.clear();
        }
        group.push_back(item);
        found = found || item == control;
    }
    return found ? group : std::vector<HWND>{};
}

bool IsRadioButton(HWND control) {
    return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The arrow keys on a radio button: the focus goes to the next (or previous) radio button
// of its group, wrapping around; an auto radio button is clicked when it is not checked.
void MoveInRadioGroup(HWND dialog, HWND focus, bool backwards) {
    // Once round the group at most (the focused item itself may be one the walk skips).
    const std::size_t steps = GroupOf(dialog, focus).size();
    HWND next = focus;
    for (std::size_t step = 0; step < steps; ++step) {
        next = GetNextDlgGroupItem(dialog, next, backwards ? TRUE : FALSE);
        if (next == nullptr || next == focus || IsRadioButton(next)) {
            break;
        }
    }
    if (next == nullptr || next == focus || !IsRadioButton(next)) {
        return;
    }
    MoveFocus(dialog, next);
    const auto kind = static_cast<DWORD>(GetWindowLongPtrW(next, GWL_STYLE)) & BS_TYPEMASK;
    if (kind == BS_AUTORADIOBUTTON && SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        SendMessageW(next, BM_CLICK, 0, 0);
    }
}

// The dialog whose default and cancel buttons Enter and Escape press: a child dialog (a
// property page) has none of its own and hands them to the dialog it sits in.
HWND KeyTarget(HWND dialog) {
    while ((GetWindowLongPtrW(dialog, GWL_STYLE) & WS_CHILD) != 0) {
        HWND parent = GetAncestor(dialog, GA_PARENT);
        if (parent == nullptr || HIWORD(static_cast<std::uintptr_t>(
                                     SendMessageW(parent, DM_GETDEFID, 0, 0))) != DC_HASDEFID) {
            break;
        }
        dialog = parent;
    }
    return dialog;
}

void PressButton(HWND dialog, UINT id) {
    HWND button = nullptr;
    for (HWND item : ChildWindows(dialog)) {
        if (static_cast<UINT>(GetWindowLongPtrW(item, GWLP_ID)) == id) {
            button = item;
        }
    }
    if (button != nullptr && !IsWindowEnabled(button)) {
        return;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// The mnemonic of a text: the character after a single '&', or 0.
char16_t MnemonicOf(const std::u16string& text) {
    for (std::size_t index = 0; index + 1 < text.size(); ++index) {
        if (text[index] == u'&') {
            if (text[index + 1] != u'&') {
                return text[index + 1];
            }
            ++index;  // "&&" is a plain ampersand
        }
    }
    return 0;
}

bool HandleMnemonic(HWND dialog, char16_t key) {
    const char16_t wanted = towupper(key);
    const std::vector<HWND> items = ChildWindows(dialog);
    for (HWND item : items) {
        const char16_t mnemonic = MnemonicOf(WindowText(item));
        if (mnemonic == 0 || towupper(mnemonic) != wanted || !IsNavigable(item)) {
            continue;
        }
        MSG probe{item, WM_CHAR, key, 0, 0, POINT{}};
        const LRESULT code = DialogCode(item, &probe);
        if ((code & DLGC_STATIC) != 0) {
            if (HWND next = NextTabStop(dialog, item, false)) {
                SetFocus(next);
            }
        } else if ((code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            SetFocus(item);
            SendMessageW(item, BM_CLICK, 0, 0);
        } else {
            SetFocus(item);
        }
        return true;
    }
    return false;
}

}  // namespace

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> group = GroupOf(dialog, control);
    const std::size_t count = group.size();
    std::size_t start = 0;
    while (start < count && group[start] != control) {
        ++start;
    }
    if (start == count) {
        return nullptr;
    }
    for (std::size_t step = 1; step < count; ++step) {
        const std::size_t index =
            previous != FALSE ? (start + count - step) % count : (start + step) % count;
        if (IsNavigable(group[index])) {
            return group[index];
        }
    }
    return control;
}

BOOL IsDialogMessageW(HWND dialog, MSG* message) {
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) {
        return FALSE;
    }
    HWND focus = ItemOf(dialog, GetFocus());
    const LRESULT code = DialogCode(focus, message);
    const auto key = static_cast<int>(message->wParam);
    bool handled = false;
    if (message->message == WM_KEYDOWN && (code & DLGC_WANTALLKEYS) == 0) {
        if (key == VK_TAB && (code & DLGC_WANTTAB) == 0) {
            const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            if (HWND next = NextTabStop(dialog, focus, backwards)) {
                MoveFocus(dialog, next);
            }
            handled = true;
        } else if ((key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) &&
                   (code & DLGC_RADIOBUTTON) != 0 && (code & DLGC_WANTARROWS) == 0) {
            MoveInRadioGroup(dialog, focus, key == VK_LEFT || key == VK_UP);
            handled = true;
        } else if (key == VK_RETURN) {
            if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
                PressButton(dialog, static_cast<UINT>(GetWindowLongPtrW(focus, GWLP_ID)));
            } else {
                const HWND target = KeyTarget(dialog);
                PressButton(
                    target,
                    LOWORD(static_cast<std::uintptr_t>(SendMessageW(target, DM_GETDEFID, 0, 0))));
            }
            handled = true;
        } else if (key == VK_ESCAPE) {
            PressButton(KeyTarget(dialog), IDCANCEL);
            handled = true;
        } else if (key == VK_F1 && (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                   (GetKeyState(VK_SHIFT) & 0x8000) == 0) {
            // Help about the focused item, or the dialog when none has the focus.
            const HWND focused = GetFocus();
            SendHelpRequest(focused != nullptr && IsChild(dialog, focused) ? focused : dialog);
            handled = true;
        }
    } else if (message->message == WM_CHAR) {
        // The characters of the keys handled above, and mnemonics where the focused item
        // takes no characters.
        handled =
            key == u'\t' || key == u'\r' || key == 0x1B ||
            ((code & DLGC_WANTCHARS) == 0 && HandleMnemonic(dialog, static_cast<char16_t>(key)));
    } else if (message->message == WM_SYSCHAR) {
        handled = HandleMnemonic(dialog, static_cast<char16_t>(key));
    }
    if (!handled) {
        TranslateMessage(message);
        DispatchMessageW(message);
    }
    return TRUE;
}

}  // namespace platform

// The chat window's edit box: the all-tabs marker, the history keys, the function keys and
// the context menu.
#include "terminal/frame/chat/chat_edit.h"

#include "foundation/string_split.h"
#include "linkdesk/config/global_config.h"
#include "platform/commandbars/menus.h"
#include "platform/controls/edit.h"
#include "platform/framework/app_state.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "profile/policies.h"
#include "terminal/frame/chat/chat_host.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Edits the chat line and decides which keys act on the text and which go to the host. WindowProc
// sees the messages first; what it and OnKeyDown decline goes on to the base window procedure. In
// all-tabs mode the marker is real text at the head of the box, so allTabs_ has to agree with the
// contents: GetChatText strips the marker, SetChatText adds it and the line test for the Up key
// allows for it. Recalling history replaces the text, so the unsent draft waits in savedText_
// while textSaved_ is set.
constexpr std::u16string_view kMarker = ChatEdit::kAllTabsMarker;

// Covers the generic Shift, Ctrl and Alt codes and the range of their left and right variants.
bool IsModifierKey(int key) {
    return (key >= VK_SHIFT && key <= VK_MENU) || (key >= 0xA0 && key <= 0xA5);
}

bool IsKeyDown(int key) {
    return GetKeyState(key) < 0;
}

std::pair<int, int> SelectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

// `end` stays signed so that -1 reaches the control as -1, which with a start of 0 selects the
// whole text.
void Select(HWND edit, int start, int end) {
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), end);
}

}  // namespace

ChatEdit::ChatEdit(IChatHost& host, HWND sendTarget) : host_(host), sendTarget_(sendTarget) {}

void ChatEdit::SetAllTabsMode(bool on) {
    if (on == allTabs_) {
        return;
    }
    // Read before the text is replaced, because setting the window text resets the selection. Both
    // ends then move by the marker's length, so the same characters stay selected.
    const auto [start, end] = SelectionOf(hwnd_);
    std::u16string text = WindowText(hwnd_);
    const int length = static_cast<int>(kMarker.size());
    if (on) {
        text.insert(0, kMarker);
        SetWindowTextW(hwnd_, text.c_str());
        Select(hwnd_, start + length, end + length);
    } else {
        // Searched for rather than assumed at position 0, since the marker is ordinary text that
        // the user can edit; when it is gone, nothing is erased.
        const std::size_t marker = text.find(kMarker);
        if (marker != std::u16string::npos) {
            text.erase(marker, kMarker.size());
        }
        SetWindowTextW(hwnd_, text.c_str());
        // A caret that stood inside the marker would come out negative, so it is held at 0, the
        // start of the remaining text.
        Select(hwnd_, std::max(0, start - length), std::max(0, end - length));
    }
    allTabs_ = on;
}

std::u16string ChatEdit::GetChatText() const {
    std::u16string text = WindowText(hwnd_);
    if (allTabs_) {
        const std::size_t marker = text.find(kMarker);
        if (marker != std::u16string::npos) {
            text.erase(marker, kMarker.size());
        }
    }
    return text;
}

void ChatEdit::SetChatText(const std::u16string& text) {
    const std::u16string shown = (allTabs_ ? std::u16string(kMarker) : std::u16string()) + text;
    SetWindowTextW(hwnd_, shown.c_str());
    // The caret goes behind the last character, marker included, so that typing continues the
    // recalled or restored text.
    const int end = static_cast<int>(shown.size());
    Select(hwnd_, end, end);
    SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
}

// With -1 the control reports the zero-based line of the caret, or of the selection's start when
// text is selected; callers therefore test HasSelection as well.
int ChatEdit::CaretLine() const {
    return static_cast<int>(SendMessageW(hwnd_, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
}

bool ChatEdit::HasSelection() const {
    const auto [start, end] = SelectionOf(hwnd_);
    return start != end;
}

LRESULT ChatEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (OnKeyDown(static_cast<int>(wParam), lParam)) {
                return 0;
            }
            break;
        case WM_CHAR:
            // Enter sends; its character adds no line break.
            if (wParam == u'\r') {
                // Swallowing the key press does not stop its character message, which the message
                // loop makes separately, so it has to be dropped here too.
                return 0;
            }
            break;
        case WM_SYSCHAR:
            if ((wParam == u'g' || wParam == u'G') && IsKeyDown(VK_MENU)) {
                host_.SetFocusToSessionOrChat();
                // Returning here keeps Alt+G from the default handling, which would look for a
                // menu mnemonic.
                return 0;
            }
            break;
        case WM_CONTEXTMENU:
            ShowContextMenu(lParam);
            return 0;
        case WM_KILLFOCUS:
            // wParam is the window gaining the focus, null when there is none in this thread. The
            // base still gets the message, so that the control can hide its caret.
            host_.OnChatEditLostFocus(reinterpret_cast<HWND>(wParam));
            break;
        default:
            break;
    }
    return Wnd::WindowProc(message, wParam, lParam);
}

bool ChatEdit::OnKeyDown(int key, LPARAM flags) {
    // Tested first, so that holding Shift or Ctrl for a combination does not hide the mouse
    // pointer.
    if (IsModifierKey(key)) {
        return true;
    }
    if (GetGlobalConfig()->Get(opt::global::HideMousePointerOnKeypress) != 0) {
        host_.HideMousePointer();
    }
    switch (key) {
        case VK_TAB:
            if (IsKeyDown(VK_CONTROL) && IsKeyDown(VK_SHIFT)) {
                host_.SetFocusToSessionOrChat();
                return true;
            }
            return false;
        case VK_RETURN:
            // The draft is given up once a line is sent; otherwise a later Down past the newest
            // entry would bring back outdated text. The flag alone decides, so savedText_ need not
            // be cleared.
            textSaved_ = false;
            SendMessageW(sendTarget_, WM_COMMAND, IDC_CHAT_SEND, 0);
            return true;
        case VK_UP:
            if (CaretLine() != (allTabs_ ? 1 : 0) || HasSelection()) {
                return false;
            }
            RecallOlder();
            return true;
        case VK_DOWN: {
            const int lines = static_cast<int>(SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0));
            if (CaretLine() != lines - 1 || HasSelection()) {
                return false;
            }
            RecallNewer();
            return true;
        }
        default:
            if (key >= VK_F1 && key <= VK_F12) {
                TypeMappedKey(key, flags);
                // Function keys are consumed even when no text is mapped to them.
                return true;
            }
            return false;
    }
}

void ChatEdit::RecallOlder() {
    const int tab = host_.GetActiveChatTab();
    if (tab < 0) {
        return;
    }
    // A reset history means browsing has not begun, so the box still holds the user's own text.
    // Saving it on later steps would overwrite the draft with a recalled entry.
    if (host_.IsChatHistoryReset(tab)) {
        savedText_ = GetChatText();
        textSaved_ = true;
    }
    std::u16string text;
    if (host_.GetOlderChatHistory(tab, text)) {
        SetChatText(text);
    }
}

void ChatEdit::RecallNewer() {
    const int tab = host_.GetActiveChatTab();
    if (tab < 0) {
        return;
    }
    std::u16string text;
    if (host_.GetNewerChatHistory(tab, text)) {
        // Past the newest entry the draft returns once; with the flag cleared, further Down
        // presses leave the text alone.
        SetChatText(text);
    } else if (textSaved_) {
        SetChatText(savedText_);
        savedText_.clear();
        textSaved_ = false;
    }
}

void ChatEdit::TypeMappedKey(int key, LPARAM flags) {
    int code = key;
    // Bit 24 of a key message's lParam marks an extended key. The code combines the virtual key
    // with flag bits: Ctrl+Shift+F5 is 0x74 | 0x200 | 0x400 = 0x674.
    if ((static_cast<DWORD>(flags) & (1u << 24)) != 0) {
        code |= 0x100;
    }
    code |= (IsKeyDown(VK_CONTROL) ? 0x200 : 0) | (IsKeyDown(VK_SHIFT) ? 0x400 : 0) |
            (IsKeyDown(VK_MENU) ? 0x800 : 0);
    std::u16string mapped;
    if (!host_.GetMappedKeyText(code, mapped)) {
        return;
    }
    // The escapes are decoded on the UTF-16 text and each unit typed as it is, so that no
    // character is lost to a code page; a carriage return presses Enter.
    const YUnicodeString decoded = DecodeBackslashEscapes(ToYUnicodeString(mapped));
    for (int i = 0; i < decoded.GetLength(); ++i) {
        const char16_t unit = decoded[i];
        if (unit == u'\r') {
            // Posted as a key press because WindowProc discards a carriage return character.
            // Posting everything keeps the order, so text mapped before the return is in the box
            // when Enter sends it.
            PostMessageW(hwnd_, WM_KEYDOWN, VK_RETURN, 0);
        } else {
            PostMessageW(hwnd_, WM_CHAR, unit, 0);
        }
    }
}

void ChatEdit::ShowContextMenu(LPARAM) {
    const HMENU loaded = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_CHAT_POPUP));
    const HMENU menu = GetSubMenu(loaded, 0);
    if (menu == nullptr) {
        DestroyMenu(loaded);
        return;
    }
    if (!GetPolicyBool(kPolicySendChatToAllTabs, AfxGetAppName().c_str(), u"Global", true)) {
        RemoveMenu(menu, ID_CHAT_ALL_TABS, MF_BYCOMMAND);
    } else {
        CheckMenuItem(menu, ID_CHAT_ALL_TABS, allTabs_ ? MF_CHECKED : MF_UNCHECKED);
    }
    POINT point{};
    GetCursorPos(&point);
    const UINT command =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                         point.x, point.y, 0, hwnd_, nullptr));
    // Destroying the loaded menu also destroys its submenu, so `menu` must not be used after this.
    // The choice is already in `command`, which is 0 when the menu was dismissed.
    DestroyMenu(loaded);
    switch (command) {
        case ID_CHAT_UNDO:
            SendMessageW(hwnd_, EM_UNDO, 0, 0);
            break;
        case ID_CHAT_CUT:
            SendMessageW(hwnd_, WM_CUT, 0, 0);
            break;
        case ID_CHAT_COPY:
            SendMessageW(hwnd_, WM_COPY, 0, 0);
            break;
        case ID_CHAT_PASTE:
            SendMessageW(hwnd_, WM_PASTE, 0, 0);
            break;
        case ID_CHAT_DELETE:
            SendMessageW(hwnd_, WM_CLEAR, 0, 0);
            break;
        case ID_CHAT_SELECT_ALL:
            Select(hwnd_, 0, -1);
            break;
        case ID_CHAT_ALL_TABS:
            SetAllTabsMode(!allTabs_);
            break;
        default:
            break;
    }
}

// The chat window's bar: its edit box, the edit commands and sending.
#include "terminal/frame/chat/chat_dialog_bar.h"

#include <string>

#include "foundation/report.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/framework/app_state.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/chat/chat_host.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

// Hosts the edit box in a dialog bar and turns one Send command into sends to one or several
// sessions. The constructor registers the resources first, before Create asks for the template.
// The edit object exists only once OnInitDialog has run: until then GetEditWindow gives null, and
// Send, which uses the object unchecked, must not be called. Text goes from the edit box through
// Send to the host, which does the sending and keeps the history.
ChatDialogBar::ChatDialogBar(IChatHost& host) : host_(host) {
    RegisterTerminalFrameResources();
}

ChatDialogBar::~ChatDialogBar() = default;

bool ChatDialogBar::Create(FrameWnd* frame, bool visible, UINT id) {
    return DialogBar::Create(frame, kTemplateId,
                             WS_CHILD | CBRS_BOTTOM | (visible ? WS_VISIBLE : 0), id);
}

bool ChatDialogBar::OnInitDialog() {
    DialogBar::OnInitDialog();
    edit_ = std::make_unique<ChatEdit>(host_, GetSafeHwnd());
    edit_->SubclassDlgItem(IDC_CHAT_EDIT, this);
    // A limit of 0 lifts the edit control's default cap on typed and pasted text, so a long paste
    // is not cut short.
    SendMessageW(GetEditWindow(), EM_LIMITTEXT, 0, 0);
    StretchEdit();
    // False tells the dialog code not to set the default focus, so creating the bar does not pull
    // the keyboard away from the terminal.
    return false;
}

bool ChatDialogBar::PreTranslateMessage(MSG* message) {
    // Ctrl+Shift+Tab belongs to the edit box (it switches to the session), not to the
    // bar's move among its controls.
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB &&
        message->hwnd == GetEditWindow() && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_SHIFT) < 0) {
        // Left untranslated, the key is dispatched to the edit box, where ChatEdit::OnKeyDown acts
        // on it.
        return false;
    }
    return DialogBar::PreTranslateMessage(message);
}

LRESULT ChatDialogBar::OnSize(WPARAM, LPARAM) {
    StretchEdit();
    return 0;
}

void ChatDialogBar::StretchEdit() {
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    // A size message can arrive before the edit box exists; there is nothing to stretch then, and
    // OnInitDialog stretches it once it is made.
    if (const HWND edit = GetEditWindow()) {
        MoveWindow(edit, 0, 0, client.right, client.bottom, TRUE);
    }
}

void ChatDialogBar::SetEditFont(HFONT font) {
    SendMessageW(GetEditWindow(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool ChatDialogBar::EditHasFocus() const {
    // The null test matters: GetFocus also returns null when no window of the thread has the
    // focus, and two nulls would compare equal.
    return GetEditWindow() != nullptr && GetFocus() == GetEditWindow();
}

void ChatDialogBar::FocusEdit() {
    SetFocus(GetEditWindow());
}

void ChatDialogBar::OnEditCopy() {
    if (EditHasFocus()) {
        SendMessageW(GetEditWindow(), WM_COPY, 0, 0);
    }
}

void ChatDialogBar::OnEditPaste() {
    if (EditHasFocus()) {
        SendMessageW(GetEditWindow(), WM_PASTE, 0, 0);
    }
}

void ChatDialogBar::OnSelectAll() {
    SendMessageW(GetEditWindow(), EM_SETSEL, 0, -1);
    SendMessageW(GetEditWindow(), EM_SCROLLCARET, 0, 0);
}

void ChatDialogBar::OnUpdateEditCopy(CmdUI& ui) {
    DWORD start = 0;
    DWORD end = 0;
    // The positions come back through the pointers because the message's return value has only 16
    // bits for each. Equal positions mean a bare caret, with nothing to copy.
    SendMessageW(GetEditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    ui.Enable(EditHasFocus() && start != end);
}

void ChatDialogBar::Send() {
    FocusEdit();
    const std::u16string line = edit_->GetChatText();
    const std::u16string text = line + u"\r\n";
    // Emptied before the first send; `line` keeps the text for the history and for a refusal. In
    // all-tabs mode SetChatText writes the marker again, so the mode stays visible.
    edit_->SetChatText(u"");
    int refused = 0;
    // A tab that is not open is skipped and not counted as refused; only an accepted line enters
    // the tab's history. With four tabs, one not open and one refusing, two get the line and
    // `refused` ends at 1.
    const auto sendTo = [&](int tab) {
        if (!host_.IsChatTabOpen(tab)) {
            return;
        }
        if (host_.StartChatSend(tab, text)) {
            host_.AddChatHistory(tab, line);
        } else {
            ++refused;
        }
    };
    if (edit_->IsAllTabsMode()) {
        for (int tab = 0; tab < host_.GetChatTabCount(); ++tab) {
            sendTo(tab);
        }
    } else if (const int active = host_.GetActiveChatTab(); active >= 0) {
        sendTo(active);
    }
    if (refused > 0) {
        // The line stays for the user to send again.
        edit_->SetChatText(line);
        YReportMessageParams report(FRM_W_CHAT_NOT_SENT);
        report.AddInsert(std::to_string(refused).c_str());
        MessageBoxW(GetSafeHwnd(), report.GetText(), AfxGetAppName().c_str(),
                    MB_OK | MB_ICONWARNING);
    }
}

// A null `gaining` (focus gone to another application) counts as a loss to restore when the chat
// edit box had the focus. Without an active view, any loss by the chat edit box counts.
bool ChatFocusAfter(HWND losing, HWND gaining, HWND chatEdit, HWND activeView) {
    return losing != nullptr && losing == chatEdit &&
           (activeView == nullptr || gaining != activeView);
}

const MessageMap* ChatDialogBar::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&ChatDialogBar::OnSize>(WM_SIZE),
        MapCommand<&ChatDialogBar::Send>(kSendCommand),
    };
    static const MessageMap map = MessageMap::Of<DialogBar>(entries);
    return &map;
}

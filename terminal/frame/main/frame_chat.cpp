// The chat window: shown, hidden and focused, and its requests handed to the window's
// document.
#include "terminal/frame/main/frame_chat.h"

#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_map.h"
#include "platform/framework/view.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "terminal/frame/main/control_bar_shown.h"
#include "terminal/frame/main/frame_window_modes.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/chat_document.h"

using namespace platform;

// Passes the chat window's requests on to the window's document and moves the focus between the
// chat edit box and the active view. The document may be null at any time, so each request tests
// it and gives a neutral answer without one. Losing the focus can leave a claim in chatFocus_,
// which RestoreChatFocus uses up at the next activation.
const MessageMap* FrameChat::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameChat::SetFocusToSessionOrChat>(IDM_FRAME_EDIT_GO_TO_CHAT),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

bool FrameChat::Create(bool visible) {
    return chatBar_.Create(&frame_, visible);
}

HWND FrameChat::ActiveViewWindow() const {
    const View* view = frame_.GetActiveView();
    return view != nullptr ? view->GetSafeHwnd() : nullptr;
}

bool FrameChat::IsChatBarVisible() const {
    return IsControlBarShown(chatBar_);
}

void FrameChat::ShowChatBar(bool show) {
    ShowControlBarOf(frame_, chatBar_, show);
}

// With the focus in the chat edit box and no active view, or with the chat window hidden, the
// focus stays where it is.
void FrameChat::SetFocusToSessionOrChat() {
    const HWND edit = chatBar_.GetEditWindow();
    if (edit != nullptr && GetFocus() == edit) {
        if (const HWND view = ActiveViewWindow()) {
            SetFocus(view);
        }
    } else if (edit != nullptr && IsChatBarVisible()) {
        chatBar_.FocusEdit();
    }
}

void FrameChat::UpdateChatFocus(HWND losing, HWND gaining) {
    // The claim is worked out anew at each focus change, so a later change can withdraw an earlier
    // one.
    chatFocus_ = ChatFocusAfter(losing, gaining, chatBar_.GetEditWindow(), ActiveViewWindow());
}

void FrameChat::RestoreChatFocus() {
    const HWND edit = chatBar_.GetEditWindow();
    if (edit == nullptr || GetFocus() == edit || !chatFocus_) {
        return;
    }
    // The claim is dropped even when the chat window is hidden, so that showing it later does not
    // pull the focus at some unrelated activation.
    chatFocus_ = false;
    if (IsChatBarVisible()) {
        chatBar_.FocusEdit();
    }
}

int FrameChat::GetChatTabCount() {
    IChatDocument* document = document_;
    return document != nullptr ? document->GetSessionCount() : 0;
}

int FrameChat::GetActiveChatTab() {
    IChatDocument* document = document_;
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    // A non-null active session implies a document, so the call needs no second test. The answer
    // is -1 without either.
    return active != nullptr ? document->IndexOfSession(*active) : -1;
}

bool FrameChat::IsChatTabOpen(int tab) {
    IChatDocument* document = document_;
    TermSession* session = document != nullptr ? document->GetSessionAt(tab) : nullptr;
    return session != nullptr && !document->IsSessionLocked(*session);
}

bool FrameChat::StartChatSend(int tab, std::u16string_view text) {
    IChatDocument* document = document_;
    return document != nullptr && document->StartChatSend(tab, text);
}

void FrameChat::AddChatHistory(int tab, std::u16string_view text) {
    if (IChatDocument* document = document_) {
        document->AddChatHistory(tab, text);
    }
}

bool FrameChat::GetOlderChatHistory(int tab, std::u16string& text) {
    IChatDocument* document = document_;
    return document != nullptr && document->GetOlderChatHistory(tab, text);
}

bool FrameChat::GetNewerChatHistory(int tab, std::u16string& text) {
    IChatDocument* document = document_;
    return document != nullptr && document->GetNewerChatHistory(tab, text);
}

bool FrameChat::IsChatHistoryReset(int tab) {
    IChatDocument* document = document_;
    // Without a document the history counts as reset, where the other yes-or-no requests answer
    // false.
    return document == nullptr || document->IsChatHistoryReset(tab);
}

bool FrameChat::GetMappedKeyText(int keyCode, std::u16string& text) {
    IChatDocument* document = document_;
    return document != nullptr && document->GetMappedKeyText(keyCode, text);
}

void FrameChat::OnChatEditLostFocus(platform::HWND gaining) {
    // The edit box is passed as the losing window, since this notice comes from the chat window
    // itself.
    UpdateChatFocus(chatBar_.GetEditWindow(), gaining);
}

void FrameChat::HideMousePointer() {
    modes_.ShowMouseCursor(false);
}

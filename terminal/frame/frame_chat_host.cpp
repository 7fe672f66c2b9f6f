// The chat window's requests, handed to the window's document and frame.
#include "terminal/frame/frame_chat_host.h"

#include "terminal/frame/main_frame.h"
#include "terminal/session/host/chat_document.h"

// The document is asked for again at each call and no pointer to it is kept. When the frame has no
// chat document, this class answers as a window without tabs would: 0 tabs here, -1 for the active
// one, and false for a send or a history request.
int FrameChatHost::GetChatTabCount() {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    return document != nullptr ? document->GetSessionCount() : 0;
}

int FrameChatHost::GetActiveChatTab() {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    TermSession* active = document != nullptr ? document->GetActiveSession() : nullptr;
    // A non-null active session implies a non-null document, so the document needs no second test
    // here.
    return active != nullptr ? document->IndexOfSession(*active) : -1;
}

bool FrameChatHost::IsChatTabOpen(int tab) {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    TermSession* session = document != nullptr ? document->GetSessionAt(tab) : nullptr;
    // An index without a session and a tab whose session is locked both count as not open.
    return session != nullptr && !document->IsSessionLocked(*session);
}

bool FrameChatHost::StartChatSend(int tab, std::u16string_view text) {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    // False means either that there is no chat document or that the document itself answered
    // false; the caller cannot tell which.
    return document != nullptr && document->StartChatSend(tab, text);
}

void FrameChatHost::AddChatHistory(int tab, std::u16string_view text) {
    if (IChatDocument* document = frame_.DocumentAs<IChatDocument>()) {
        document->AddChatHistory(tab, text);
    }
}

bool FrameChatHost::GetOlderChatHistory(int tab, std::u16string& text) {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    return document != nullptr && document->GetOlderChatHistory(tab, text);
}

bool FrameChatHost::GetNewerChatHistory(int tab, std::u16string& text) {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    return document != nullptr && document->GetNewerChatHistory(tab, text);
}

bool FrameChatHost::IsChatHistoryReset(int tab) {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    // Unlike the other questions, this one is answered with true when there is no document: with
    // no history to walk through, it counts as reset.
    return document == nullptr || document->IsChatHistoryReset(tab);
}

bool FrameChatHost::GetMappedKeyText(int keyCode, std::u16string& text) {
    IChatDocument* document = frame_.DocumentAs<IChatDocument>();
    return document != nullptr && document->GetMappedKeyText(keyCode, text);
}

void FrameChatHost::SetFocusToSessionOrChat() {
    frame_.SetFocusToSessionOrChat();
}

void FrameChatHost::OnChatEditLostFocus(platform::HWND gaining) {
    // The chat bar's edit window goes in front of the window that gains the focus.
    frame_.UpdateChatFocus(frame_.GetChatBar().GetEditWindow(), gaining);
}

void FrameChatHost::HideMousePointer() {
    frame_.ShowMouseCursor(false);
}

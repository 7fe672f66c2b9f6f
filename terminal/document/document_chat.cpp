// What the chat window asks of the window.
#include "terminal/document/document_chat.h"

#include "linkdesk/keymap/keymap.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/session_keymaps.h"

// Answers requests that name a tab by its index, except the key lookup, which goes to the active
// session. The session is looked up again on each call, so an index without a session gets a plain
// answer: false, nothing done, or true for the question whether the history is reset. Sending goes
// to the session's sender, and the history is kept by the session's window part.
bool DocumentChat::StartChatSend(int index, std::u16string_view text) {
    TermSession* session = GetSessionAt(index);
    // A paste still under way would mix with the chat text, so the send is refused and the caller
    // learns it from the result.
    if (session == nullptr || session->Send().IsPasting()) {
        return false;
    }
    session->Send().StartTextPacedSend(text);
    return true;
}

void DocumentChat::AddChatHistory(int index, std::u16string_view text) {
    if (TermSession* session = GetSessionAt(index)) {
        session->Window().AddChatHistory(text);
    }
}

bool DocumentChat::GetOlderChatHistory(int index, std::u16string& text) {
    TermSession* session = GetSessionAt(index);
    return session != nullptr && session->Window().GetOlderChatHistory(text);
}

bool DocumentChat::GetNewerChatHistory(int index, std::u16string& text) {
    TermSession* session = GetSessionAt(index);
    return session != nullptr && session->Window().GetNewerChatHistory(text);
}

bool DocumentChat::IsChatHistoryReset(int index) {
    TermSession* session = GetSessionAt(index);
    return session == nullptr || session->Window().IsChatHistoryReset();
}

bool DocumentChat::GetMappedKeyText(int keyCode, std::u16string& text) {
    TermSession* session = GetActiveSession();
    if (session == nullptr || keyCode < 0 || keyCode >= IKeymap::kKeyCount) {
        return false;
    }
    const IKeymap& keymap = session->Keymaps();
    // Only keys mapped to sending text count; for any other key the caller's text is left
    // untouched.
    if (keymap.GetKeyCode(keyCode) != IKeymap::kFunctionSend) {
        return false;
    }
    text = keymap.GetKeyValue(keyCode);
    return true;
}

// What the chat window asks of the document: each tab's session sends a line a piece at a
// time and keeps the lines sent; the active session's key map gives the text of a key.
#include "linkdesk/keymap/keymap.h"
#include "terminal/document/term_doc.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/session_keymaps.h"

bool TermDoc::StartChatSend(int index, std::u16string_view text) {
    TermSession* session = GetSessionAt(index);
    if (session == nullptr || session->Send().IsPasting()) {
        return false;
    }
    session->Send().StartTextPacedSend(text);
    return true;
}

void TermDoc::AddChatHistory(int index, std::u16string_view text) {
    if (TermSession* session = GetSessionAt(index)) {
        session->Window().AddChatHistory(text);
    }
}

bool TermDoc::GetOlderChatHistory(int index, std::u16string& text) {
    TermSession* session = GetSessionAt(index);
    return session != nullptr && session->Window().GetOlderChatHistory(text);
}

bool TermDoc::GetNewerChatHistory(int index, std::u16string& text) {
    TermSession* session = GetSessionAt(index);
    return session != nullptr && session->Window().GetNewerChatHistory(text);
}

bool TermDoc::IsChatHistoryReset(int index) {
    TermSession* session = GetSessionAt(index);
    return session == nullptr || session->Window().IsChatHistoryReset();
}

bool TermDoc::GetMappedKeyText(int keyCode, std::u16string& text) {
    TermSession* session = GetActiveSession();
    if (session == nullptr || keyCode < 0 || keyCode >= IKeymap::kKeyCount) {
        return false;
    }
    const IKeymap& keymap = session->Keymaps();
    if (keymap.GetKeyCode(keyCode) != IKeymap::kFunctionSend) {
        return false;
    }
    text = keymap.GetKeyValue(keyCode);
    return true;
}

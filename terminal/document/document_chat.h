// DocumentChat: what the chat window asks of the window (IChatDocument): sending text to a
// tab's session, the tab's chat history and the active key map's texts.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/chat_document.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentChat final : public TabListSessions<IChatDocument> {
public:
    DocumentChat(TermDoc& document, const TabList& tabs)
        : TabListSessions<IChatDocument>(tabs), document_(document) {}
    DocumentChat(const DocumentChat&) = delete;
    DocumentChat& operator=(const DocumentChat&) = delete;

    bool StartChatSend(int index, std::u16string_view text) override;
    void AddChatHistory(int index, std::u16string_view text) override;
    bool GetOlderChatHistory(int index, std::u16string& text) override;
    bool GetNewerChatHistory(int index, std::u16string& text) override;
    bool IsChatHistoryReset(int index) override;
    bool GetMappedKeyText(int keyCode, std::u16string& text) override;

private:
    TermDoc& document_;
};

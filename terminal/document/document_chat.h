// DocumentChat: what the chat window asks of the window (IChatDocument): sending text to a
// tab's session, the tab's chat history and the active key map's texts.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/chat_document.h"

class DocumentChat final : public TabListSessions<IChatDocument> {
public:
    explicit DocumentChat(const TabList& tabs) : TabListSessions<IChatDocument>(tabs) {}
    DocumentChat(const DocumentChat&) = delete;
    DocumentChat& operator=(const DocumentChat&) = delete;

    bool StartChatSend(int index, std::u16string_view text) override;
    void AddChatHistory(int index, std::u16string_view text) override;
    bool GetOlderChatHistory(int index, std::u16string& text) override;
    bool GetNewerChatHistory(int index, std::u16string& text) override;
    bool IsChatHistoryReset(int index) override;
    bool GetMappedKeyText(int keyCode, std::u16string& text) override;
};

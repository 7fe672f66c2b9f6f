// IChatDocument: what the frame's chat window asks of the window's document: sending text
// to a tab's session (a locked one takes none, IDocumentSessions), each tab's chat history,
// and the text the active session's key map sends for a key. NullChatDocument answers as a document
// without sessions.
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <string_view>

#include "terminal/session/host/document_sessions.h"

class IChatDocument : public IDocumentSessions {
public:
    // Starts sending the text to the tab's session through a paced sender; false when the
    // tab has no session or its session is still sending earlier text.
    virtual bool StartChatSend(int index, std::u16string_view text) = 0;
    // The tab's chat history.
    virtual void AddChatHistory(int index, std::u16string_view text) = 0;
    virtual bool GetOlderChatHistory(int index, std::u16string& text) = 0;
    virtual bool GetNewerChatHistory(int index, std::u16string& text) = 0;
    virtual bool IsChatHistoryReset(int index) = 0;
    // The text the active session's key map sends for the key code; false when the key
    // sends no text of the map.
    virtual bool GetMappedKeyText(int keyCode, std::u16string& text) = 0;

protected:
    ~IChatDocument() = default;
};

// A document without sessions as the chat window sees it.
class NullChatDocument : public NullDocumentSessions<IChatDocument> {
public:
    virtual ~NullChatDocument() = default;

    bool StartChatSend(int, std::u16string_view) override { return false; }
    void AddChatHistory(int, std::u16string_view) override {}
    bool GetOlderChatHistory(int, std::u16string&) override { return false; }
    bool GetNewerChatHistory(int, std::u16string&) override { return false; }
    bool IsChatHistoryReset(int) override { return true; }
    bool GetMappedKeyText(int, std::u16string&) override { return false; }
};

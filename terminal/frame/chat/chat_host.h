// IChatHost: what the chat window asks of the window it sits in: the sessions of its tabs
// (their lock, their paced sending and their chat history), the active session's key map,
// and the frame's focus switch and mouse pointer. The frame implements it, handing the
// session calls on to its document.
//
// Tabs are numbered from 0 in the tab bar's order. Every call comes on the window's thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/window/window_types.h"

class IChatHost {
public:
    // --- The sessions, one per tab
    virtual int GetChatTabCount() = 0;
    // The active tab; -1 when there is none.
    virtual int GetActiveChatTab() = 0;
    // The tab has a session and the user has not locked it.
    virtual bool IsChatTabOpen(int tab) = 0;
    // Starts sending the text to the tab's session a piece at a time (a paced sender with
    // the session's "Character Send Delay" and "Line Send Delay", line feeds sent only while
    // its emulator is in new-line mode). False when the session refused it because it is
    // still sending earlier text: nothing of the text was sent then.
    virtual bool StartChatSend(int tab, std::u16string_view text) = 0;
    // The tab's chat history (bounded by the global "Max Chat Window History"): a sent line
    // added as the newest entry, and the next older or newer entry as Up and Down recall it.
    virtual void AddChatHistory(int tab, std::u16string_view text) = 0;
    virtual bool GetOlderChatHistory(int tab, std::u16string& text) = 0;
    virtual bool GetNewerChatHistory(int tab, std::u16string& text) = 0;
    // No entry is being shown (the history's position is reset).
    virtual bool IsChatHistoryReset(int tab) = 0;
    // The text the active session's key map gives a key: the virtual key with 0x100 for an
    // extended key, 0x200 with Ctrl, 0x400 with Shift and 0x800 with Alt. False when the key
    // is not mapped.
    virtual bool GetMappedKeyText(int keyCode, std::u16string& text) = 0;

    // --- The frame
    // Moves the focus between the chat window and the session (FrameChat's
    // SetFocusToSessionOrChat).
    virtual void SetFocusToSessionOrChat() = 0;
    // The edit box lost the focus to `gaining` (null: to no window of this program).
    virtual void OnChatEditLostFocus(platform::HWND gaining) = 0;
    // Hides the mouse pointer until the mouse moves again.
    virtual void HideMousePointer() = 0;

protected:
    ~IChatHost() = default;
};

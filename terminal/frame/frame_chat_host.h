// FrameChatHost: the window's side of its chat window (IChatHost). The sessions of the tabs
// are the document's (IChatDocument), the focus switch and the mouse pointer the frame's.
#pragma once

#include <string>
#include <string_view>

#include "terminal/frame/chat_host.h"

class MainFrame;

class FrameChatHost final : public IChatHost {
public:
    explicit FrameChatHost(MainFrame& frame) : frame_(frame) {}

    int GetChatTabCount() override;
    int GetActiveChatTab() override;
    bool IsChatTabOpen(int tab) override;
    bool StartChatSend(int tab, std::u16string_view text) override;
    void AddChatHistory(int tab, std::u16string_view text) override;
    bool GetOlderChatHistory(int tab, std::u16string& text) override;
    bool GetNewerChatHistory(int tab, std::u16string& text) override;
    bool IsChatHistoryReset(int tab) override;
    bool GetMappedKeyText(int keyCode, std::u16string& text) override;
    void SetFocusToSessionOrChat() override;
    void OnChatEditLostFocus(platform::HWND gaining) override;
    void HideMousePointer() override;

private:
    MainFrame& frame_;
};

// FrameChat: the window's chat window, docked at the bottom and shown while "Show Chat
// Window" is on, and the window's side of it (IChatHost). The sessions of the tabs are the
// document's (IChatDocument); the focus moves between the chat window and the view, and the
// chat keeps a claim on the focus for the window's next activation when it lost the focus to
// anything but the view. The frame offers it the command that moves the focus (Go to Chat,
// MainFrame::OnCmdMsg).
#pragma once

#include <string>
#include <string_view>

#include "platform/framework/cmd_target.h"
#include "terminal/frame/chat/chat_dialog_bar.h"
#include "terminal/frame/chat/chat_host.h"

namespace platform {
class FrameWnd;
}  // namespace platform

class FrameWindowModes;
class IChatDocument;

class FrameChat final : public platform::CmdTarget, public IChatHost {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    FrameChat(platform::FrameWnd& frame, FrameWindowModes& modes) : frame_(frame), modes_(modes) {}

    void SetDocument(IChatDocument* document) { document_ = document; }
    // Makes the chat window, shown or not.
    bool Create(bool visible);
    ChatDialogBar& GetChatBar() { return chatBar_; }
    bool IsChatBarVisible() const;
    void ShowChatBar(bool show);
    // A focus change between the chat window and the view.
    void UpdateChatFocus(platform::HWND losing, platform::HWND gaining);
    // On activation: the chat window gets the focus back when it held it last.
    void RestoreChatFocus();

    int GetChatTabCount() override;
    int GetActiveChatTab() override;
    bool IsChatTabOpen(int tab) override;
    bool StartChatSend(int tab, std::u16string_view text) override;
    void AddChatHistory(int tab, std::u16string_view text) override;
    bool GetOlderChatHistory(int tab, std::u16string& text) override;
    bool GetNewerChatHistory(int tab, std::u16string& text) override;
    bool IsChatHistoryReset(int tab) override;
    bool GetMappedKeyText(int keyCode, std::u16string& text) override;
    // Moves the focus from the chat window to the view, or from anywhere else to the chat
    // window while it shows (also the Go to Chat command).
    void SetFocusToSessionOrChat() override;
    void OnChatEditLostFocus(platform::HWND gaining) override;
    void HideMousePointer() override;

private:
    platform::HWND ActiveViewWindow() const;

    platform::FrameWnd& frame_;
    FrameWindowModes& modes_;
    IChatDocument* document_ = nullptr;
    ChatDialogBar chatBar_{*this};
    // Set while the chat window should get the focus at the next activation.
    bool chatFocus_ = false;
};

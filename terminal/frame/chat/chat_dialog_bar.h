// ChatDialogBar: the chat window, a bar (template 103) at the bottom of the terminal window
// whose edit box (ChatEdit, stretched over the whole bar) holds the line the user composes
// before it goes to the host. The frame creates it with itself, shows it while "Show Chat
// Window" is on and hands it the terminal font.
//
// Sending (Enter, the hidden "Send" button 1177): the text with CR LF appended goes to the
// active tab's session, or in all-tabs mode to every tab in order, each through a paced
// sender of its session, and the text (without the line end) goes into that session's
// history. Locked sessions get nothing. The edit box is emptied; when a session refuses the
// line because it is still sending earlier text, the line stays in the edit box and a
// message says how many sessions did not take it, so that nothing typed is lost.
//
// The view hands the edit commands to the bar while the focus is in the chat window: Copy
// (57634), Paste (57637) and Select All; Copy is enabled while the edit box has the focus
// and text is selected.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/dialog_bar.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/frame/chat/chat_edit.h"

class IChatHost;

class ChatDialogBar : public platform::DialogBar {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 103;
    static constexpr platform::UINT kSendCommand = 1177;

    explicit ChatDialogBar(IChatHost& host);
    ~ChatDialogBar() override;

    // Creates the bar along the bottom of the frame, shown when `visible`.
    bool Create(platform::FrameWnd* frame, bool visible,
                platform::UINT id = platform::AFX_IDW_DIALOGBAR);

    ChatEdit& GetEdit() { return *edit_; }
    platform::HWND GetEditWindow() const { return edit_ ? edit_->GetSafeHwnd() : nullptr; }

    // The terminal's font for the edit box (redrawn).
    void SetEditFont(platform::HFONT font);
    void OnEditCopy();
    void OnEditPaste();
    // Selects the whole text and scrolls to the caret.
    void OnSelectAll();
    void OnUpdateEditCopy(platform::CmdUI& ui);
    bool EditHasFocus() const;
    void FocusEdit();

    // Sends the edit box's line (see above).
    void Send();

    bool OnInitDialog() override;
    bool PreTranslateMessage(platform::MSG* message) override;

private:
    platform::LRESULT OnSize(platform::WPARAM wParam, platform::LPARAM lParam);
    void StretchEdit();

    IChatHost& host_;
    std::unique_ptr<ChatEdit> edit_;
};

// The frame's chat-focus flag after a focus change between the chat edit box and the view
// (FrameChat::UpdateChatFocus): set when the edit box lost the focus to anything but the
// active view, so that the next activation of the frame gives the focus back to the chat.
bool ChatFocusAfter(platform::HWND losing, platform::HWND gaining, platform::HWND chatEdit,
                    platform::HWND activeView);

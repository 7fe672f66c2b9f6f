// ChatEdit: the chat window's edit box (a multi-line edit control it takes over), where the
// user composes a line before it goes to the host.
//
// All-tabs mode shows the marker "<Send chat to all tabs>" as the first line of the text
// while the line goes to every tab; switching it on puts the marker in front and moves the
// selection right by its length, switching it off takes the first marker out and moves the
// selection back. Whenever the box changes its own text (a recalled line, a sent one) the
// marker is put back while the mode is on.
//
// Keys: Shift, Ctrl and Alt alone are swallowed; any key hides the mouse pointer when the
// global "Hide Mouse Pointer On Keypress" is on. Ctrl+Shift+Tab and Alt+G switch the focus
// to the session. Enter sends (the bar's "Send"). Up on the first text line (the second in
// all-tabs mode) recalls the active session's next older line, keeping the text typed so
// far the first time; Down on the last line recalls the next newer one, and after the
// newest the text typed so far; both only while nothing is selected. F1 to F12 type what
// the active session's key map gives them, its backslash escapes decoded, a carriage
// return in it pressing Enter. The right button opens the context menu (258): Undo, Cut,
// Copy, Paste, Delete, Select All and "Send Chat to All Tabs", which an administrator's
// policy "Send Chat to All Tabs" (false) removes.
#pragma once

#include <string>

#include "platform/framework/wnd.h"

class IChatHost;

class ChatEdit : public platform::Wnd {
public:
    static constexpr char16_t kAllTabsMarker[] = u"<Send chat to all tabs>\r\n";

    ChatEdit(IChatHost& host, platform::HWND sendTarget);

    bool IsAllTabsMode() const { return allTabs_; }
    void SetAllTabsMode(bool on);
    // The text without the all-tabs marker.
    std::u16string GetChatText() const;
    // Replaces the text (the marker put back in front in all-tabs mode), the caret at the end.
    void SetChatText(const std::u16string& text);

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

private:
    // True when the key was handled here.
    bool OnKeyDown(int key, platform::LPARAM flags);
    void RecallOlder();
    void RecallNewer();
    void TypeMappedKey(int key, platform::LPARAM flags);
    void ShowContextMenu(platform::LPARAM point);
    // The caret's line, and whether text is selected.
    int CaretLine() const;
    bool HasSelection() const;

    IChatHost& host_;
    // The window that receives the "Send" command (the bar).
    platform::HWND sendTarget_;
    bool allTabs_ = false;
    std::u16string savedText_;
    bool textSaved_ = false;
};

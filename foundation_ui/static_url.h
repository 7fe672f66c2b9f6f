// YStaticURL: a static text control that behaves as a hyperlink.
//
// Subclassing adds SS_NOTIFY so that clicks are reported and loads the cursor resource
// given at construction (a hand: the framework's AFX_IDC_HAND), searched as resources are
// (resources.h). The control draws its text blue (0x00EE0000) on a transparent background
// (the reflected colour request), shows its cursor over the client area when one was
// loaded (and the default cursor otherwise), opens its address on a click
// (STN_CLICKED) or command 32800, and copies the address to the clipboard as Unicode text
// on command 32801. Its context menu (a right click, Shift+F10 or the menu key) offers the
// two at the pointer: "&Open" (the default item), a separator and "Copy Shor&tcut", tracked
// with the right button too.
//
// Opening uses the shell's "open" verb, and only for http, https and mailto addresses:
// anything else, or a failure of the shell, gives a warning beep and nothing more.
#pragma once

#include <string>

#include "platform/framework/wnd.h"

class YStaticURL : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kOpenCommand = 32800;
    static constexpr platform::UINT kCopyCommand = 32801;

    YStaticURL(std::u16string url, platform::UINT cursorId);

    const std::u16string& GetUrl() const { return url_; }
    void Open();
    void CopyShortcut();

protected:
    void PreSubclassWindow() override;
    platform::LRESULT OnControlColor(platform::WPARAM dc, platform::LPARAM control);
    platform::LRESULT OnSetCursor(platform::WPARAM window, platform::LPARAM hitTest);
    platform::LRESULT OnContextMenu(platform::WPARAM window, platform::LPARAM point);

private:
    std::u16string url_;
    platform::UINT cursorId_;
    platform::HCURSOR cursor_ = nullptr;
};

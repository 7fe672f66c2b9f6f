// RightClickPopup (template 276): asked once, at the first right click in a terminal, what
// the right button is to do: paste the clipboard ("Paste On Right Button" 1) or show the
// context menu (0). Either choice ends the dialog with OK; the caller notes that the
// question was asked.
#pragma once

#include "platform/framework/dialog.h"

class RightClickPopup : public platform::Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 276;

    explicit RightClickPopup(platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;

private:
    void OnPaste() { Choose(1); }
    void OnContextMenu() { Choose(0); }
    void Choose(int pasteOnRightButton);
};

// The right-button question and the global option it writes.
#include "terminal/frame/dialogs/right_click_popup.h"

#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/app_state.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

// Turns one click on either button into a value for the global paste option and closes the dialog,
// both buttons going through Choose; closing it in another way leaves the option untouched.
RightClickPopup::RightClickPopup(Wnd* parent) : Dialog(kTemplateId, parent) {
    RegisterTerminalFrameResources();
}

bool RightClickPopup::OnInitDialog() {
    Dialog::OnInitDialog();
    SetWindowTextW(hwnd_, AfxGetAppName().c_str());
    // The explanation has the focus, so that no choice is made by a stray Enter.
    GotoDlgCtrl(GetDlgItem(IDC_RIGHT_CLICK_TEXT));
    // False keeps the focus set above; true would let the dialog manager move it to the default
    // control.
    return false;
}

void RightClickPopup::Choose(int pasteOnRightButton) {
    {
        // The block releases the configuration lock before EndDialog, so the dialog is not closed
        // while the lock is held.
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        YLock lock(&GlobalConfigLock());
        config->Set(opt::global::PasteOnRightButton, pasteOnRightButton);
    }
    EndDialog(IDOK);
}

const MessageMap* RightClickPopup::ThisMessageMap() {
    // Both handlers are inline in the class and differ only in the value they pass to Choose.
    static const MessageMapEntry entries[] = {
        MapCommand<&RightClickPopup::OnPaste>(IDC_RIGHT_CLICK_PASTE),
        MapCommand<&RightClickPopup::OnContextMenu>(IDC_RIGHT_CLICK_MENU),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

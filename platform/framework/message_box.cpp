// Message boxes answered through the responder.
#include "platform/framework/message_box.h"

#include "platform/errors.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"

namespace platform {

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    ModalPrompt prompt;
    prompt.kind = ModalPrompt::Kind::MessageBox;
    prompt.window = owner;
    prompt.text = text != nullptr ? text : u"";
    prompt.caption = caption != nullptr ? caption : u"Error";
    prompt.type = type;
    if (auto answer = AskModalResponder(prompt)) {
        return *answer;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}

int AfxMessageBox(const std::u16string& text, UINT type) {
    WinApp* app = AfxGetApp();
    Wnd* owner = AfxGetMainWnd();
    const std::u16string caption = app != nullptr ? app->appName : std::u16string();
    return MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text.c_str(),
                       caption.c_str(), type);
}

int AfxMessageBox(UINT stringId, UINT type) {
    return AfxMessageBox(LoadResourceString(stringId), type);
}

}  // namespace platform

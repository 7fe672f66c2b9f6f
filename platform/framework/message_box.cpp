// Message boxes: the responder first, then the installed dialogs.
#include "platform/framework/message_box.h"

#include "platform/errors.h"
#include "platform/framework/app_state.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/resources.h"
#include "platform/framework/standard_dialogs.h"
#include "platform/framework/wnd.h"

namespace platform {

// Turns a request for a message box into the id of the chosen button. Both AfxMessageBox forms end
// in MessageBoxW, with the main window as owner and the application name as caption, and the icon
// bits of the type map to an icon name, or to null when they match none.
const char16_t* MessageBoxIconName(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return IDI_ERROR;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONWARNING:
            return IDI_WARNING;
        case MB_ICONINFORMATION:
            return IDI_INFORMATION;
        default:
            return nullptr;
    }
}

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    ModalPrompt prompt;
    prompt.kind = ModalPrompt::Kind::MessageBox;
    prompt.window = owner;
    prompt.text = text != nullptr ? text : u"";
    prompt.caption = caption != nullptr ? caption : u"Error";
    prompt.type = type;
    // Tests whether there is an answer, not its value.
    if (auto answer = AskModalResponder(prompt)) {
        return *answer;
    }
    // The shared pointer held here keeps the dialogs alive while the box is open.
    if (const std::shared_ptr<StandardDialogs> dialogs = InstalledStandardDialogs()) {
        return dialogs->MessageBox(owner, prompt.text, prompt.caption, type);
    }
    // No button has the id 0, so callers can tell that no box was shown.
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
}

int AfxMessageBox(const std::u16string& text, UINT type) {
    Wnd* owner = AfxGetMainWnd();
    return MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text.c_str(),
                       AfxGetAppName().c_str(), type);
}

int AfxMessageBox(UINT stringId, UINT type) {
    return AfxMessageBox(LoadResourceString(stringId), type);
}

}  // namespace platform

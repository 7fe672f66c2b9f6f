// The frame dialogs' responder for tests.
#include "dialog_responder.h"

#include "platform/framework/dialog_controls.h"
#include "platform/framework/wnd.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;

// Puts a test in charge of the modal prompts the frame raises, for as long as the responder lives.
// The constructor installs a callback that captures this object, and the destructor installs an
// empty one, so nothing calls into the object once it is gone. The callback looks up the test's
// action at the moment of the prompt, so actions can be added after construction. The free
// functions below let such an action read and work a dialog's items.
DialogResponder::DialogResponder() {
    SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
        switch (prompt.kind) {
            case ModalPrompt::Kind::MessageBox:
                boxes.push_back(FrameText(prompt.caption) + ": " + FrameText(prompt.text));
                return IDOK;
            case ModalPrompt::Kind::Dialog: {
                // A dialog offered again with a higher attempt adds no second caption.
                if (prompt.attempt == 1) {
                    captions.push_back(FrameText(prompt.caption));
                }
                auto found = dialogs.find(prompt.templateId);
                if (found == dialogs.end()) {
                    found = dialogs.find(0);
                }
                // With neither an action for the template nor one under 0, the dialog is
                // cancelled.
                return found == dialogs.end() ? std::optional<int>(IDCANCEL)
                                              : found->second(prompt.window, prompt.attempt);
            }
            default:
                return std::nullopt;
        }
    });
}

DialogResponder::~DialogResponder() {
    SetModalResponder({});
}

std::string FrameText(const std::u16string& text) {
    return FromUtf16(text, CP_UTF8);
}

std::string ItemText(HWND dialog, int id) {
    return FrameText(WindowText(GetDlgItem(dialog, id)));
}

void SetItemText(HWND dialog, int id, const std::u16string& text) {
    SetWindowTextW(GetDlgItem(dialog, id), text.c_str());
}

void ClickItem(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool IsItemChecked(HWND dialog, int id) {
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

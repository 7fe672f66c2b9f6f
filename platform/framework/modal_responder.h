// The responder: the one place through which message boxes, modal dialogs and the common
// dialogs can be answered without a user, as tests do.
//
// When a modal prompt starts, the installed responder is called on the prompt's thread
// with what the prompt shows. It answers with the id of the button to press (IDOK, IDYES,
// a dialog's own button id...), or with nothing to leave the prompt to its user (or to the
// test's injected input). A modal dialog asks again after each press that left it open
// (a validation that failed, say), with the attempt counted from 1. A common dialog reads
// its result (a path, a colour) from `reply` when the answer is IDOK.
//
// The responder may be called from several threads at once; it must be thread-safe.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

struct ModalPrompt {
    enum class Kind { MessageBox, Dialog, CommonDialog, PopupMenu };
    Kind kind = Kind::MessageBox;
    HWND window = nullptr;   // the dialog (Dialog) or the owner (the other kinds)
    std::u16string text;     // a message box's text, a common dialog's initial value
    std::u16string caption;  // the caption or title
    UINT type = 0;           // a message box's MB_ flags
    UINT templateId = 0;     // a dialog's template id; a common dialog's kind
    int attempt = 1;
    // What a common dialog returns with IDOK (a path, a folder, a colour as text...).
    std::u16string* reply = nullptr;
};

using ModalResponder = std::function<std::optional<int>(const ModalPrompt& prompt)>;

// Installs a responder (an empty function removes it) and returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);
// Asks the installed responder; nothing when there is none.
std::optional<int> AskModalResponder(const ModalPrompt& prompt);

}  // namespace platform

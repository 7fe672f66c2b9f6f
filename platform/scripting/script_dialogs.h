// The dialogs a script engine shows of its own (VBScript's MsgBox and InputBox): a host
// lends them to the thread its engines run on, and the engine asks its site's window
// interface for their owner. Without dialogs lent, a script's dialog is refused.
#pragma once

#include <optional>
#include <string>

#include "platform/scripting/active_script.h"

namespace platform {

class IScriptDialogs {
public:
    // A message box with the MB_ flags of `type` (buttons, icon, default button): the id of
    // the pressed button.
    virtual int MessageBox(HWND owner, const std::u16string& text, const std::u16string& title,
                           UINT type) = 0;
    // A prompt for a line of text, showing `answer` first: the text entered, nothing when
    // cancelled.
    virtual std::optional<std::u16string> InputBox(HWND owner, const std::u16string& prompt,
                                                   const std::u16string& title,
                                                   const std::u16string& answer) = 0;

protected:
    ~IScriptDialogs() = default;
};

// Lends the calling thread's scripts their dialogs (null: none); the previous ones.
IScriptDialogs* SetThreadScriptDialogs(IScriptDialogs* dialogs);
// The dialogs of the calling thread's scripts; null when none were lent.
IScriptDialogs* GetThreadScriptDialogs();

}  // namespace platform

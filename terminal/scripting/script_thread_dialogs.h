// ScriptThreadDialogs: the dialogs the script thread lends its engines (VBScript's MsgBox
// and InputBox). A message box is the platform's, owned by the window the engine's site
// names; a prompt is the session's own (Dialog.Prompt's request), shown by the session's
// window over its frame.
#pragma once

#include "platform/scripting/script_dialogs.h"

class ScriptThread;

class ScriptThreadDialogs final : public platform::IScriptDialogs {
public:
    explicit ScriptThreadDialogs(ScriptThread& thread) : thread_(thread) {}

    int MessageBox(platform::HWND owner, const std::u16string& text, const std::u16string& title,
                   platform::UINT type) override;
    std::optional<std::u16string> InputBox(platform::HWND owner, const std::u16string& prompt,
                                           const std::u16string& title,
                                           const std::u16string& answer) override;

private:
    ScriptThread& thread_;
};

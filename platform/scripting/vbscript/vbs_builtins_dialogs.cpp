// The language's own dialogs: MsgBox and InputBox, shown by the dialogs the host lent the
// script's thread and owned by the window its site names. Without lent dialogs a script's
// dialog is refused with "Permission denied".
#include <string>

#include "platform/scripting/script_dialogs.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_builtins.h"
#include "platform/scripting/vbscript/vbs_errors.h"

namespace platform::vbscript {
namespace {

// The title a dialog has when the script gives none.
constexpr std::u16string_view kDefaultTitle = u"VBScript";
// The parts of MsgBox's buttons argument a box takes: the buttons (vbOKOnly ... vbRetryCancel),
// the icon (vbCritical ... vbInformation) and the default button (vbDefaultButton1 ... 3).
constexpr LONG kButtonsMask = 0x0F;
constexpr LONG kIconMask = 0xF0;
constexpr LONG kDefaultButtonMask = 0xF00;

HRESULT OptionalText(const BuiltinCall& call, std::size_t index, std::u16string_view fallback,
                     std::u16string* text) {
    if (!call.Has(index)) {
        *text = fallback;
        return S_OK;
    }
    return TextArg(call, index, text);
}

HRESULT Dialogs(IScriptDialogs** dialogs) {
    *dialogs = GetThreadScriptDialogs();
    return *dialogs != nullptr ? S_OK : ScodeOfNumber(kPermissionDenied);
}

HWND Owner(const BuiltinCall& call) {
    return call.state.dialogOwner ? call.state.dialogOwner() : nullptr;
}

// MsgBox(prompt[, buttons[, title[, helpfile, context]]]): the pressed button (vbOK ... vbNo).
HRESULT MsgBox(BuiltinCall& call) {
    std::u16string prompt;
    std::u16string title;
    LONG buttons = 0;
    VBS_TRY(TextArg(call, 0, &prompt));
    VBS_TRY(OptionalLong(call, 1, 0, &buttons));
    VBS_TRY(OptionalText(call, 2, kDefaultTitle, &title));
    if ((buttons & kButtonsMask) > 5 || (buttons & kIconMask) > 0x40 ||
        (buttons & kDefaultButtonMask) > 0x300) {
        return InvalidCall();
    }
    IScriptDialogs* dialogs = nullptr;
    VBS_TRY(Dialogs(&dialogs));
    const UINT type = static_cast<UINT>(buttons & (kButtonsMask | kIconMask | kDefaultButtonMask));
    call.result = Value::Long(dialogs->MessageBox(Owner(call), prompt, title, type));
    return S_OK;
}

// InputBox(prompt[, title[, default[, xpos, ypos[, helpfile, context]]]]): the text entered,
// an empty text when cancelled. The position and the help are not used.
HRESULT InputBox(BuiltinCall& call) {
    std::u16string prompt;
    std::u16string title;
    std::u16string answer;
    VBS_TRY(TextArg(call, 0, &prompt));
    VBS_TRY(OptionalText(call, 1, kDefaultTitle, &title));
    VBS_TRY(OptionalText(call, 2, u"", &answer));
    IScriptDialogs* dialogs = nullptr;
    VBS_TRY(Dialogs(&dialogs));
    const std::optional<std::u16string> entered =
        dialogs->InputBox(Owner(call), prompt, title, answer);
    return ReturnText(call, entered.value_or(std::u16string()));
}

constexpr Builtin kDialogBuiltins[] = {
    {u"MsgBox", 1, 5, MsgBox},
    {u"InputBox", 1, 7, InputBox},
};

}  // namespace

std::span<const Builtin> DialogBuiltins() {
    return kDialogBuiltins;
}

}  // namespace platform::vbscript

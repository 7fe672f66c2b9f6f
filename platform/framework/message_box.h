// Message boxes: a text, a caption, and buttons chosen by the MB_ flags; the answer is the
// id of the pressed button.
//
// The responder (modal_responder.h) is asked first; a box it leaves to the user is shown by
// the installed dialogs (standard_dialogs.h): the text beside the icon of the MB_ICON...
// flag, the buttons of the set in their order with the MB_DEFBUTTON... one as the
// default, the owner disabled while it is open. Enter presses the default button; Escape
// and closing the box press Cancel, or OK in a box whose only button it is, and do
// nothing in a Yes/No or Abort/Retry/Ignore box. Without installed dialogs the result is
// 0 with the last error ERROR_NOT_SUPPORTED, which callers treat as a box not shown.
// AfxMessageBox takes the application's name as the caption and its main window as the
// owner; the form with a string id loads the text from the resources.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The system icon (IDI_...) of a message box's MB_ICON... flag; null when it has none.
const char16_t* MessageBoxIconName(UINT type);

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
int AfxMessageBox(const std::u16string& text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);

}  // namespace platform

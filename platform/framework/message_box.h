// Message boxes: a text, a caption, and buttons chosen by the MB_ flags; the answer is the
// id of the pressed button.
//
// The box is answered through the responder (modal_responder.h). Without a responder, or
// when it leaves the box to the user, no box can be shown yet: the result is 0 with the
// last error ERROR_NOT_SUPPORTED, which callers treat as a box that was not shown.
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
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_TOPMOST = 0x00040000;

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
int AfxMessageBox(const std::u16string& text, UINT type = MB_OK);
int AfxMessageBox(UINT stringId, UINT type = MB_OK);

}  // namespace platform

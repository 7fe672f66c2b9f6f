// Message numbers, notification records and dialog ids that the framework adds to those of
// the message core, with the platform's numbers, and the framework's own private messages.
#pragma once

#include "platform/types.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_INITDIALOG = 0x0110;

// The framework's private messages: the idle update of command user interfaces (wParam:
// disable items without a handler), and the nudge that wakes an idle loop.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_KICKIDLE = 0x036A;
// The initial update of a frame's views.
constexpr UINT WM_INITIALUPDATE = 0x0364;

// The header of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Dialog and message-box results (and the ids of their buttons).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Button notifications (the high word of WM_COMMAND's wParam).
constexpr UINT BN_CLICKED = 0;

// Message filter codes: where a message passes through the thread's filter.
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MENU = 2;

}  // namespace platform

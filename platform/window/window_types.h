// The records and handle types of the window system: window handles, message parameters,
// points and rectangles, messages, window classes and the creation and paint records.
//
// Everything that carries a pointer is pointer-sized (HWND, WPARAM, LPARAM, LRESULT,
// LONG_PTR, UINT_PTR); coordinates are 32-bit LONGs as on the platform.
#pragma once

#include <cstdint>

#include "platform/module.h"
#include "platform/types.h"

namespace platform {

struct HWND__;
// A window handle: a number of the window table, validated on every use and never reused
// within the process.
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDC__;
using HDC = HDC__*;
using HINSTANCE = HMODULE;

using ATOM = WORD;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;

static_assert(sizeof(HWND) == sizeof(void*) && sizeof(LONG_PTR) == sizeof(void*));

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// A rectangle: left and top inside, right and bottom just outside.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A message as a queue hands it out: the window (null for a thread message), the message
// number, its two parameters, the message clock's time when it was queued (milliseconds,
// see message_clock.h) and the cursor position at that time.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// A window procedure and a timer procedure (called with WM_TIMER, the timer id and the
// message clock's time).
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// A window class: its style (CS_...), procedure, extra bytes per class and per window,
// and the resources the class names (kept, not used by the headless core). The class name
// is a text or an atom (MAKEINTATOM).
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char16_t* lpszMenuName;
    const char16_t* lpszClassName;
};

// What WM_NCCREATE and WM_CREATE receive in lParam: the creation arguments.
struct CREATESTRUCTW {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char16_t* lpszName;
    const char16_t* lpszClass;
    DWORD dwExStyle;
};

// What BeginPaint fills: the device context, whether the background needs erasing, and the
// part to paint (client coordinates).
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Packing and unpacking of message parameters.
constexpr WORD LOWORD(std::uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// Signed coordinates of a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM value) {
    return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(value)));
}
constexpr int GET_Y_LPARAM(LPARAM value) {
    return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(value)));
}

// A class or resource named by a 16-bit number instead of a text.
inline const char16_t* MAKEINTATOM(ATOM atom) {
    return reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(atom));
}
inline bool IS_INTRESOURCE(const void* name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

}  // namespace platform

// Icons, cursors and bitmaps loaded as handles from a module's compiled resources
// (resources.h), and the calls that describe them.
//
// LoadIconW, LoadCursorW and LoadBitmapW find the image by its number (MAKEINTRESOURCEW)
// in the module's resources; a null module searches as the other lookups do: the current
// resource module, every registered module, then the framework's own resources. Resources
// have numbers, never names: a name that is no MAKEINTRESOURCEW finds nothing. LoadCursorW
// with a null module that finds no cursor resource of a system cursor's id (IDC_ARROW, ...,
// window_cursor.h) gives that system cursor: a resource of the number takes its place. A
// failure gives null with the last error ERROR_RESOURCE_NAME_NOT_FOUND. A resource's handle is
// shared: loading it again gives the same handle, which lives as long as the process and
// is never destroyed.
//
// The system icons (IDI_ERROR, IDI_WARNING, IDI_INFORMATION, IDI_QUESTION, IDI_APPLICATION)
// are 32 x 32 images among the framework's own resources, so a null module finds them.
//
// GetIconInfo describes an icon or a cursor. An icon's hot spot is its centre; a cursor's
// is its top-left pixel, since a PNG file carries none (cursors are drawn pointing there).
// The colour bitmap is the image itself, alpha channel included, so there is no mask
// (hbmMask is null); that bitmap belongs to the icon like every handle here and is not
// deleted. GetObjectW describes a bitmap: its size and 32 bits per pixel, the form the
// drawing back end decodes it to. ImageOfHandle gives that back end the PNG file of any
// of these handles.
#pragma once

#include "platform/framework/resources.h"
#include "platform/handles.h"
#include "platform/window/window_cursor.h"
#include "platform/window/window_types.h"

namespace platform {

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

inline const char16_t* MAKEINTRESOURCEW(WORD id) {
    return reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(id));
}

// The system icons, which the framework's own resources hold: LoadIconW(nullptr, IDI_...).
inline const char16_t* const IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline const char16_t* const IDI_HAND = MAKEINTRESOURCEW(32513);
inline const char16_t* const IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline const char16_t* const IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline const char16_t* const IDI_ASTERISK = MAKEINTRESOURCEW(32516);
inline const char16_t* const IDI_ERROR = IDI_HAND;
inline const char16_t* const IDI_WARNING = IDI_EXCLAMATION;
inline const char16_t* const IDI_INFORMATION = IDI_ASTERISK;

HICON LoadIconW(HINSTANCE module, const char16_t* name);
HCURSOR LoadCursorW(HINSTANCE module, const char16_t* name);
HBITMAP LoadBitmapW(HINSTANCE module, const char16_t* name);

struct ICONINFO {
    BOOL fIcon;  // TRUE for an icon, FALSE for a cursor
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// FALSE with ERROR_INVALID_HANDLE for a handle that is no icon or cursor.
BOOL GetIconInfo(HICON icon, ICONINFO* info);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

// Fills a BITMAP for a bitmap handle and returns its size (with a null buffer, only the
// size); 0 for another handle or a buffer smaller than a BITMAP.
int GetObjectW(HANDLE object, int size, void* buffer);

// The image behind an icon, cursor or bitmap handle, or null.
const ImageTemplate* ImageOfHandle(HANDLE object);

}  // namespace platform

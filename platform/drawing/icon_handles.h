// Icons made at run time: from an icon image's bits, copied, destroyed, and extracted from
// icon files, executables and libraries (icon_resources.h) and PNG files.
//
// Each icon made here is a handle of its own that its owner destroys once with
// DestroyIcon; destroying it again (or a handle that is no icon made here) fails. Icons
// loaded from the program's resources (LoadIconW) live as long as the process and
// DestroyIcon leaves them alone.
//
// Files are read only when they are regular files of at most kIconFileMaxBytes, so that a
// path naming a device or a pipe never blocks or floods the caller.
#pragma once

#include <string>

#include "platform/drawing/icon_resources.h"
#include "platform/framework/resource_images.h"
#include "platform/types.h"

namespace platform {

// Makes an icon of one image's bits (a DIB with its AND mask, or a PNG file), scaled to
// cx by cy (0: the image's own size). `icon` and `version` (0x30000) are accepted as they
// are; `flags` change nothing. Null for bits that decode to nothing.
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx,
                               int cy, UINT flags);
// An icon of a colour bitmap and an optional mask bitmap of the same size: the pixels whose
// mask pixel is not black are transparent. Null with ERROR_INVALID_PARAMETER without a
// colour bitmap, for a handle that is no bitmap, or for a mask of another size.
HICON CreateIconIndirect(const ICONINFO* info);
// A new icon holding the same image.
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);

// The bytes of an icon file, executable or PNG file at `path`: false for a path that is no
// regular file, cannot be read, or is larger than kIconFileMaxBytes.
bool ReadIconSourceFile(const char16_t* path, std::string& bytes);
// Parses `bytes` as an icon library; a PNG file is one group of one image.
bool ParseIconSource(std::string_view bytes, IconLibrary& library, std::string_view& png);

// The icons of the icon group at position `index` of the file (an icon file or PNG file has
// one), or of the group with resource id -index when `index` is negative: a 32 x 32 icon
// into `large` and a 16 x 16 one into `small` (either may be null), each made from the
// group's image nearest that size. With index -1 and both outputs null: the number of icon
// groups in the file. Otherwise the number of icons made (0 or 1 per output asked for).
UINT ExtractIconExW(const char16_t* file, int index, HICON* large, HICON* small, UINT icons);
// The large icon of group `index`, or with index 0xFFFFFFFF the number of groups (as the
// handle's value); null when the file holds no such icon.
HICON ExtractIconW(HINSTANCE instance, const char16_t* file, UINT index);

}  // namespace platform

// The fonts a program can choose from: fontconfig's families, listed by
// EnumFontFamiliesExW, and font files the program adds for itself (AddFontResourceW) as
// fontconfig's application fonts, which the raster back end then draws with.
#pragma once

#include "platform/drawing/text_output.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

// The font types an enumeration reports: a bitmap face of fixed sizes, or a scalable one.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    char16_t elfFullName[64];
    char16_t elfStyle[32];
    char16_t elfScript[32];
};

struct NEWTEXTMETRICW {
    TEXTMETRICW tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};

// Called with an ENUMLOGFONTEXW and a NEWTEXTMETRICW (as their first members); returns 0
// to stop the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                              LPARAM data);

// Calls `callback` for the fonts the request names: with an empty face name, once for each
// family (in name order); with a face name, for that family: a scalable face once
// (TRUETYPE_FONTTYPE, height 0), a bitmap face once for each of its sizes
// (RASTER_FONTTYPE, lfHeight the pixel height and lfWidth the average character width).
// Face names compare without regard to case; the character set is not looked at (every
// font serves Unicode). Returns the last callback's value, 1 when it never ran.
int EnumFontFamiliesExW(HDC dc, const LOGFONTW* request, FONTENUMPROCW callback, LPARAM data,
                        DWORD flags);

// Adds the fonts of a file (a path) for this process; the number of faces added, 0 when the
// file holds none that fontconfig takes.
int AddFontResourceW(const char16_t* path);
// Takes a file's fonts away again; FALSE when the file was not added.
BOOL RemoveFontResourceW(const char16_t* path);

}  // namespace platform

// Records that options store as binary values, in the platform's exact byte layouts:
// fonts (the UTF-16 form and the older ANSI form), window placements and colours.
//
// The layouts are little-endian with no padding; the sizes are checked below because
// stored settings files hold these bytes. Text fields are UTF-16 (char16_t), never
// wchar_t, which is 4 bytes here and would change every size.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// A colour as 0x00BBGGRR.
using COLORREF = DWORD;

constexpr int LF_FACESIZE = 32;

// A font request: the UTF-16 form (LOGFONTW) and the older form with a face name in the ANSI
// code page (LOGFONTA).
template <class Char>
struct LOGFONT_OF {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    Char lfFaceName[LF_FACESIZE];
};
using LOGFONTW = LOGFONT_OF<char16_t>;
using LOGFONTA = LOGFONT_OF<char>;
static_assert(sizeof(LOGFONTW) == 92 && offsetof(LOGFONTW, lfFaceName) == 28);
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfFaceName) == 28);

// Where a top-level window is shown: every field 32 bits.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44 && offsetof(WINDOWPLACEMENT, rcNormalPosition) == 28);
using tagWINDOWPLACEMENT = WINDOWPLACEMENT;

// All eleven fields equal (the record has no padding).
inline bool operator==(const WINDOWPLACEMENT& a, const WINDOWPLACEMENT& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace platform

// Text on device contexts: output at a point, in a rectangle with format flags, and the
// measurements of the selected font.
//
// Text is drawn in the context's text colour; with the OPAQUE background mode the cells
// behind it are first filled with the background colour (ExtTextOutW's ETO_OPAQUE fills
// its rectangle whatever the mode). The point of TextOutW and ExtTextOutW is the top-left
// corner of the first character cell. Counts are UTF-16 units; -1 with DrawTextW means the
// text ends at its first null.
//
// DrawTextW lays the text out in a rectangle: lines break at line feeds (a carriage return
// before one is dropped) unless DT_SINGLELINE; DT_WORDBREAK also breaks at the last space
// that fits (a word longer than the width stays whole); DT_LEFT, DT_CENTER and DT_RIGHT
// place each line; DT_VCENTER and DT_BOTTOM place a single line vertically;
// DT_END_ELLIPSIS ends a line that does not fit with "...". Unless DT_NOPREFIX, "&x" shows
// x underlined (the mnemonic) and "&&" shows one '&'; DT_HIDEPREFIX hides the underline.
// Lines are tmHeight apart. DT_CALCRECT draws nothing and sets the rectangle's right to its
// left plus the widest line and its bottom to its top plus the height of the lines. Lines
// are clipped to the rectangle unless DT_NOCLIP. The result is the height of the text
// (0 on failure).
#pragma once

#include "platform/framework/device_context.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// ExtTextOutW options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawTextW formats.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;

// The measurements of a font.
struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    char16_t tmFirstChar;
    char16_t tmLastChar;
    char16_t tmDefaultChar;
    char16_t tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

BOOL TextOutW(HDC dc, int x, int y, const char16_t* text, int count);
// `rect` (may be null) is filled with ETO_OPAQUE and clips with ETO_CLIPPED; `dx` (may be
// null) gives the advance after each character, in pixels.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text,
                 UINT count, const INT* dx);
int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format);

// Width and height of a text in the selected font (the height is the font's tmHeight).
BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The face the selected font was given (after any fallback); the length copied without
// the null, or 0 on failure. A null buffer gives the length needed with the null.
int GetTextFaceW(HDC dc, int size, char16_t* face);

}  // namespace platform

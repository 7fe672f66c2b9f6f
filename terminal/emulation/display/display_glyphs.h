// The glyph tables of the display: what a cell drawn with the DEC line-drawing or the Wyse
// graphics attribute shows, as a Unicode character (fonts with a Unicode repertoire) or as
// a byte of the built-in terminal fonts, which carry these glyphs in slots of their own.
#pragma once

#include "platform/types.h"

// DEC Special Graphics: the VT100's symbols and box pieces for 0x5F-0x7E, where 0x5F is a
// space, 0x60 the diamond U+2666 and every scan line 0x6F-0x73 the middle line U+2500;
// every other byte is itself.
char16_t DecLineDrawingToUnicode(platform::BYTE ch);
// The built-in terminal font: 0x5F is a space, 0x60-0x7E are the font's slots 0x01-0x1F;
// every other byte is itself.
platform::BYTE DecLineDrawingToFont(platform::BYTE ch);

// Wyse graphics: a cell byte 0x30-0x7F draws the piece of its low four bits; every other
// byte draws a space. The Unicode and the font forms differ in the shades: index 11 is the
// dark shade U+2593 but the font's light shade 0xB0, index 15 the light shade U+2591 but
// the font's medium shade 0xB1.
char16_t WyseGraphicsToUnicode(platform::BYTE ch);
platform::BYTE WyseGraphicsToFont(platform::BYTE ch);

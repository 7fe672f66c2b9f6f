// Printers' device contexts: a document of drawn pages on a printer.
//
// CreateDCW makes a device context for a printer (by name, of the installed back end) that
// the drawing layer's calls draw on like any other (fonts, text, rectangles, lines), with
// the printer's page in the orientation of its settings as its capabilities (GetDeviceCaps:
// LOGPIXELSX/Y the printer's resolution, PHYSICALWIDTH/HEIGHT the sheet, PHYSICALOFFSETX/Y the
// unprintable margin, HORZRES/VERTRES the printable area, whose top-left corner is the origin).
// DeleteDC deletes it, abandoning a document still open.
//
// A document runs from StartDocW to EndDoc, which prints it; each page from StartPage to
// EndPage, which hands the drawn page to the job and starts the next one blank. The calls
// answer SP_ERROR (or 0 from CreateDCW) with the last error on failure.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

using SHORT = std::int16_t;

constexpr int SP_ERROR = -1;

// The printer's settings a device context is made with: the paper size puts the printer's
// page on another sheet when the printer offers that paper and its dimensions are known
// (PageOnPaper, print_backend.h), the orientation turns the page, and the source is kept for the
// printer.
struct DEVMODEW {
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmDefaultSource;
};

constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_TABLOID = 3;
constexpr SHORT DMPAPER_LEGAL = 5;
constexpr SHORT DMPAPER_EXECUTIVE = 7;
constexpr SHORT DMPAPER_A3 = 8;
constexpr SHORT DMPAPER_A4 = 9;
constexpr SHORT DMPAPER_A5 = 11;
constexpr SHORT DMPAPER_B5 = 13;
constexpr SHORT DMPAPER_ENV_10 = 20;
constexpr SHORT DMBIN_UPPER = 1;
constexpr SHORT DMBIN_LOWER = 2;
constexpr SHORT DMBIN_MANUAL = 4;
constexpr SHORT DMBIN_AUTO = 7;

struct DOCINFOW {
    int cbSize;
    const char16_t* lpszDocName;
    const char16_t* lpszOutput;
    const char16_t* lpszDatatype;
    DWORD fwType;
};

// `driver` and `output` are not used (null); `device` names the printer. Null with
// ERROR_INVALID_PRINTER_NAME for a printer the back end does not know.
HDC CreateDCW(const char16_t* driver, const char16_t* device, const char16_t* output,
              const DEVMODEW* mode);
// The job's number (above 0).
int StartDocW(HDC dc, const DOCINFOW* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
// Abandons the document: nothing prints.
int AbortDoc(HDC dc);

}  // namespace platform

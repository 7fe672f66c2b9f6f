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

// The printer's settings a device context is made with: the orientation turns the printer's
// page (PrintBackend::PageOf); paper size and source are kept for the printer and do not
// change the page.
struct DEVMODEW {
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmDefaultSource;
};

constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_LETTER = 1;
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

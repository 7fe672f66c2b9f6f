// The spooler: printers opened by name, and documents of raw bytes sent to them unchanged.
//
// A printer handle (OpenPrinterW) is a kernel handle (handles.h) until ClosePrinter. On it
// one document at a time runs from StartDocPrinterW to EndDocPrinter, which prints it
// through the installed back end (print_backend.h); pages (StartPagePrinter,
// EndPagePrinter) only mark the bytes' structure, which a raw job leaves to the bytes
// themselves. Closing a printer abandons a document still open on it.
//
// Failures set the last error: ERROR_INVALID_PRINTER_NAME for a printer the back end does
// not know, ERROR_INVALID_HANDLE for a handle that is no open printer, ERROR_INVALID_PARAMETER
// for a call out of order (a second document, a page or write without a document).
#pragma once

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;

// A document's description: its name (shown in the printer's queue); the output file and
// data type are not used (null).
struct DOC_INFO_1W {
    const char16_t* pDocName;
    const char16_t* pOutputFile;
    const char16_t* pDatatype;
};

// The default printer's name with its terminating zero into `buffer` of `*size` characters;
// `*size` receives the characters needed. Fails with ERROR_INSUFFICIENT_BUFFER when the
// buffer is null or too small, with ERROR_FILE_NOT_FOUND when there is no default printer
// (`*size` 0 then).
BOOL GetDefaultPrinterW(char16_t* buffer, DWORD* size);
// `defaults` is not used (null).
BOOL OpenPrinterW(const char16_t* printerName, HANDLE* printer, const void* defaults);
// Level 1 only; the job's number (above 0), or 0 on failure.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, const DOC_INFO_1W* info);
BOOL StartPagePrinter(HANDLE printer);
// `written` receives the count taken: all of `count`, or 0 when the job failed.
BOOL WritePrinter(HANDLE printer, const void* bytes, DWORD count, DWORD* written);
BOOL EndPagePrinter(HANDLE printer);
BOOL EndDocPrinter(HANDLE printer);
BOOL ClosePrinter(HANDLE printer);

}  // namespace platform

// The printer the program prints to, and the print set-up that chooses it.
//
// SelectPrinter makes the named printer the application's printer with the given page
// settings (orientation, paper size, paper source as the device mode counts them); 1 when
// that printer became the application's printer, 0 when the application went back to the
// system's default printer (an empty name, or a printer the print system does not know).
// A section of "PRINTER.CFG" in the program's folder named after the printer (exactly) is
// an alias: its "Printer Name" is the printer chosen (none when it lacks one), its
// "Orientation", "Paper Size" and "Paper Source" replace the given settings, and its four
// margins and "Printer Font" replace the global "Page Margins" and "Printer Font v2" (when
// global options are given). SelectPrinterWithFile does the same with the file at a path;
// PrinterCfgPath is the program's own.
//
// SelectConfiguredPrinter selects the printer of the session's "Printer Name", "Page
// Orientation", "Paper Size" and "Paper Source" (of the global options when no session is
// given). DoPrintSetup selects it the same way, then shows the print set-up dialog on it; on OK the
// chosen printer becomes the application's and the four options take the choice at once (a caller
// that checkpointed the options rolls them back itself). Without any printer it says "Cannot get
// printer defaults."
#pragma once

#include <string_view>

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class GlobalConfig;
class SessionConfig;

YUnicodeString PrinterCfgPath();
int SelectPrinter(GlobalConfig* global, std::u16string_view printerName, short orientation,
                  short paperSize, short paperSource);
int SelectPrinterWithFile(const YUnicodeString& printerCfgPath, GlobalConfig* global,
                          std::u16string_view printerName, short orientation, short paperSize,
                          short paperSource);
int SelectConfiguredPrinter(GlobalConfig* global, const SessionConfig* session);
void DoPrintSetup(GlobalConfig* global, SessionConfig* session, platform::HWND owner = nullptr);

// The default printer and the application's printer.
//
// The application's printer is the printer and page settings its printing uses, as the
// print set-up chose them: the system's default printer with portrait Letter paper until
// SelectPrinter names another. Installing a print back end (SetPrintBackend) forgets the
// choice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/printing/printer_dc.h"
#include "platform/types.h"

namespace platform {

struct PrinterDefaults {
    std::u16string printerName;
    DEVMODEW mode;
};

// The system's default printer; empty when there is none.
std::u16string GetDefaultPrinterName();
// The printers of the print system, the default one first.
std::vector<std::u16string> EnumPrinterNames();

// Makes the named printer the application's printer with the given orientation, paper size
// and paper source; 0 (and no change) when the printer cannot be opened, else 1. An empty
// name keeps the printer and changes the settings.
int SelectPrinter(std::u16string_view name, SHORT orientation, SHORT paperSize, SHORT paperSource);
// Drops the application's choice: its printing follows the system's default printer again,
// with that printer's own page settings (portrait Letter).
void ForgetPrinter();
// The application's printer; false when there is none (no printer chosen and no default
// printer).
bool GetPrinterDefaults(PrinterDefaults* defaults);

}  // namespace platform

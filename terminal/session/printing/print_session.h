// What the printer streams use of their session: the print settings in force, the choice
// of the application's printer, the reports of failures, and the pause of received data
// while a print job starts. The session implements it (a test gives a stand-in); the
// streams never see the session itself.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "terminal/session/printing/printer_messages.h"

// The settings a printer stream reads, as they are in force for the session (the global
// ones where the session says so).
struct PrintSettings {
    // The printer chosen: "Printer Name" (empty: the default printer), "Page Orientation",
    // "Paper Size" and "Paper Source", the global ones with "Use Global Print Settings".
    std::u16string printerName;
    int orientation = 1;
    int paperSize = 1;
    int paperSource = 7;
    // "Force Black On White" (the global one with "Use Global Advanced Print Settings").
    bool forceBlackOnWhite = false;
    // "Output Transformer Name" is "OEM": the font takes the OEM character set.
    bool oemCharacterSet = false;
    // "Use Unicode Line Drawing".
    bool useUnicodeLineDrawing = false;
    // The session's character map, when its option is set: the character each byte
    // prints as.
    std::optional<std::array<char16_t, 256>> characterMap;
    // The application's name: the name of every print job.
    std::u16string applicationName = u"Ondrel";
};

class IPrintSession {
public:
    virtual ~IPrintSession() = default;

    virtual PrintSettings GetPrintSettings() = 0;
    // Makes the named printer the application's printer with those page settings, as the
    // application chooses a printer by name (its aliases included); 0 when the application
    // went back to the system's default printer.
    virtual int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                              int paperSource) = 0;
    // A failure of printing, reported through the report router: the message's code with
    // its inserts (the program's message tables hold its text).
    virtual void ReportPrintFailure(const PrinterMessage& message,
                                    const std::vector<std::u16string>& inserts) = 0;
    // A message box.
    virtual void ShowPrintMessage(std::u16string_view text) = 0;
    // A passing note in the status bar's prompt pane (a document went to the printer).
    virtual void ShowPrintStatus(std::u16string_view text) = 0;
    // While paused, the session takes no received data (a printer driver's dialog may
    // run while a job starts).
    virtual void SetSelectionPause(bool paused) = 0;
};

// The codes and texts of the printer streams' reports and diagnostics, and their
// formatting (%1, %2 inserts). The reports' texts are also the program's message table
// (resources/terminal_printing/messages.mc), which the router formats them from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct PrinterMessage {
    platform::DWORD code;
    const char16_t* text;
};

inline constexpr PrinterMessage kPrintJobStartFailed{0xE1000003,
                                                     u"Could not start print job: %1\r\n"};
inline constexpr PrinterMessage kPrintPageStartFailed{0xE1000004,
                                                      u"Could not start print page: %1\r\n"};
inline constexpr PrinterMessage kPrintJobEndFailed{
    0xE1000071, u"The document could not be handed to the printer: %1\r\n"};
inline constexpr PrinterMessage kPrinterDefaultsFailed{0xE1000005,
                                                       u"Cannot get printer defaults.\r\n"};
inline constexpr PrinterMessage kPrinterAccessFailed{0xE1000006,
                                                     u"Could not access the printer %1: %2\r\n"};
inline constexpr PrinterMessage kPrinterContextFailed{0xE1000007,
                                                      u"Cannot get device context.\r\n"};
inline constexpr PrinterMessage kPrinterPortOpenFailed{
    0xE100001A, u"Could not open printer port %1:\r\n\r\n%2\r\n"};
inline constexpr PrinterMessage kPrinterPortCloseFailed{
    0xE1000031, u"Printer port CloseHandle() returned: %1\r\n"};
inline constexpr PrinterMessage kPrinterPortThreadWaitFailed{
    0xE1000032, u"Printer port WaitForSingleObject() thread returned: %1\r\n"};

// The raw printer's message boxes.
inline constexpr char16_t kRawStartPageFailedBox[] = u"RawPrinterStream: StartPage failed.";
inline constexpr char16_t kRawWriteFailedBox[] = u"RawPrinterStream: Write failed.";

// The status bar's note once a document went to the print system.
inline constexpr char16_t kPrintJobSentPrompt[] = u"Document sent to the printer.";

// The message's text with its inserts.
std::u16string FormatPrinterMessage(const PrinterMessage& message,
                                    const std::vector<std::u16string>& inserts);
// The system's text of an error code (its number when the system has none), without the
// final line break.
std::u16string PrinterErrorText(platform::DWORD error);

class IPrintSession;
// Tells the user how a document's end went: `ended` false (the print system refused the
// job, the last error says why) reports kPrintJobEndFailed, true shows kPrintJobSentPrompt.
void ReportDocumentEnd(IPrintSession& session, bool ended);

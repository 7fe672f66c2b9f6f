// SessionPrinting: the printing of one session: auto print (each line the interpreter
// finishes goes to a page printer while it is on), the File > Print commands, the stream
// that pass-through printing writes through, and what the printer streams ask of their
// session (IPrintSession).
//
// With "Buffer Pass Through Printing" (the global one with "Use Global Advanced Print
// Settings") the page printer stays open when auto print is turned off, until Eject Page,
// Cancel or the session's close-down.
//
// Everything runs on the session's window thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/comm_state.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/printer_stream_interface.h"
#include "terminal/session/printing/print_session.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/session_core.h"

class SessionConfig;
struct PassThroughOptions;

class SessionPrinting final : public IPrintSession,
                              public ISessionPrinting,
                              public IAutoPrintToggle {
public:
    explicit SessionPrinting(ISessionCore& session) : session_(session) {}
    SessionPrinting(const SessionPrinting&) = delete;
    SessionPrinting& operator=(const SessionPrinting&) = delete;

    // File > Print > Auto Print and the key function VT_AUTO_PRINT.
    void ToggleAutoPrint() override;
    // The host's (and a script's) auto print on and off: a toggle when the state differs.
    void StartPrinting() override;
    void StopPrinting() override;
    bool IsAutoPrinting() const { return autoPrint_; }
    // A page printer is held.
    bool IsPrinting() const { return printer_ != nullptr; }
    // File > Print > Cancel: the job is abandoned.
    void CancelPrinting();
    // File > Print > Eject Page: the job ends; without one the interpreter's kept
    // pass-through job does.
    void EjectPage();
    // Auto print: the cursor line's cells with their attributes, then CR and the
    // terminator.
    void PrintCursorLine(platform::BYTE terminator) override;
    // The once-a-second tick of the eject interval.
    void Tick();
    // Close-down: the job ends.
    void Release() { printer_.reset(); }

    // The stream pass-through printing writes through, by the options in force: none
    // (disabled), the raw printer, a printer port (with the port's line settings) or a page
    // printer. The window's host hands it to the interpreter.
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter();
    // A page printer with the page set-up in force (the screen's print job, auto print).
    std::shared_ptr<IPrinterStream> CreatePagePrinter();
    // The printer port's line settings of the options in force ("Printer Baud Rate" and the
    // rest of the "Printer " group).
    static platform::DCB GetPortSettings(SessionConfig& config);

    // IPrintSession.
    PrintSettings GetPrintSettings() override;
    // The window's choice of the application's printer (ISessionHost::SelectPrinter).
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    void ReportPrintFailure(const PrinterMessage& message,
                            const std::vector<std::u16string>& inserts) override;
    void ShowPrintMessage(std::u16string_view text) override;
    void ShowPrintStatus(std::u16string_view text) override;
    void SetSelectionPause(bool paused) override;

private:
    static void SetPageOptions(const SessionConfig& config, PassThroughOptions& options);

    ISessionCore& session_;
    std::shared_ptr<IPrinterStream> printer_;
    bool autoPrint_ = false;
};

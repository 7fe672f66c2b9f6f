// The choice of the printer stream that pass-through printing writes through, made when
// the host turns the printer controller on: nothing printed while pass-through printing is
// disabled (a port stream without a port, which discards until the end of controller
// mode), the raw printer, a printer port, or else the page printer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/comm_state.h"
#include "terminal/emulation/printer_stream_interface.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/printing/print_session.h"
#include "terminal/session/printing/printer_stream.h"

// The options in force (the global ones with "Use Global Advanced Print Settings").
struct PassThroughOptions {
    bool disabled = false;        // "Disable Pass Through Printing"
    bool raw = false;             // raw printing
    bool usePrinterPort = false;  // "Use Printer Port"
    std::u16string printerPort;   // the port's name
    std::optional<platform::DCB> portSettings;
    // The page printer's margins, font and idle-eject interval (seconds).
    PrintMargins margins;
    platform::LOGFONTW font{};
    int idleEjectSeconds = 0;
};

// `connection` (may be null) receives a printer port's answers.
std::shared_ptr<IPrinterStream> CreatePassThroughPrinterStream(IPrintSession& session,
                                                               const PassThroughOptions& options,
                                                               TermStream* connection,
                                                               const std::string& emulation);

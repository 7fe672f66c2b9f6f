// The choice of the pass-through printer stream.
#include "terminal/session/printing/pass_through_choice.h"

#include "terminal/session/printing/printer_port_stream.h"
#include "terminal/session/printing/raw_printer_stream.h"

// Tests the options in a fixed order, so that the earlier one wins when several are set: with both
// raw and usePrinterPort the result is a RawPrinterStream and the port's name goes unused. The
// page printer is what remains when none is set.
std::shared_ptr<IPrinterStream> CreatePassThroughPrinterStream(IPrintSession& session,
                                                               const PassThroughOptions& options,
                                                               TermStream* connection,
                                                               const std::string& emulation) {
    if (options.disabled) {
        return std::make_shared<PrinterPortStream>(session, u"", nullptr, connection, emulation);
    }
    if (options.raw) {
        return std::make_shared<RawPrinterStream>(session, emulation, options.idleEjectSeconds);
    }
    if (options.usePrinterPort) {
        // Missing port settings are passed as null; otherwise the pointer leads into the caller's
        // options.
        return std::make_shared<PrinterPortStream>(
            session, options.printerPort, options.portSettings ? &*options.portSettings : nullptr,
            connection, emulation);
    }
    return std::make_shared<PrinterStream>(session, options.margins, options.font, emulation,
                                           options.idleEjectSeconds);
}

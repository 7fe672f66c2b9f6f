// The default-printer question put to the print spooler.
#include "terminal/app/default_printer_probe.h"

#include "platform/errors.h"
#include "platform/printing/spooler.h"

bool DefaultPrinterProbe::HasDefaultPrinter() {
    std::call_once(asked_, [this] {
        // Asked for the name without room for it: a default printer exists when the
        // spooler says how much room its name needs.
        platform::DWORD size = 0;
        hasDefaultPrinter_ = platform::GetDefaultPrinterW(nullptr, &size) == platform::FALSE &&
                             platform::GetLastError() == platform::ERROR_INSUFFICIENT_BUFFER &&
                             size != 0;
    });
    return hasDefaultPrinter_;
}

// Whether the system has a default printer, asked of the print spooler once and kept: the
// answer enables the print set-up and the printing commands of every window, and a printer
// installed while the program runs counts only from its next run.
#pragma once

#include <mutex>

class DefaultPrinterProbe {
public:
    // The spooler's answer at the first call, on every call.
    bool HasDefaultPrinter();

private:
    std::once_flag asked_;
    bool hasDefaultPrinter_ = false;
};

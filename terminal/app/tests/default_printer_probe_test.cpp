// The default-printer question: the spooler's first answer, kept for the whole run.
#include "terminal/app/default_printer_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/printing/print_backend.h"
#include "platform/printing/recording_print_backend.h"

namespace {

std::shared_ptr<platform::PrintBackend> Printers(std::vector<std::u16string> names) {
    return std::make_shared<platform::RecordingPrintBackend>(std::move(names));
}

TEST(DefaultPrinterProbeTest, TheFirstAnswerIsKeptWhateverIsInstalledLater) {
    const std::shared_ptr<platform::PrintBackend> previous = platform::CurrentPrintBackend();
    for (bool printerFirst : {true, false}) {
        SCOPED_TRACE(printerFirst ? "a printer at the start" : "no printer at the start");
        platform::SetPrintBackend(printerFirst ? Printers({u"Office"}) : Printers({}));
        DefaultPrinterProbe probe;
        EXPECT_EQ(probe.HasDefaultPrinter(), printerFirst);
        // Printers installed or removed while the program runs change nothing.
        platform::SetPrintBackend(printerFirst ? Printers({}) : Printers({u"Office"}));
        EXPECT_EQ(probe.HasDefaultPrinter(), printerFirst);
    }
    platform::SetPrintBackend(previous);
}

}  // namespace

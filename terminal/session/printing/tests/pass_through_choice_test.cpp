// The choice of the pass-through printer stream by the options in force.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "terminal/session/printing/pass_through_choice.h"
#include "terminal/session/printing/printer_port_stream.h"
#include "terminal/session/printing/raw_printer_stream.h"
#include "terminal/session/printing/tests/printing_test_support.h"

namespace {

using printing_test::InstalledRecordingPrinters;
using printing_test::RecordingPrintSession;

// Runs the factory for four sets of options and tells from the dynamic type of the result which
// stream it picked. The rows show the precedence: disabled wins over raw, raw wins over the
// printer port, and the page printer is what remains. The number of jobs right after creation
// shows which stream opens its document at once.
TEST(PassThroughChoice, OptionsPickTheStream) {
    TempFolder folder;
    const std::string port = folder.Path() + "/printer";
    // Leaves an empty file behind, so the port case has something that exists to open.
    std::ofstream(port).close();
    const std::u16string portName = platform::ToUtf16(port, platform::CP_UTF8);
    const struct {
        bool disabled;
        bool raw;
        bool usePrinterPort;
        const char* kind;
        std::size_t jobs;
    } cases[] = {
        {true, true, true, "discarding port", 0},
        {false, true, true, "raw", 1},
        {false, false, true, "port", 0},
        {false, false, false, "page",
         0},  // a page printer's document starts with its first character
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        PassThroughOptions options;
        options.disabled = test.disabled;
        options.raw = test.raw;
        options.usePrinterPort = test.usePrinterPort;
        options.printerPort = portName;
        // Declared before the stream, so that the stream is released while the recording back end
        // is still installed.
        InstalledRecordingPrinters printers;
        RecordingPrintSession session;
        const auto stream = CreatePassThroughPrinterStream(session, options, nullptr, "VT100");
        ASSERT_NE(stream, nullptr);
        const auto* portStream = dynamic_cast<PrinterPortStream*>(stream.get());
        // A port stream that is already failed counts as the discarding one; the check for empty
        // reports below shows that this state was not reported as a failure.
        const std::string kind = dynamic_cast<RawPrinterStream*>(stream.get()) ? "raw"
                                 : portStream == nullptr                       ? "page"
                                 : portStream->IsFailed()                      ? "discarding port"
                                                                               : "port";
        EXPECT_EQ(kind, test.kind);
        EXPECT_EQ(printers->Jobs().size(), test.jobs);
        EXPECT_TRUE(session.reports.empty());
    }
}

}  // namespace

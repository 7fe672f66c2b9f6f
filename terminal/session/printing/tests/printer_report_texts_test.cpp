// The printer streams' reports read as their own texts where the program formats them: the
// router finds each code in the printing message table, with the stream's inserts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/report.h"
#include "platform/module.h"
#include "terminal/session/printing/printer_messages.h"
#include "terminal/session/printing/printing_message_table.h"

namespace {

TEST(PrinterReportTextsTest, EveryReportOfTheStreamsReadsAsItsTextWithItsInserts) {
    // The program registers the table with its own module; a test module stands in.
    static const int anchor = 0;
    static const platform::HMODULE module =
        platform::RegisterModule(u"printing_tests", &anchor, false, {&kPrintingMessages});
    ASSERT_NE(module, nullptr);
    const std::vector<std::u16string> inserts{u"Laser", u"The printer is out of paper."};
    for (const PrinterMessage& message :
         {kPrintJobStartFailed, kPrintPageStartFailed, kPrinterDefaultsFailed, kPrinterAccessFailed,
          kPrinterContextFailed, kPrinterPortOpenFailed, kPrintJobEndFailed}) {
        SCOPED_TRACE(message.code);
        // As the session reports it: the code, no module, the inserts.
        YReportMessageParams report(message.code);
        for (const std::u16string& insert : inserts) {
            report.AddInsert(insert.c_str());
        }
        EXPECT_EQ(std::u16string(report.GetText()), FormatPrinterMessage(message, inserts));
    }
}

}  // namespace

// Printing a selection: block and stream selections over rows of different lengths, each
// printed row ended by CR LF.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal/emulation/screen/term_line.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/testing/recording_printer_stream.h"
#include "terminal/view/selection_printing.h"

namespace {

// The job is shared with the printer, so its recorded data can still be read after the printer is
// gone.
std::string Printed(const TermScreen& screen, const SelectionRange& range) {
    auto job = std::make_shared<RecordedPrintJob>();
    {
        // The inner scope destroys the printer before the data is read, so whatever its destructor
        // adds is in the result.
        RecordingPrinterStream printer(job, {});
        PrintSelection(screen, range, printer);
    }
    return job->data;
}

TEST(SelectionPrintingTest, BlockAndStreamSelectionsPrintTheirCellsRowByRow) {
    TermScreen screen(4, 20, 20, 0, false, true);
    const char* rows[] = {"first row here", "second", "third row text"};
    for (int row = 0; row < 3; ++row) {
        TermLine& line = *screen.GetLine(row);
        const std::string text = rows[row];
        for (std::size_t column = 0; column < text.size(); ++column) {
            line.SetChar(static_cast<int>(column), static_cast<platform::BYTE>(text[column]));
        }
        // This is a column index, not a length: "second" has six characters and gives 5.
        line.SetLastUsedColumn(static_cast<int>(text.size()) - 1);
    }
    struct Case {
        const char* what;
        SelectionRange range;
        std::string printed;
    };
    // Ranges read start row, start column, end row, end column, with both ends included: block
    // columns 2 to 5 of "first row here" give "rst " with its blank kept, while a stream ending at
    // column 12 of "second" adds no padding.
    const Case cases[] = {
        {"block", {0, 2, 2, 5, true}, "rst \r\ncond\r\nird \r\n"},
        {"stream", {0, 6, 2, 4}, "row here\r\nsecond\r\nthird\r\n"},
        {"stream ending past a short row", {0, 10, 1, 12}, "here\r\nsecond\r\n"},
        {"one row", {2, 1, 2, 8}, "hird row\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Printed(screen, c.range), c.printed);
    }
}

}  // namespace

// The printer streams the window makes for its sessions.
#include "terminal/document/document_printing.h"

#include "platform/text.h"

// Prints a screen by feeding its rows, character by character, to a page printer stream that the
// session's own printing part creates; with no stream, nothing is printed.
void DocumentPrinting::PrintScreen(TermSession& session) {
    std::shared_ptr<IPrinterStream> printer = CreatePagePrinter(session);
    if (printer == nullptr) {
        return;
    }
    const TermScreen& screen = session.GetScreen();
    for (int row = 0; row < screen.GetRows(); ++row) {
        if (const TermLine* line = screen.GetLine(row)) {
            for (int column = 0; column <= line->GetLastUsedColumn(); ++column) {
                const char byte = static_cast<char>(line->GetChar(column));
                // Each byte is converted on its own and one UTF-16 unit is kept; an empty
                // conversion becomes a space, so later characters keep their column.
                const std::u16string ch = platform::ToUtf16(std::string_view(&byte, 1));
                printer->PutChar(ch.empty() ? u' ' : ch.front(), line->GetAttributes(column));
            }
        }
        // A row without a line still gets its line break, so the rows below keep their place.
        printer->PutChar(u'\r', 0);
        printer->PutChar(u'\n', 0);
    }
    // Releasing the stream ends the job.
}

std::shared_ptr<IPrinterStream> DocumentPrinting::CreatePassThroughPrinter(TermSession& session) {
    return session.Printing().CreatePassThroughPrinter();
}

std::shared_ptr<IPrinterStream> DocumentPrinting::CreatePagePrinter(TermSession& session) {
    return session.Printing().CreatePagePrinter();
}

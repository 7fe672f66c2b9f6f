// Auto print: the session's page printer, which takes the cursor line each time the
// interpreter finishes one while auto print is on.
#include "platform/text.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/session/term_session.h"

namespace {

// Copies finished cursor lines to a page printer while autoPrint_ is on. ToggleAutoPrint creates
// printer_ on demand, PrintCursorLine feeds it, and cancelling or ejecting lets go of it. Without
// a document there may be no printer, and lines are then skipped.
constexpr char16_t kAutoPrintCarriageReturn = u'\r';

}  // namespace

void TermSession::ToggleAutoPrint() {
    if (autoPrint_) {
        autoPrint_ = false;
        // With buffering on, the printer outlives auto print, and the next toggle continues with
        // it because a new one is created just when printer_ is null.
        const bool keepOpen = options_.useGlobalAdvancedPrintSettings
                                  ? options_.globalBufferPassThroughPrinting
                                  : options_.bufferPassThroughPrinting;
        if (!keepOpen) {
            printer_.reset();
        }
        return;
    }
    autoPrint_ = true;
    if (printer_ == nullptr && host_.document != nullptr) {
        printer_ = host_.document->CreatePagePrinter();
    }
}

void TermSession::StartPrinting() {
    if (!autoPrint_) {
        ToggleAutoPrint();
    }
}

void TermSession::StopPrinting() {
    if (autoPrint_) {
        ToggleAutoPrint();
    }
}

void TermSession::CancelPrinting() {
    if (printer_ != nullptr) {
        printer_->Abort();
        printer_.reset();
    }
}

void TermSession::EjectPage() {
    if (printer_ != nullptr) {
        printer_.reset();
    } else if (emulator_ != nullptr) {
        emulator_->DropPrintSink();
    }
}

void TermSession::PrintCursorLine(platform::BYTE terminator) {
    if (!autoPrint_ || printer_ == nullptr) {
        return;
    }
    const TermLine* line = screen_->GetLine(screen_->GetCursorRow());
    if (line != nullptr) {
        for (int column = 0; column <= line->GetLastUsedColumn(); ++column) {
            const char byte = static_cast<char>(line->GetChar(column));
            // Bytes are converted singly, and one that yields nothing prints as a space so that
            // later columns stay aligned. A last used column of 4 prints five cells.
            const std::u16string ch = platform::ToUtf16(std::string_view(&byte, 1));
            printer_->PutChar(ch.empty() ? u' ' : ch.front(), line->GetAttributes(column));
        }
    }
    printer_->PutChar(kAutoPrintCarriageReturn, 0);
    printer_->PutChar(static_cast<char16_t>(terminator), 0);
}

// The page printer's document, pages and lines.
#include "terminal/session/printing/printer_stream.h"

#include <algorithm>

#include "platform/drawing/gdi_contexts.h"
#include "platform/errors.h"
#include "platform/printing/printer_dc.h"
#include "platform/window/message_clock.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/session/printing/printer_messages.h"
#include "terminal/session/printing/received_printing.h"

// Collects characters into line_ and draws them row by row on a print job that opens only when
// needed. PutChar starts the document, interprets control characters and breaks long lines;
// CarriageReturn draws and empties the line, and LineFeed moves the row and closes a full page.
// The next draw opens another page. EndDocument, reached from Tick or the destructor, finishes the
// job. Once failed_ is set it stays set, and PutChar refuses further characters.
PrinterStream::PrinterStream(IPrintSession& session, const PrintMargins& margins,
                             const platform::LOGFONTW& font, std::string emulation,
                             int idleEjectSeconds)
    : session_(session),
      settings_(session.GetPrintSettings()),
      controllerEnd_(emulation),
      idleEjectSeconds_(idleEjectSeconds),
      lastOutput_(platform::GetTickCount64()) {
    line_.reserve(kPrintLineLimit);
    SetUpPrinter(settings_, margins, font);
}

// The document ends while dc_ still exists. The old font goes back before the context is deleted,
// so that font_ is no longer selected when it is deleted itself.
PrinterStream::~PrinterStream() {
    if (!failed_ && documentStarted_) {
        EndDocument();
    }
    if (dc_ != nullptr) {
        if (previousFont_ != nullptr) {
            platform::SelectObject(dc_, previousFont_);
        }
        platform::DeleteDC(dc_);
    }
    if (font_ != nullptr) {
        platform::DeleteObject(font_);
    }
}

// Only the first failure is reported; later ones are dropped because failed_ is already set.
void PrinterStream::Fail(const PrinterMessage& message,
                         const std::vector<std::u16string>& inserts) {
    if (!failed_) {
        failed_ = true;
        session_.ReportPrintFailure(message, inserts);
    }
}

bool PrinterStream::StartDocument() {
    if (documentStarted_) {
        return true;
    }
    const platform::DOCINFOW info{sizeof(platform::DOCINFOW), settings_.applicationName.c_str(),
                                  nullptr, nullptr, 0};
    session_.SetSelectionPause(true);
    const int job = platform::StartDocW(dc_, &info);
    // Read before the pause is lifted, since that call could change the last error.
    const platform::DWORD error = platform::GetLastError();
    session_.SetSelectionPause(false);
    if (job <= 0) {
        if (error == platform::ERROR_CANCELLED) {
            failed_ = true;  // the user's own choice: nothing to report
        } else {
            Fail(kPrintJobStartFailed, {PrinterErrorText(error)});
        }
        return false;
    }
    documentStarted_ = true;
    pagesStarted_ = 0;
    lineIndex_ = -1;
    return true;
}

void PrinterStream::StartPageIfNeeded() {
    if (pageOpen_ || failed_) {
        return;
    }
    platform::StartPage(dc_);
    platform::SelectObject(dc_, font_);
    pageOpen_ = true;
    ++pagesStarted_;
    lineIndex_ = 0;
}

void PrinterStream::EndPageIfOpen() {
    if (pageOpen_) {
        platform::EndPage(dc_);
        pageOpen_ = false;
        lineIndex_ = -1;
    }
}

void PrinterStream::EndDocument() {
    if (!line_.empty()) {
        StartPageIfNeeded();
        FlushLine();
        line_.clear();
    }
    EndPageIfOpen();
    const bool ended = platform::EndDoc(dc_) > 0;
    documentStarted_ = false;
    // Keeps an LF that opens the next document from being taken as the second half of a CR LF.
    lastChar_ = 0;
    if (!ended) {
        failed_ = true;  // reported below; a refused job prints nothing more
    }
    // ReportDocumentEnd reads the last error itself, so no call may come between EndDoc and here.
    ReportDocumentEnd(session_, ended);
}

// Opens a page even for an empty line, so blank lines take up a row. The row does not change: text
// after a lone CR prints over it.
void PrinterStream::CarriageReturn() {
    StartPageIfNeeded();
    FlushLine();
    line_.clear();
}

void PrinterStream::LineFeed() {
    if (!pageOpen_) {
        return;
    }
    ++lineIndex_;
    // Closes the page when the next row would not fit whole. With top 200, height 120 and bottom
    // 6200, rows 0 to 49 fit; row 50 would end at 6320.
    if (printableTop_ + (lineIndex_ + 1) * lineHeight_ > printableBottom_) {
        EndPageIfOpen();
    }
}

void PrinterStream::NewLine() {
    CarriageReturn();
    LineFeed();
}

bool PrinterStream::PutChar(char16_t ch, platform::BYTE attribute) {
    using namespace control_bytes;
    if (failed_) {
        return false;
    }
    lastOutput_ = platform::GetTickCount64();
    if (attribute & 0x10) {
        ch = u' ';
    }
    if (!StartDocument()) {
        return false;
    }
    // The end of controller mode is looked for in the characters as they came, whatever
    // line breaks fell between them.
    recent_.push_back(ch);
    if (recent_.size() > kRecentCharacters) {
        recent_.erase(0, recent_.size() - kRecentCharacters);
    }
    if (line_.size() >= kPrintLineLimit && ch != CR) {
        NewLine();
    }
    bool controllerGoesOn = true;
    switch (ch) {
        case HT:
            // Adds at least one space: a line of 5 cells grows to 8, one of 8 to 16.
            do {
                line_.push_back(PrintCell{u' ', 0});
            } while (line_.size() % 8 != 0);
            break;
        case LF:
            // After a CR the line is already drawn, so CR LF moves down just once.
            if (lastChar_ != CR) {
                CarriageReturn();
            }
            LineFeed();
            break;
        case VT:
            if (lastChar_ != LF && lastChar_ != CR) {
                CarriageReturn();
            }
            LineFeed();
            break;
        case FF:
            // Without this test, a form feed on an empty line would open a page merely to eject it
            // blank.
            if (!line_.empty()) {
                CarriageReturn();
            }
            EndPageIfOpen();
            break;
        case CR:
            CarriageReturn();
            break;
        case NUL:
        case DC1:
        case DC3:
            // Leaves lastChar_ alone, so CR NUL LF still counts as CR LF.
            return true;
        default: {
            const int right = printableLeft_ + static_cast<int>(line_.size() + 1) * charWidth_;
            // The empty test lets a cell wider than the page still print, one to a line.
            if (right > printableRight_ && !line_.empty()) {
                NewLine();
            }
            line_.push_back(PrintCell{ch, attribute});
            if (const std::size_t end = controllerEnd_.EndingAt(recent_)) {
                // The sequence's characters are the last ones of the line, or, when the
                // line broke inside the sequence, all of the new line.
                line_.resize(line_.size() - std::min(end, line_.size()));
                if (!line_.empty()) {
                    NewLine();
                }
                recent_.clear();
                controllerGoesOn = false;
            }
            break;
        }
    }
    lastChar_ = ch;
    return controllerGoesOn && !failed_;
}

bool PrinterStream::PrintReceived(IReceiveSource& received) {
    return PrintReceivedByCharacters(*this, received);
}

// The flags are reset by hand because the page is discarded with the job, not ended; nothing is
// reported.
void PrinterStream::Abort() {
    if (documentStarted_) {
        platform::AbortDoc(dc_);
        documentStarted_ = false;
        pageOpen_ = false;
        lineIndex_ = -1;
    }
    line_.clear();
}

bool PrinterStream::Tick() {
    if (failed_ || idleEjectSeconds_ <= 0 ||
        platform::GetTickCount64() - lastOutput_ <
            static_cast<platform::ULONGLONG>(idleEjectSeconds_) * 1000) {
        return false;
    }
    if (documentStarted_) {
        EndDocument();
    }
    return true;
}

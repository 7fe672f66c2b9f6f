// DocumentPrinting: the printer streams the window makes for its sessions: the screen's print
// job, the page printer of auto print and the stream of the host's printer-controller data.
//
// A part of the window's document (term_doc.h), which owns it; it keeps no state of its own.
// Every call comes on the window's thread.
#pragma once

#include <memory>

#include "terminal/session/host/screen_printing.h"
#include "terminal/session/term_session.h"

class DocumentPrinting final : public IScreenPrinting {
public:
    DocumentPrinting() = default;
    DocumentPrinting(const DocumentPrinting&) = delete;
    DocumentPrinting& operator=(const DocumentPrinting&) = delete;

    void PrintScreen(TermSession& session) override;
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession& session);
    std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession& session);
};

// DocumentPrinting: the printer streams the window makes for its sessions: the screen's print
// job, the page printer of auto print and the stream of the host's printer-controller data.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <memory>

#include "terminal/session/host/screen_printing.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentPrinting final : public IScreenPrinting {
public:
    explicit DocumentPrinting(TermDoc& document) : document_(document) {}
    DocumentPrinting(const DocumentPrinting&) = delete;
    DocumentPrinting& operator=(const DocumentPrinting&) = delete;

    void PrintScreen(TermSession& session) override;
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession& session);
    std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession& session);

private:
    TermDoc& document_;
};

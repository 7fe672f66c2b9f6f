// The printer streams the document makes for its sessions: the screen's print job, the
// page printer of auto print and the stream of the host's printer-controller data; and the
// print set-up of the active session's printer.
#include "linkdesk/config/global_config.h"
#include "linkdesk/options/printer_selection.h"
#include "platform/framework/cmd_ui.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"

void TermDoc::PrintScreen(TermSession& session) {
    std::shared_ptr<IPrinterStream> printer = CreatePagePrinter(session);
    if (printer == nullptr) {
        return;
    }
    const TermScreen& screen = session.GetScreen();
    for (int row = 0; row < screen.GetRows(); ++row) {
        if (const TermLine* line = screen.GetLine(row)) {
            for (int column = 0; column <= line->GetLastUsedColumn(); ++column) {
                const char byte = static_cast<char>(line->GetChar(column));
                const std::u16string ch = platform::ToUtf16(std::string_view(&byte, 1));
                printer->PutChar(ch.empty() ? u' ' : ch.front(), line->GetAttributes(column));
            }
        }
        printer->PutChar(u'\r', 0);
        printer->PutChar(u'\n', 0);
    }
    // Releasing the stream ends the job.
}

std::shared_ptr<IPrinterStream> TermDoc::CreatePassThroughPrinter(TermSession& session) {
    return session.Printing().CreatePassThroughPrinter();
}

std::shared_ptr<IPrinterStream> TermDoc::CreatePagePrinter(TermSession& session) {
    return session.Printing().CreatePagePrinter();
}

void TermDoc::OnPrintSetup() {
    TermSession* session = GetActiveSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    // A session with "Use Global Print Settings" sets up the global printer.
    if (config != nullptr && config->Get(opt::UseGlobalPrintSettings)) {
        config = nullptr;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    DoPrintSetup(global.Get(), config, window_->GetFrameHandle());
}

void TermDoc::OnUpdatePrintSetup(platform::CmdUI* ui) {
    ui->Enable(HasDefaultPrinter());
}

void TermDoc::OnUpdatePrintScreen(platform::CmdUI* ui) {
    ui->Enable(GetActiveSession() != nullptr && HasDefaultPrinter() && !ActiveHasPrintSink());
}

// ApplicationSessionHost: a program window's part of what its sessions ask of the window
// that the window's own document, view and frame do not answer (TermDoc::SetWindowHost):
// the application's nested message loop and printer answer (ITermApp), the application's
// printer chosen by name (with the aliases of the "PRINTER.CFG" file it is given, the
// program's own unless a test names another, on the global options), and reports and
// messages to the user, shown from the window's thread. The rest answers as a window
// without them (NullSessionHost). One per window, so that key states stay apart.
#pragma once

#include <utility>

#include "foundation/strings.h"
#include "linkdesk/options/printer_selection.h"
#include "terminal/app/term_app_interface.h"
#include "terminal/session/host/session_host.h"

class ApplicationSessionHost final : public NullSessionHost {
public:
    explicit ApplicationSessionHost(ITermApp& app, YUnicodeString printerCfgPath = PrinterCfgPath())
        : app_(app), printerCfgPath_(std::move(printerCfgPath)) {}

    void DispatchOneNotification() override { app_.DispatchSocketNotify(); }
    bool HasDefaultPrinter() override { return app_.HasDefaultPrinter(); }
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    void RunModalLoop(const std::function<bool()>& whileTrue) override;
    bool WaitForSession(TermSession& session, int& outcome) override {
        return app_.WaitForSession(session, outcome);
    }
    void ShowMessage(const std::u16string& text) override;
    // Through the calling thread's router: on a window thread a box from its own loop.
    void ReportToUser(const IReportMessageParams& report) override;

private:
    ITermApp& app_;
    YUnicodeString printerCfgPath_;
};

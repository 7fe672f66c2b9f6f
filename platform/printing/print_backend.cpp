// The installed print back end and the application's printer.
#include "platform/printing/print_backend.h"

#include <algorithm>
#include <mutex>

#include "platform/printing/file_print_backend.h"
#include "platform/printing/printer_defaults.h"

namespace platform {
namespace {

// The application's printer before any choice: an empty name follows the default printer.
PrinterDefaults NoChosenPrinter() {
    return PrinterDefaults{u"", DEVMODEW{DMORIENT_PORTRAIT, DMPAPER_LETTER, DMBIN_AUTO}};
}

// Shared by the whole process. The lock guards both other fields and is not recursive, so nothing
// that calls CurrentPrintBackend may run while it is held.
struct PrintingState {
    std::mutex lock;
    std::shared_ptr<PrintBackend> backend;
    PrinterDefaults chosen = NoChosenPrinter();
};

PrintingState& Printing() {
    // Allocated once and not destroyed at exit, so calls made while static objects are torn down
    // still find a valid lock.
    static PrintingState* state = new PrintingState;
    return *state;
}

std::shared_ptr<PrintBackend> DefaultPrintBackend() {
    return std::make_shared<FilePrintBackend>(DefaultSpoolFolder(), FilePrintBackend::LpProgram(),
                                              FilePrintBackend::LpstatProgram(),
                                              FilePrintBackend::LpoptionsProgram());
}

// Tenths of a millimetre in dots at the given resolution, rounded.
int Dots(int tenthsOfMillimetre, int dotsPerInch) {
    // An inch is 254 tenths of a millimetre, and adding half of that rounds to the nearest dot.
    // A4's width at 200 dpi: (2100 * 200 + 127) / 254 = 1654.
    return (tenthsOfMillimetre * dotsPerInch + 127) / 254;
}

}  // namespace

PageMetrics PageOnPaper(const PageMetrics& page, SHORT paperSize) {
    int width = 0;
    int height = 0;
    if (!PaperSheet(paperSize, &width, &height)) {
        return page;
    }
    // The right and bottom strips are not stored, so they come from the old sheet: 1700 - 50 -
    // 1600 = 50 for kPrinterPage. A4's printable width is then 1654 - 50 - 50 = 1554.
    const int right = page.physicalWidth - page.offsetX - page.printableWidth;
    const int bottom = page.physicalHeight - page.offsetY - page.printableHeight;
    PageMetrics paper = page;
    paper.physicalWidth = Dots(width, page.dotsPerInch);
    paper.physicalHeight = Dots(height, page.dotsPerInch);
    // A sheet smaller than its strips gives an empty area, not a negative one.
    paper.printableWidth = std::max(0, paper.physicalWidth - page.offsetX - right);
    paper.printableHeight = std::max(0, paper.physicalHeight - page.offsetY - bottom);
    return paper;
}

PageMetrics PrinterModel::PageFor(SHORT paper) const {
    // CreateDCW passes 0 when it has no device mode, which gives the printer's own page.
    return paper == paperSize || !Offers(paperSizes, paper) ? page : PageOnPaper(page, paper);
}

std::shared_ptr<PrintBackend> SetPrintBackend(std::shared_ptr<PrintBackend> backend) {
    if (!backend) {
        backend = DefaultPrintBackend();
    }
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
    // Null when no back end was installed or used before; passing that null back in restores the
    // default.
    std::shared_ptr<PrintBackend> previous = std::move(state.backend);
    state.backend = std::move(backend);
    // The choice was made among the old back end's printers.
    state.chosen = NoChosenPrinter();
    return previous;
}

std::shared_ptr<PrintBackend> CurrentPrintBackend() {
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
    // Made on first use. Callers share ownership, so a back end in use outlives its replacement.
    if (!state.backend) {
        state.backend = DefaultPrintBackend();
    }
    return state.backend;
}

std::u16string GetDefaultPrinterName() {
    return CurrentPrintBackend()->DefaultPrinter();
}

std::vector<std::u16string> EnumPrinterNames() {
    return CurrentPrintBackend()->Printers();
}

int SelectPrinter(std::u16string_view name, SHORT orientation, SHORT paperSize, SHORT paperSource) {
    // Asked before locking, because CurrentPrintBackend takes the same lock.
    if (!name.empty() && !CurrentPrintBackend()->HasPrinter(name)) {
        return 0;
    }
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
    // An empty name keeps the printer chosen earlier and changes only its mode.
    if (!name.empty()) {
        state.chosen.printerName = name;
    }
    state.chosen.mode = DEVMODEW{orientation, paperSize, paperSource};
    return 1;
}

void ForgetPrinter() {
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
    state.chosen = NoChosenPrinter();
}

bool GetPrinterDefaults(PrinterDefaults* defaults) {
    PrinterDefaults chosen;
    {
        // The lock is released with this block, before GetDefaultPrinterName takes it again and
        // perhaps waits for lpstat.
        PrintingState& state = Printing();
        std::lock_guard guard(state.lock);
        chosen = state.chosen;
    }
    if (chosen.printerName.empty()) {
        chosen.printerName = GetDefaultPrinterName();
    }
    if (chosen.printerName.empty()) {
        return false;
    }
    *defaults = std::move(chosen);
    return true;
}

}  // namespace platform

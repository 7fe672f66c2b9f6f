// The installed print back end and the application's printer.
#include "platform/printing/print_backend.h"

#include <mutex>

#include "platform/printing/file_print_backend.h"
#include "platform/printing/printer_defaults.h"

namespace platform {
namespace {

struct PrintingState {
    std::mutex lock;
    std::shared_ptr<PrintBackend> backend;
    // The application's printer; an empty name follows the default printer.
    PrinterDefaults chosen{u"", DEVMODEW{DMORIENT_PORTRAIT, DMPAPER_LETTER, DMBIN_AUTO}};
};

PrintingState& Printing() {
    static PrintingState* state = new PrintingState;
    return *state;
}

std::shared_ptr<PrintBackend> DefaultPrintBackend() {
    return std::make_shared<FilePrintBackend>(DefaultSpoolFolder(), FilePrintBackend::LpProgram(),
                                              FilePrintBackend::LpstatProgram());
}

}  // namespace

std::shared_ptr<PrintBackend> SetPrintBackend(std::shared_ptr<PrintBackend> backend) {
    if (!backend) {
        backend = DefaultPrintBackend();
    }
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
    std::shared_ptr<PrintBackend> previous = std::move(state.backend);
    state.backend = std::move(backend);
    state.chosen = PrinterDefaults{u"", DEVMODEW{DMORIENT_PORTRAIT, DMPAPER_LETTER, DMBIN_AUTO}};
    return previous;
}

std::shared_ptr<PrintBackend> CurrentPrintBackend() {
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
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
    if (!name.empty() && !CurrentPrintBackend()->HasPrinter(name)) {
        return 0;
    }
    PrintingState& state = Printing();
    std::lock_guard guard(state.lock);
    if (!name.empty()) {
        state.chosen.printerName = name;
    }
    state.chosen.mode = DEVMODEW{orientation, paperSize, paperSource};
    return 1;
}

bool GetPrinterDefaults(PrinterDefaults* defaults) {
    PrinterDefaults chosen;
    {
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

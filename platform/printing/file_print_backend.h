// The file back end of printing: each job a file in a per-user spool folder, handed to lp
// when it names a printer of the print system.
//
// The spool folder is "spool" in the user's runtime folder (runtime_folder.h), made with
// mode 0700 and used only when it is a real folder that the user owns with that mode.
// A raw job is the file "job-PID-N.prn" of its bytes exactly; a drawn job is one PNG
// image per page, "job-PID-N-page-K.png", of the printable area. Files are made
// exclusively with mode 0600. An abandoned job leaves no file.
//
// Every printer name is accepted. The printers offered are the default printer, the print
// system's printers (CUPS: `lpstat -e`, when lpstat is installed) and kSpoolOnlyPrinter,
// whose jobs stay in the spool folder. The default printer is the one $PRINTER names, else
// the print system's default destination (`lpstat -d`), else kSpoolOnlyPrinter. A finished job of
// any other printer is handed to the lp program, when one is installed, by argument vector (never a
// shell): lp -d PRINTER -t DOCUMENT [-o raw] FILE..., raw jobs with "-o raw"; lp runs on
// its own and the files stay in the spool folder.
//
// Every printer has the page kPrinterPage. A printer of the print system offers the paper
// sizes and sources that `lpoptions -p NAME -l` lists (cups_paper_options.h), when
// lpoptions is installed and lists any; the others offer the standard ones.
#pragma once

#include <atomic>
#include <string>

#include "platform/printing/print_backend.h"

namespace platform {

inline constexpr char16_t kSpoolOnlyPrinter[] = u"Spool Folder";

// The spool folder's path in the runtime folder; empty when there is no runtime folder.
std::string DefaultSpoolFolder();

class FilePrintBackend : public PrintBackend {
public:
    // `lpProgram`: the path of lp, or empty to hand no job over; `lpstatProgram`: the path
    // of lpstat, or empty to offer no printers of the print system; `lpoptionsProgram`: the
    // path of lpoptions, or empty to offer the standard paper on every printer.
    FilePrintBackend(std::string spoolFolder, std::string lpProgram, std::string lpstatProgram = {},
                     std::string lpoptionsProgram = {});

    // The paths of "lp", "lpstat" and "lpoptions" on $PATH; empty when none is installed.
    static std::string LpProgram();
    static std::string LpstatProgram();
    static std::string LpoptionsProgram();

    std::u16string DefaultPrinter() override;
    // The default printer, the print system's printers and the spool folder's printer.
    std::vector<std::u16string> Printers() override;
    bool HasPrinter(std::u16string_view name) override;
    // kPrinterPage for every printer, with the print system's paper for its printers.
    PrinterModel ModelOf(std::u16string_view name) override;
    std::unique_ptr<DrawingContext> MakePageContext(const PageMetrics& page) override;
    std::unique_ptr<PrintJob> StartJob(std::u16string_view printer,
                                       std::u16string_view document) override;

private:
    static std::string FindProgram(const char* name);

    std::string folder_;
    std::string lpProgram_;
    std::string lpstatProgram_;
    std::string lpoptionsProgram_;
    std::atomic<int> jobs_{0};
};

}  // namespace platform

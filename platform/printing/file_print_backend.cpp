// The file back end: spool folder, job files and the hand-over to lp.
#include "platform/printing/file_print_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/errors.h"
#include "platform/printing/cups_paper_options.h"
#include "platform/printing/printer_context.h"
#include "platform/runtime_folder.h"
#include "platform/shell_launch.h"
#include "platform/text.h"

namespace platform {
namespace {

// What a program of the print system (an absolute path and its arguments, no shell) writes
// to its standard output; empty when it cannot run, does not end well or takes longer than
// kPrintSystemTimeoutMs.
constexpr DWORD kPrintSystemTimeoutMs = 10000;

// Failure and empty output look the same to callers, and partial output of a failed program is
// dropped. DefaultPrinter, Printers and ModelOf then fall back to what they know without the print
// system.
std::string ProgramOutput(const std::vector<std::u16string>& arguments) {
    std::string output;
    return RunProgramForOutput(arguments, output, kPrintSystemTimeoutMs) == ERROR_SUCCESS
               ? output
               : std::string();
}

// The lines of a program's output, without their ends; empty lines left out.
std::vector<std::string> OutputLines(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
        // After a last line without '\n', end is the size and start passes it, which ends the
        // loop. "a\n\nb" gives "a" and "b".
        start = end + 1;
    }
    return lines;
}

// Makes the spool folder when missing; false (ERROR_ACCESS_DENIED) unless it is a real
// folder of the user's with mode 0700.
bool EnsureSpoolFolder(const std::string& folder) {
    // DefaultSpoolFolder gives an empty path when there is no runtime folder.
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // A folder that already exists is no error here; the checks below decide whether it may be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastErrorFromErrno();
        return false;
    }
    struct stat status {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(folder.c_str(), &status) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    // The mask 07777 takes in the setuid, setgid and sticky bits, so a folder with mode 02700 is
    // refused as well.
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 07777) != 0700) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// Writes all of the bytes; false with the last error.
bool WriteAllSpooled(int descriptor, std::span<const BYTE> bytes) {
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // with the rest until none is left.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetLastErrorFromErrno();
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// One job's files, all named from base_. The first Write opens the raw file, each AddPage adds an
// image, and files_ collects them in order for Finish to hand over or Abort to delete.
class FilePrintJob : public PrintJob {
public:
    FilePrintJob(std::string base, std::u16string printer, std::u16string document,
                 std::string lpProgram)
        : base_(std::move(base)),
          printer_(std::move(printer)),
          document_(std::move(document)),
          lpProgram_(std::move(lpProgram)) {}
    // Only closes the descriptor; the files stay in the spool folder unless Abort removed them.
    ~FilePrintJob() override { CloseRaw(); }

    bool Write(std::span<const BYTE> bytes) override {
        // Opened on the first write and kept open, so later writes append. A job that writes
        // nothing has no file, and Finish then has nothing to hand over.
        if (raw_ < 0) {
            const std::string path = base_ + ".prn";
            // O_EXCL makes the open fail when the name exists, so no earlier job's file is
            // overwritten. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
            raw_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (raw_ < 0) {
                SetLastErrorFromErrno();
                return false;
            }
            // Recorded before any byte is written, so Abort also removes a file whose write
            // failed.
            files_.push_back(path);
        }
        return WriteAllSpooled(raw_, bytes);
    }

    bool AddPage(DrawingContext& page) override {
        const std::shared_ptr<PixelImage>& surface = page.Surface();
        // Only a context that draws on pixels can become an image.
        if (!surface) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        // Pages count from 1, so base "job-4711-2" gives "job-4711-2-page-1.png". A page that
        // cannot be saved still uses up its number.
        const std::string path = base_ + "-page-" + std::to_string(++pages_) + ".png";
        // The image is written through a bitmap that shares the page's pixels.
        HGDIOBJ bitmap = AddGdiObject(BitmapObject{surface});
        const BOOL saved = SaveBitmapPng(static_cast<HBITMAP>(bitmap), path);
        // Drops only the bitmap's share of the pixels; the page keeps its own.
        DeleteObject(bitmap);
        // Whitened whether or not the save worked, because the same context is drawn on again for
        // the next page.
        std::fill(surface->pixels.begin(), surface->pixels.end(), 0xFFFFFFFFu);
        if (!saved) {
            // Set after DeleteObject, so that call cannot replace the error.
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        ::chmod(path.c_str(), 0600);
        files_.push_back(path);
        return true;
    }

    bool Finish() override {
        // The raw file is closed before lp is given its path.
        CloseRaw();
        // With nothing to hand over, or nobody to hand it to, the job counts as finished and its
        // files stay where they are.
        if (lpProgram_.empty() || printer_ == kSpoolOnlyPrinter || files_.empty()) {
            return true;
        }
        // Each item reaches lp as one argument, so a document name with spaces needs no quoting. A
        // raw job becomes: lp -d Office -t Report -o raw FILE.
        std::vector<std::u16string> arguments{ToUtf16(lpProgram_, CP_UTF8), u"-d", printer_, u"-t",
                                              document_};
        // files_ is not empty here, so no pages means that the one file is the raw one. "-o raw"
        // has its bytes sent to the printer unfiltered.
        if (pages_ == 0) {
            arguments.insert(arguments.end(), {u"-o", u"raw"});
        }
        for (const std::string& file : files_) {
            arguments.push_back(ToUtf16(file, CP_UTF8));
        }
        // The job is handed over only when lp says so: its exit status is the answer, so
        // a refused job (unknown printer, stopped scheduler) fails the document.
        std::string output;
        // Waits for lp, at most kPrintSystemTimeoutMs; what lp prints is not used.
        const DWORD error = RunProgramForOutput(arguments, output, kPrintSystemTimeoutMs);
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return false;
        }
        return true;
    }

    // Deletes the files recorded so far and clears the list, so a second call has nothing left to
    // delete.
    void Abort() override {
        CloseRaw();
        for (const std::string& file : files_) {
            ::unlink(file.c_str());
        }
        files_.clear();
    }

private:
    void CloseRaw() {
        if (raw_ >= 0) {
            ::close(raw_);
            // Finish, Abort and the destructor may each call this for one job; the -1 stops a
            // second close from hitting a descriptor number that has been reused.
            raw_ = -1;
        }
    }

    std::string base_;
    std::u16string printer_;
    std::u16string document_;
    std::string lpProgram_;
    int raw_ = -1;
    // Zero marks a raw job in Finish.
    int pages_ = 0;
    std::vector<std::string> files_;
};

}  // namespace

std::string DefaultSpoolFolder() {
    std::string runtime;
    if (!GetRuntimeFolder(&runtime)) {
        return {};
    }
    return runtime + "/spool";
}

FilePrintBackend::FilePrintBackend(std::string spoolFolder, std::string lpProgram,
                                   std::string lpstatProgram, std::string lpoptionsProgram)
    : folder_(std::move(spoolFolder)),
      lpProgram_(std::move(lpProgram)),
      lpstatProgram_(std::move(lpstatProgram)),
      lpoptionsProgram_(std::move(lpoptionsProgram)) {}

// Tries the folders of $PATH from left to right and returns the first match.
std::string FilePrintBackend::FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const std::size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        folders = end == std::string_view::npos ? std::string_view{} : folders.substr(end + 1);
        // A shell reads an empty $PATH entry as the current folder; here it is skipped, so no
        // program is taken from there.
        if (folder.empty()) {
            continue;
        }
        const std::string candidate = std::string(folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::string FilePrintBackend::LpProgram() {
    return FindProgram("lp");
}

std::string FilePrintBackend::LpstatProgram() {
    return FindProgram("lpstat");
}

std::string FilePrintBackend::LpoptionsProgram() {
    return FindProgram("lpoptions");
}

// Nothing is cached: without $PRINTER each call runs lpstat and may wait for its time limit.
std::u16string FilePrintBackend::DefaultPrinter() {
    const char* printer = std::getenv("PRINTER");
    if (printer != nullptr && *printer != '\0') {
        return ToUtf16(printer, CP_UTF8);
    }
    if (!lpstatProgram_.empty()) {
        static constexpr std::string_view kDefaultLine = "system default destination: ";
        for (const std::string& line :
             OutputLines(ProgramOutput({ToUtf16(lpstatProgram_, CP_UTF8), u"-d"}))) {
            // "system default destination: Office" gives "Office"; a line with no name after the
            // prefix is passed over.
            if (line.starts_with(kDefaultLine) && line.size() > kDefaultLine.size()) {
                return ToUtf16(line.substr(kDefaultLine.size()), CP_UTF8);
            }
        }
    }
    return kSpoolOnlyPrinter;
}

// The default goes in first and add drops repeats. With default Office and lpstat listing Lab and
// Office, the result is Office, Lab, Spool Folder.
std::vector<std::u16string> FilePrintBackend::Printers() {
    std::vector<std::u16string> printers{DefaultPrinter()};
    const auto add = [&printers](std::u16string name) {
        if (std::find(printers.begin(), printers.end(), name) == printers.end()) {
            printers.push_back(std::move(name));
        }
    };
    if (!lpstatProgram_.empty()) {
        for (const std::string& line :
             OutputLines(ProgramOutput({ToUtf16(lpstatProgram_, CP_UTF8), u"-e"}))) {
            add(ToUtf16(line, CP_UTF8));
        }
    }
    add(kSpoolOnlyPrinter);
    return printers;
}

// The name is not looked up, so an unknown printer shows only when lp refuses the job in Finish.
bool FilePrintBackend::HasPrinter(std::u16string_view name) {
    return !name.empty();
}

PrinterModel FilePrintBackend::ModelOf(std::u16string_view name) {
    // Starts with kPrinterPage and the standard paper lists, the defaults of PrinterModel's
    // members.
    PrinterModel model{std::u16string(name)};
    if (lpoptionsProgram_.empty() || name == kSpoolOnlyPrinter) {
        return model;
    }
    CupsPaperOptions paper = ParseLpoptions(
        ProgramOutput({ToUtf16(lpoptionsProgram_, CP_UTF8), u"-p", std::u16string(name), u"-l"}));
    // Each list is replaced on its own, so a printer that names sizes but no sources keeps the
    // standard sources.
    if (!paper.sizes.empty()) {
        model.paperSizes = std::move(paper.sizes);
    }
    if (!paper.sources.empty()) {
        model.paperSources = std::move(paper.sources);
    }
    return model;
}

std::unique_ptr<DrawingContext> FilePrintBackend::MakePageContext(const PageMetrics& page) {
    return MakeRasterPageContext(page);
}

std::unique_ptr<PrintJob> FilePrintBackend::StartJob(std::u16string_view printer,
                                                     std::u16string_view document) {
    // Checked for every job, since the folder can change or vanish between jobs. No job file is
    // made yet.
    if (!EnsureSpoolFolder(folder_)) {
        return nullptr;
    }
    // The process id keeps apart processes that share the folder, and the atomic counter keeps
    // apart jobs started on several threads.
    const std::string base =
        folder_ + "/job-" + std::to_string(::getpid()) + "-" + std::to_string(++jobs_);
    return std::make_unique<FilePrintJob>(base, std::u16string(printer), std::u16string(document),
                                          lpProgram_);
}

}  // namespace platform

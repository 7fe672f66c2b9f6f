// The file back end: the spool folder, raw and drawn job files, and the hand-over to lp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/errors.h"
#include "platform/printing/file_print_backend.h"
#include "platform/printing/printer_dc.h"
#include "platform/printing/spooler.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Sends jobs through the file back end into a temporary folder and checks what arrives there:
// names, modes, bytes, images and the arguments given to lp. Install makes a back end over spool_
// the current one, and the fixture's destructor puts the earlier one back; PrintRaw runs the
// spooler's calls in the order they need. Short shell scripts play lp, lpstat and lpoptions, so
// the tests need no real print system. Tests that change PRINTER or PATH do so for the whole
// process and restore them afterwards.
std::string ReadSpoolFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so the caller's comparison fails with
    // a readable message.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SpoolFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // The overload with an error code turns a missing folder into an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    // A folder is listed in no fixed order. Sorting by name puts "-page-1.png" before
    // "-page-2.png", which the drawing test relies on; as text, "-page-10.png" would come before
    // "-page-2.png".
    std::sort(names.begin(), names.end());
    return names;
}

// A fake lp that writes its arguments, one a line, to lp-arguments beside it.
std::string WriteFakeLp(const std::string& folder) {
    const std::string path = folder + "/lp";
    std::ofstream script(path);
    // The arguments go to a .tmp file that mv then renames, so a test waiting for lp-arguments
    // never reads it half written.
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder << "/lp-arguments.tmp'\n"
           << "mv '" << folder << "/lp-arguments.tmp' '" << folder << "/lp-arguments'\n";
    // Closed before use, both to flush the text and because Linux refuses to run a file that is
    // still open for writing.
    script.close();
    ::chmod(path.c_str(), 0700);
    return path;
}

std::string WaitForSpoolFile(const std::string& path) {
    // Waits at most 500 times 10 ms, about 5 seconds. If the file never comes, the read below
    // gives an empty string and the caller's check fails.
    for (int tries = 0; tries < 500 && !std::filesystem::exists(path); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadSpoolFile(path);
}

// A file back end on a spool folder inside a temporary folder, installed for one test.
class FilePrintTest : public ::testing::Test {
protected:
    void Install(std::string lpProgram) {
        // Meant for one call per test: a second would put the test's own first back end into
        // previous_, and the destructor would then restore that one.
        previous_ = SetPrintBackend(std::make_shared<FilePrintBackend>(spool_, lpProgram));
    }
    ~FilePrintTest() override {
        // Null when the test installed nothing, and then there is nothing to put back.
        if (previous_) {
            SetPrintBackend(previous_);
        }
    }

    // Prints the bytes as one raw document on the printer.
    void PrintRaw(const char16_t* printerName, const std::string& bytes) {
        HANDLE printer = nullptr;
        // A failing ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_TRUE(OpenPrinterW(printerName, &printer, nullptr));
        const DOC_INFO_1W info{u"Ondrel", nullptr, nullptr};
        ASSERT_GT(StartDocPrinterW(printer, 1, &info), 0u);
        ASSERT_TRUE(StartPagePrinter(printer));
        DWORD written = 0;
        ASSERT_TRUE(
            WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
        ASSERT_TRUE(EndPagePrinter(printer));
        ASSERT_TRUE(EndDocPrinter(printer));
        ASSERT_TRUE(ClosePrinter(printer));
    }

    // Declared before spool_, whose initializer uses its path; members are initialized in the
    // order of their declaration.
    TempFolder temp_;
    std::string spool_ = temp_.Path() + "/spool";
    std::shared_ptr<PrintBackend> previous_;
};

TEST_F(FilePrintTest, RawJobIsAPrivateFileOfItsBytes) {
    Install("");
    // The length is given because the bytes contain a zero, at which a plain C string would end: 1
    // escape, E, CR, LF, the 6 letters of report, the zero, \xfe and \x0c make 13. The literal is
    // split after \x1b because E is a hex digit and would be read as part of the escape.
    const std::string bytes(
        "\x1b"
        "E\r\nreport\0\xfe\x0c",
        13);
    PrintRaw(kSpoolOnlyPrinter, bytes);

    struct stat folder {};
    ASSERT_EQ(::stat(spool_.c_str(), &folder), 0);
    // The mask keeps the permission bits together with the set-id and sticky bits, and drops the
    // file type that st_mode also holds.
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    const auto files = SpoolFolderFiles(spool_);
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the name
    // begins with this prefix.
    EXPECT_EQ(files[0].rfind("job-" + std::to_string(::getpid()) + "-", 0), 0u) << files[0];
    EXPECT_TRUE(files[0].ends_with(".prn"));
    const std::string path = spool_ + "/" + files[0];
    EXPECT_EQ(ReadSpoolFile(path), bytes);
    struct stat file {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 07777, 0600u);
}

TEST_F(FilePrintTest, AbandonedJobLeavesNoFile) {
    Install("");
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(kSpoolOnlyPrinter, &printer, nullptr));
    const DOC_INFO_1W info{u"Ondrel", nullptr, nullptr};
    ASSERT_GT(StartDocPrinterW(printer, 1, &info), 0u);
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(printer, "half", 4, &written));
    // Closed without EndDocPrinter: the printer object goes away with its job still open, and its
    // destructor aborts the job.
    ASSERT_TRUE(ClosePrinter(printer));
    EXPECT_TRUE(SpoolFolderFiles(spool_).empty());
}

TEST_F(FilePrintTest, SpoolFolderOfAnotherModeIsRefused) {
    Install("");
    ASSERT_EQ(::mkdir(spool_.c_str(), 0755), 0);
    HANDLE printer = nullptr;
    // Opening still succeeds; the folder's mode matters only once a document starts.
    ASSERT_TRUE(OpenPrinterW(kSpoolOnlyPrinter, &printer, nullptr));
    const DOC_INFO_1W info{u"Ondrel", nullptr, nullptr};
    EXPECT_EQ(StartDocPrinterW(printer, 1, &info), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ClosePrinter(printer);
}

TEST_F(FilePrintTest, DrawnPagesBecomePngImagesOfThePrintableArea) {
    Install("");
    HDC dc = CreateDCW(nullptr, kSpoolOnlyPrinter, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const DOCINFOW info{sizeof(DOCINFOW), u"Ondrel", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const RECT block{100, 100, 300, 200};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &block, black);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);  // a blank second page
    // The second page gets no EndPage, yet two files are expected below, so ending the document
    // has to bring out the open page as well.
    ASSERT_GT(EndDoc(dc), 0);
    DeleteObject(black);
    DeleteDC(dc);

    const auto files = SpoolFolderFiles(spool_);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].ends_with("-page-1.png"));
    EXPECT_TRUE(files[1].ends_with("-page-2.png"));
    HBITMAP first = LoadBitmapPng(spool_ + "/" + files[0]);
    ASSERT_NE(first, nullptr);
    const std::vector<DWORD> pixels = GetBitmapPixels(first);
    // Pixels are stored row by row, 1600 to a row, so point (x, y) is at y * 1600 + x. The block
    // covers x 100 to 299 and y 100 to 199: index 150 * 1600 + 200 = 240200 is point (200, 150)
    // inside it, and 50 * 1600 + 50 = 80050 is point (50, 50) outside. The mask drops the top byte
    // and leaves the colour.
    ASSERT_EQ(pixels.size(), 1600u * 2100u);
    EXPECT_EQ(pixels[150 * 1600 + 200] & 0xFFFFFF, 0u);       // inside the block
    EXPECT_EQ(pixels[50 * 1600 + 50] & 0xFFFFFF, 0xFFFFFFu);  // outside it
    HBITMAP second = LoadBitmapPng(spool_ + "/" + files[1]);
    ASSERT_NE(second, nullptr);
    const std::vector<DWORD> blank = GetBitmapPixels(second);
    EXPECT_EQ(blank[150 * 1600 + 200] & 0xFFFFFF, 0xFFFFFFu);  // each page starts white
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(FilePrintTest, JobsOfNamedPrintersAreHandedToLpByArguments) {
    Install(WriteFakeLp(temp_.Path()));
    // A printer name with blanks and quotes reaches lp as one argument.
    PrintRaw(u"office 'laser'; rm", "bytes");
    const auto files = SpoolFolderFiles(spool_);
    ASSERT_EQ(files.size(), 1u);
    // Each line is one argument, so a printer name split at its blanks would show up as extra
    // lines. The last argument is the spool file's path.
    EXPECT_EQ(WaitForSpoolFile(temp_.Path() + "/lp-arguments"),
              "-d\noffice 'laser'; rm\n-t\nOndrel\n-o\nraw\n" + spool_ + "/" + files[0] + "\n");
}

// The document ends only once lp took the job: lp's exit status is the answer.
TEST_F(FilePrintTest, EndingADocumentAnswersWhetherLpTookTheJob) {
    const struct {
        const char* lpExit;
        bool ended;
    } cases[] = {{"exit 0", true}, {"echo 'lp: The printer does not exist.' >&2; exit 1", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.lpExit);
        const std::string lp = temp_.Path() + "/lp";
        // The unnamed stream is destroyed at the end of this statement, which closes the script
        // before it is made executable and run. The second case overwrites the first one's script.
        std::ofstream(lp) << "#!/bin/sh\n" << test.lpExit << "\n";
        ::chmod(lp.c_str(), 0700);
        // A spool folder per case: each back end numbers its jobs from 1.
        const auto backend = std::make_shared<FilePrintBackend>(
            temp_.Path() + "/spool-" + std::to_string(test.ended), lp);
        const std::shared_ptr<PrintBackend> previous = SetPrintBackend(backend);
        // Only the first turn's answer is kept. On the second turn SetPrintBackend returns the
        // first case's back end, which must not be what the destructor restores.
        previous_ = previous_ ? previous_ : previous;
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(u"Laser", &printer, nullptr));
        const DOC_INFO_1W info{u"Ondrel", nullptr, nullptr};
        ASSERT_GT(StartDocPrinterW(printer, 1, &info), 0u);
        DWORD written = 0;
        // Written without StartPagePrinter, which the spooler accepts: a write needs only an open
        // document.
        ASSERT_TRUE(WritePrinter(printer, "page", 4, &written));
        EXPECT_EQ(EndDocPrinter(printer) != FALSE, test.ended);
        if (!test.ended) {
            // Fixes only that a failure leaves some error behind, not which one.
            EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        }
        ClosePrinter(printer);
    }
}

TEST_F(FilePrintTest, SpoolOnlyPrinterKeepsItsJobs) {
    Install(WriteFakeLp(temp_.Path()));
    PrintRaw(kSpoolOnlyPrinter, "kept");
    // Gives an lp started by mistake time to leave its arguments; a later start would go
    // unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() + "/lp-arguments"));
    EXPECT_EQ(SpoolFolderFiles(spool_).size(), 1u);
}

// An lpstat that lists the print system's printers (-e) and names its default (-d), as
// the script's lines give them.
std::string WriteFakeLpstat(const std::string& folder, const std::string& printers,
                            const std::string& defaultLine) {
    const std::string path = folder + "/lpstat";
    std::ofstream script(path);
    // The texts become printf formats inside the script, so the two characters \n in a case turn
    // into a line end only there, and a percent sign would be taken as a conversion.
    script << "#!/bin/sh\ncase \"$1\" in\n-e) printf '" << printers << "' ;;\n-d) printf '"
           << defaultLine << "' ;;\nesac\n";
    script.close();
    ::chmod(path.c_str(), 0700);
    return path;
}

TEST_F(FilePrintTest, ThePrintSystemsPrintersAreOfferedWithItsDefaultFirst) {
    const char* saved = std::getenv("PRINTER");
    // Copied because the pointer from getenv may no longer be valid once the environment changes.
    const std::string savedPrinter = saved != nullptr ? saved : "";
    ::unsetenv("PRINTER");
    // The first case has a default with a blank in its name, which moves ahead of office although
    // it is listed second. Without a default, the spool folder's printer leads; with no printers
    // at all, it is the only one.
    const struct {
        std::string printers;
        std::string defaultLine;
        std::vector<std::u16string> offered;
    } cases[] = {
        {"office\\nlabel 2\\n",
         "system default destination: label 2\\n",
         {u"label 2", u"office", kSpoolOnlyPrinter}},
        {"office\\n", "no system default destination\\n", {kSpoolOnlyPrinter, u"office"}},
        {"", "", {kSpoolOnlyPrinter}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.printers);
        // Used directly and not installed, since only its lists are asked for and no job is
        // started.
        FilePrintBackend backend(spool_, "",
                                 WriteFakeLpstat(temp_.Path(), test.printers, test.defaultLine));
        EXPECT_EQ(backend.Printers(), test.offered);
        EXPECT_EQ(backend.DefaultPrinter(), test.offered.front());
    }
    // Without lpstat, and with $PRINTER naming the default.
    ::setenv("PRINTER", "desk", 1);
    FilePrintBackend alone(spool_, "");
    // A printer named by $PRINTER is offered first even though no lpstat lists it.
    EXPECT_EQ(alone.Printers(), (std::vector<std::u16string>{u"desk", kSpoolOnlyPrinter}));
    // The null pointer tells a variable that was not set from one that was set but empty, so each
    // goes back to what it was.
    if (saved != nullptr) {
        ::setenv("PRINTER", savedPrinter.c_str(), 1);
    } else {
        ::unsetenv("PRINTER");
    }
}

// An lpoptions that lists the same paper for every printer but "broken", for which it
// fails, and "garbage", for which it prints what is not a listing.
std::string WriteFakeLpoptions(const std::string& folder) {
    const std::string path = folder + "/lpoptions";
    std::ofstream script(path);
    // Any call other than -p, a name and -l exits with 2, so getting the listed paper also proves
    // the arguments and their order.
    script << "#!/bin/sh\n"
              "[ \"$1\" = -p ] && [ \"$3\" = -l ] || exit 2\n"
              "case \"$2\" in\n"
              "broken) exit 1 ;;\n"
              "garbage) printf 'PageSize\\n:::\\n\\001\\377 A4\\n' ;;\n"
              "*) printf 'ColorModel/Output Mode: *Gray RGB\\n"
              "PageSize/Media Size: Letter *A4 Env10 Custom.WIDTHxHEIGHT\\n"
              "InputSlot/Media Source: *Auto Tray1 Upper Manual Cassette\\n' ;;\n"
              "esac\n";
    script.close();
    ::chmod(path.c_str(), 0700);
    return path;
}

TEST_F(FilePrintTest, PrintSystemPrintersOfferThePaperLpoptionsLists) {
    const std::string lpoptions = WriteFakeLpoptions(temp_.Path());
    // PATH is cut down to the temporary folder for one lookup, so that only the fake lpoptions can
    // be found, and is put back before anything else runs.
    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved != nullptr ? saved : "";
    ::setenv("PATH", temp_.Path().c_str(), 1);
    EXPECT_EQ(FilePrintBackend::LpoptionsProgram(), lpoptions);
    ::setenv("PATH", savedPath.c_str(), 1);

    FilePrintBackend withLpoptions(spool_, "", "", lpoptions);
    FilePrintBackend without(spool_, "");
    // The order is the listing's, not led by the starred default: Letter stays ahead of *A4. The
    // custom size has no known value and is left out.
    const std::vector<PaperChoice> listedSizes{
        {DMPAPER_LETTER, u"Letter"}, {DMPAPER_A4, u"A4"}, {DMPAPER_ENV_10, u"Envelope #10"}};
    // Tray1 and Upper both mean the upper tray, which is offered once; Cassette is not known and
    // is dropped.
    const std::vector<PaperChoice> listedSources{{DMBIN_AUTO, u"Automatically Select"},
                                                 {DMBIN_UPPER, u"Upper Tray"},
                                                 {DMBIN_MANUAL, u"Manual Feed"}};
    // Only the first case gets the listed paper. The others fall back to the standard lists: a
    // printer outside the print system, an lpoptions that fails, output that is no listing, and no
    // lpoptions at all.
    const struct {
        FilePrintBackend* backend;
        std::u16string printer;
        std::vector<PaperChoice> sizes;
        std::vector<PaperChoice> sources;
    } cases[] = {
        {&withLpoptions, u"office 'laser'", listedSizes, listedSources},
        // The spool folder's printer is no printer of the print system.
        {&withLpoptions, kSpoolOnlyPrinter, StandardPaperSizes(), StandardPaperSources()},
        {&withLpoptions, u"broken", StandardPaperSizes(), StandardPaperSources()},
        {&withLpoptions, u"garbage", StandardPaperSizes(), StandardPaperSources()},
        {&without, u"office", StandardPaperSizes(), StandardPaperSources()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(FromUtf16(test.printer, CP_UTF8));
        const PrinterModel model = test.backend->ModelOf(test.printer);
        EXPECT_EQ(model.name, test.printer);
        EXPECT_EQ(model.paperSizes, test.sizes);
        EXPECT_EQ(model.paperSources, test.sources);
        // The paper lists do not affect the page: its width stays that of kPrinterPage in every
        // case, including the one with listed paper.
        EXPECT_EQ(model.page.physicalWidth, kPrinterPage.physicalWidth);
    }
}

}  // namespace
}  // namespace platform

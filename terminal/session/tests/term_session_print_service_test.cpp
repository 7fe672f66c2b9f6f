// The printing side of the session: the print settings in force for its streams, the
// stream that pass-through printing gets, and the printer chosen through the window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "platform/printing/file_print_backend.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/tests/temp_folder.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"
#include "terminal/session/printing/printer_port_stream.h"
#include "terminal/session/printing/printer_stream.h"
#include "terminal/session/printing/raw_printer_stream.h"
#include "terminal/session/script_io_requests.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

class SessionPrintServiceTest : public SessionFixture {};

// The three stream classes that pass-through printing can produce, so that a table of cases can
// name the expected one.
enum class PrintStreamKind { kPort, kRaw, kPage };

// Finds the class by casting. A stream of none of the three classes, or a null one, fails the
// expectation but still returns kPage, so callers check for null first.
PrintStreamKind KindOfPrintStream(const std::shared_ptr<IPrinterStream>& stream) {
    if (dynamic_cast<PrinterPortStream*>(stream.get()) != nullptr) {
        return PrintStreamKind::kPort;
    }
    if (dynamic_cast<RawPrinterStream*>(stream.get()) != nullptr) {
        return PrintStreamKind::kRaw;
    }
    EXPECT_NE(dynamic_cast<PrinterStream*>(stream.get()), nullptr);
    return PrintStreamKind::kPage;
}

}  // namespace

TEST_F(SessionPrintServiceTest, PassThroughStreamFollowsTheOptionsInForce) {
    struct Case {
        bool useGlobal;
        const char16_t* option;  // turned on where the options are read
        PrintStreamKind kind;
    };
    // Disabling pass-through printing gives the same kind of stream as asking for the printer
    // port; with no option on, the page printer is the default.
    const Case cases[] = {
        {false, u"Disable Pass Through Printing", PrintStreamKind::kPort},
        {false, u"Use Raw Mode", PrintStreamKind::kRaw},
        {false, u"Use Printer Port", PrintStreamKind::kPort},
        {false, nullptr, PrintStreamKind::kPage},
        {true, u"Disable Pass Through Printing", PrintStreamKind::kPort},
        {true, u"Use Raw Mode", PrintStreamKind::kRaw},
        {true, nullptr, PrintStreamKind::kPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SessionTestUtf8(c.option != nullptr ? c.option : u"none"));
        // The global configuration outlives a session, so an option turned on by the previous case
        // would otherwise still be on here.
        ResetGlobalConfig();
        MakeSession();
        config_->Set(opt::UseGlobalAdvancedPrintSettings, c.useGlobal);
        // The other side disables pass-through printing: it must not be read.
        if (c.useGlobal) {
            // With {true, nullptr, kPage}, for instance, reading this session option by mistake
            // would give kPort instead of the expected kPage.
            config_->Set(opt::DisablePassThroughPrinting, true);
            if (c.option != nullptr) {
                // The global options are int profiles and the session's are bool ones, hence the
                // different casts. Casting a reference to the wrong type throws, so a mismatch
                // can't pass unnoticed.
                dynamic_cast<YProfile<int>&>(*GetGlobalConfig()->GetOption(c.option)).SetValue(1);
            }
        } else {
            GetGlobalConfig()->Set(opt::global::DisablePassThroughPrinting, 1);
            if (c.option != nullptr) {
                dynamic_cast<YProfile<bool>&>(*config_->GetOption(c.option)).SetValue(true);
            }
        }
        const std::shared_ptr<IPrinterStream> stream =
            session_->Printing().CreatePassThroughPrinter();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(KindOfPrintStream(stream), c.kind);
    }
}

TEST_F(SessionPrintServiceTest, PrintSettingsComeFromTheGlobalOptionsOrTheSession) {
    MakeSession();
    // Each side gets its own paper size and printer name, so the values returned show which side
    // was read.
    GetGlobalConfig()->Set(opt::global::PaperSize, 9);
    GetGlobalConfig()->Set(opt::global::PrinterName, YUnicodeString(u"office"));
    config_->Set(opt::PaperSize, 5);
    config_->Set(opt::PrinterName, YUnicodeString(u"desk"));
    config_->Set(opt::UseGlobalPrintSettings, true);
    PrintSettings settings = session_->Printing().GetPrintSettings();
    EXPECT_EQ(settings.paperSize, 9);
    EXPECT_EQ(settings.printerName, u"office");
    // The same session is asked again: the choice between the two sides is made at each call, not
    // once when the session is made.
    config_->Set(opt::UseGlobalPrintSettings, false);
    settings = session_->Printing().GetPrintSettings();
    EXPECT_EQ(settings.paperSize, 5);
    EXPECT_EQ(settings.printerName, u"desk");
    // The application name is the one value checked here that neither side was given.
    EXPECT_EQ(settings.applicationName, u"Ondrel");
}

TEST_F(SessionPrintServiceTest, APrintJobsPauseHoldsReceivedData) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    IPrintSession& print = session_->Printing();
    print.SetSelectionPause(true);
    fake.Receive("held");
    Idle();
    // The idle work ran, but the row is empty because the pause keeps the data off the screen.
    EXPECT_EQ(Row(0), "");
    print.SetSelectionPause(false);
    // Nothing new is received after the pause ends, so the text that now appears is what was held
    // back, not lost.
    Idle();
    EXPECT_EQ(Row(0), "held");
}

TEST_F(SessionPrintServiceTest, AutoPrintHoldsAPagePrinterUntilCancelled) {
    MakeSession();
    EXPECT_FALSE(session_->Printing().IsPrinting());
    session_->Printing().ToggleAutoPrint();
    EXPECT_TRUE(session_->Printing().IsPrinting());
    // Turning auto print on asks the host for one page printer straight away, before there is
    // anything to print.
    EXPECT_EQ(host_.Count("page printer"), 1);
    session_->Printing().CancelPrinting();
    EXPECT_FALSE(session_->Printing().IsPrinting());
    ASSERT_EQ(host_.printJobs.size(), 1u);
    // Cancelling must let go of the job as well as end the printing state.
    EXPECT_TRUE(host_.printJobs[0]->released);
}

// The printer port's line takes the settings of the "Printer " options in force.
TEST_F(SessionPrintServiceTest, APrinterPortGetsTheLineSettingsOfTheOptions) {
    // A pseudo-terminal stands in for the printer's serial line. O_NOCTTY keeps it from becoming
    // the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    // The other end can't be opened until the master has been unlocked, so this comes before its
    // name is handed out as the port.
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string port = ::ptsname(master);
    struct Case {
        bool useGlobal;
        speed_t speed;
    };
    // Both sides name the same port and differ only in speed, 9600 for the session and 4800 for
    // the global options, so the speed on the line tells whose settings were used.
    for (const Case& c : {Case{false, B9600}, Case{true, B4800}}) {
        SCOPED_TRACE(c.useGlobal);
        ResetGlobalConfig();
        MakeSession();
        config_->Set(opt::UseGlobalAdvancedPrintSettings, c.useGlobal);
        config_->Set(opt::UsePrinterPort, true);
        YSerialDeviceConfig& line = config_->Option(opt::PrinterPortSettings);
        line.port = YUnicodeString(port.c_str());
        line.baudRate = 9600;
        // The printer port is turned on for both sides in both cases, so the stream is of the port
        // kind whichever side is in force.
        GetGlobalConfig()->Set(opt::global::UsePrinterPort, 1);
        YSerialDeviceConfig& globalLine = GetGlobalConfig()->GetPrinterSerialSettings();
        globalLine.port = YUnicodeString(port.c_str());
        globalLine.baudRate = 4800;
        // Checks the settings worked out from the options first, then below what reached the line,
        // which tells a wrong choice of side from a failure to apply it.
        EXPECT_EQ(SessionPrinting::GetPortSettings(*config_.Get()).BaudRate,
                  c.useGlobal ? 4800u : 9600u);
        // Kept in a variable so that the port is still open when its settings are read through the
        // master.
        const std::shared_ptr<IPrinterStream> stream =
            session_->Printing().CreatePassThroughPrinter();
        ASSERT_EQ(KindOfPrintStream(stream), PrintStreamKind::kPort);
        termios settings{};
        // Both ends of a pseudo-terminal share one set of line settings, so the master shows what
        // the stream set on the other end.
        ASSERT_EQ(::tcgetattr(master, &settings), 0);
        EXPECT_EQ(::cfgetospeed(&settings), c.speed);
    }
    ::close(master);
}

// The page printer and a script's Application.ActivePrinter choose the printer through the
// window, which knows the program's aliases: the page printer with the session's printer
// options, the script with the page settings of the printer in use. A choice the window
// refuses fails the script; a page printer without any printer reports it.
TEST_F(SessionPrintServiceTest, PrintersAreChosenThroughTheWindow) {
    enum class Path { kPagePrinter, kScript };
    // The window column lists the printer requests followed by the reports. "printer Lab 2 9 3" is
    // the printer's name, then orientation 2, paper size 9 and paper source 3. A scriptError of 0
    // means that the script doesn't fail.
    const struct {
        const char* name;
        Path path;
        std::vector<std::u16string> printers;
        int answer;
        std::vector<std::string> window;
        platform::DWORD scriptError;
    } cases[] = {
        {"page printer", Path::kPagePrinter, {u"Laser"}, 1, {"printer Lab 2 9 3"}, 0},
        {"page printer, refused", Path::kPagePrinter, {u"Laser"}, 0, {"printer Lab 2 9 3"}, 0},
        {"page printer without printers",
         Path::kPagePrinter,
         {},
         0,
         {"printer Lab 2 9 3", "report E1000005"},
         0},
        {"script", Path::kScript, {u"Laser"}, 1, {"printer Lab 2 9 3"}, 0},
        {"script, refused", Path::kScript, {u"Laser"}, 0, {"printer Lab 2 9 3"}, 0xE11D000B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by all cases, so its calls are cleared and its answer is set anew
        // each time.
        host_.calls.clear();
        host_.printerAnswer = c.answer;
        // The backend is global to the process; the previous one is kept and put back at the end
        // of the case.
        const std::shared_ptr<platform::PrintBackend> previous = platform::SetPrintBackend(
            std::make_shared<platform::RecordingPrintBackend>(c.printers));
        MakeSession();
        // Makes the session's own printer options, set next, the ones in force.
        config_->Set(opt::UseGlobalPrintSettings, false);
        config_->Set(opt::PrinterName, YUnicodeString(u"Lab"));
        config_->Set(opt::PageOrientation, 2);
        config_->Set(opt::PaperSize, 9);
        config_->Set(opt::PaperSource, 3);
        std::unique_ptr<ScriptException> error;
        if (c.path == Path::kPagePrinter) {
            // A stream is returned in every page printer case, also when the choice is refused or
            // there are no printers at all.
            EXPECT_NE(session_->Printing().CreatePagePrinter(), nullptr);
        } else {
            // The script supplies only a printer name, so orientation, size and source come from
            // the printer in use. Selecting "Laser" with 2, 9 and 3 provides them.
            ASSERT_EQ(platform::SelectPrinter(u"Laser", 2, 9, 3), 1);
            ScriptIoRequests requests(session_->Scripted(), session_->Script());
            SingleStringRequest request(u"Lab");
            ScriptReply reply;
            ScriptOutcome outcome;
            // The request counts as handled even when the window refuses the printer; the refusal
            // is found in outcome.error.
            ASSERT_TRUE(
                requests.HandleImmediate(kRequestPutActivePrinter, &request, reply, outcome));
            // Moved out because the outcome ends with this block, while the error is checked after
            // it.
            error = std::move(outcome.error);
        }
        std::vector<std::string> window = host_.Matching("printer");
        for (const std::string& report : host_.Matching("report")) {
            window.push_back(report);
        }
        EXPECT_EQ(window, c.window);
        EXPECT_EQ(error != nullptr ? error->code : 0, c.scriptError);
        if (error != nullptr) {
            // The error text has to name the printer that was refused.
            EXPECT_NE(error->text.find(u"Lab"), std::u16string::npos);
        }
        platform::SetPrintBackend(previous);
    }
}

// The end of the session's print job reaches the window: the status bar's prompt when lp
// took the job, a report (its code) when lp refused it.
TEST_F(SessionPrintServiceTest, TheWindowLearnsWhetherThePrintSystemTookTheJob) {
    // Each lp is the body of a shell script. Its exit status decides between the two outcomes: 0
    // leads to the status text, 1 to the report.
    const struct {
        const char* lp;
        std::vector<std::string> window;
    } cases[] = {
        {"exit 0", {"status Document sent to the printer."}},
        {"echo 'lp: The printer does not exist.' >&2; exit 1", {"report E1000071"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lp);
        TempFolder temp;
        const std::string lp = temp.Path() + "/lp";
        // The temporary stream is closed at the end of this statement, so the script is completely
        // written before it is made executable and run.
        std::ofstream(lp) << "#!/bin/sh\n" << c.lp << "\n";
        ::chmod(lp.c_str(), 0700);
        const std::shared_ptr<platform::PrintBackend> previous = platform::SetPrintBackend(
            std::make_shared<platform::FilePrintBackend>(temp.Path() + "/spool", lp));
        // The window's choice (the recording host chooses nothing) is the printer "Laser".
        ASSERT_EQ(platform::SelectPrinter(u"Laser", 1, 1, 7), 1);
        MakeSession();
        // Cleared after the session is made, so that only what the print job causes is compared.
        host_.calls.clear();
        {
            // The inner block holds the only reference the test has to the printer, so leaving it
            // releases the printer.
            const std::shared_ptr<IPrinterStream> printer =
                session_->Printing().CreatePagePrinter();
            ASSERT_NE(printer, nullptr);
            printer->PutChar(u'a', 0);
            printer->PutChar(u'\r', 0);
        }  // released: the job ends
        // No messages are pumped and no idle work is run after the release, so the outcome must
        // have reached the host by the time the release returns.
        std::vector<std::string> window = host_.Matching("status");
        for (const std::string& report : host_.Matching("report")) {
            window.push_back(report);
        }
        // Status texts and reports are compared together, so a refused job must not also claim
        // that the document was sent.
        EXPECT_EQ(window, c.window);
        platform::SetPrintBackend(previous);
    }
}

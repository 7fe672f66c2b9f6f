// The application's nested message loops on the test's thread: what each dispatches, when
// it ends, and what it does with WM_QUIT; a window's sessions reach them through the
// window's application host, which also chooses the application's printer for them (with
// the program's printer aliases).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/profile_records.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "report_recorder.h"
#include "terminal/app/application_session_host.h"
#include "terminal/app/message_loops.h"
#include "terminal/app/term_app_interface.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"
#include "terminal/session/script_io_requests.h"
#include "terminal/session/term_session.h"

namespace {

using namespace platform;

// The messages the test window received, in order.
std::vector<UINT>* received = nullptr;

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (received != nullptr && (message == WM_KEYDOWN || message >= WM_USER - 0x100)) {
        received->push_back(message);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class MessageLoopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        received = &messages_;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RecordingProcedure;
        windowClass.lpszClassName = u"Message Loops Test";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, u"Message Loops Test", u"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window_);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        received = nullptr;
    }
    bool QuitWaits() {
        MSG message{};
        return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    }

    HWND window_ = nullptr;
    std::vector<UINT> messages_;
};

constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;

TEST_F(MessageLoopsTest, PumpOnceDispatchesEverythingWaitingAndSaysWhenTheThreadQuits) {
    PostMessageW(window_, kFirst, 0, 0);
    PostMessageW(window_, kSecond, 0, 0);
    EXPECT_FALSE(message_loops::PumpOnce());
    EXPECT_EQ(messages_, (std::vector<UINT>{kFirst, kSecond}));

    // A quit behind other messages ends the pass and stays for the thread's own loop.
    PostMessageW(window_, kFirst, 0, 0);
    PostQuitMessage(3);
    EXPECT_TRUE(message_loops::PumpOnce());
    EXPECT_TRUE(QuitWaits());
}

TEST_F(MessageLoopsTest, AModalLoopRunsWhileItsConditionHoldsAndTakesTheQuit) {
    PostMessageW(window_, kFirst, 0, 0);
    PostMessageW(window_, kSecond, 0, 0);
    int asked = 0;
    // Asked before each wait: yes, yes, then no after the second message.
    EXPECT_EQ(message_loops::RunModalLoop([&asked] { return ++asked < 3 ? 7 : 0; }), 0);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(messages_, (std::vector<UINT>{kFirst, kSecond}));

    PostQuitMessage(0);
    EXPECT_EQ(message_loops::RunModalLoop([] { return 1; }), 0);
    EXPECT_FALSE(QuitWaits());
}

TEST_F(MessageLoopsTest, KeysTypedAheadAreDispatchedBeforeTheModalLoopAsksItsCondition) {
    PostMessageW(window_, WM_KEYDOWN, 0x41, 0);
    PostMessageW(window_, kFirst, 0, 0);
    std::vector<UINT> seenBeforeFirstAsk;
    bool first = true;
    message_loops::RunModalLoop([&] {
        if (first) {
            seenBeforeFirstAsk = messages_;
            first = false;
        }
        return 0;
    });
    EXPECT_EQ(seenBeforeFirstAsk, (std::vector<UINT>{WM_KEYDOWN}));
    // The other message is left for whoever pumps next.
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, nullptr, kFirst, kFirst, PM_NOREMOVE));
}

TEST_F(MessageLoopsTest, OnlyASocketNotificationOfTheConnectEventIsDispatched) {
    const struct {
        LPARAM lParam;
        bool dispatched;
    } cases[] = {{ITermApp::kSocketNotifyEvent, true},
                 {0x00010000 | ITermApp::kSocketNotifyEvent, true},
                 {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lParam);
        messages_.clear();
        PostMessageW(window_, ITermApp::kSocketNotifyMessage, 0, c.lParam);
        message_loops::DispatchSocketNotify();
        EXPECT_EQ(messages_.size(), c.dispatched ? 1u : 0u);
        MSG message{};
        EXPECT_EQ(PeekMessageW(&message, nullptr, ITermApp::kSocketNotifyMessage,
                               ITermApp::kSocketNotifyMessage, PM_REMOVE) != 0,
                  !c.dispatched);
    }
    // Nothing waiting: nothing happens.
    messages_.clear();
    message_loops::DispatchSocketNotify();
    EXPECT_TRUE(messages_.empty());
}

TEST_F(MessageLoopsTest, WaitingOnASessionWithoutAConnectionEndsAtOnce) {
    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
    NullSessionHost host;
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(&host, config.Get(), 24, 80));
    PostMessageW(window_, kFirst, 0, 0);
    int outcome = 5;
    EXPECT_TRUE(message_loops::WaitForSession(*session.Get(), outcome));
    EXPECT_EQ(outcome, 0);
    EXPECT_TRUE(messages_.empty());
}

// The connection is full when the wait begins and takes more after the first message; a
// script's wait also ends when the script stops waiting, a wait of the window's own (a
// paste) only by its connection.
TEST_F(MessageLoopsTest, AWaitOnASessionEndsByItsConnectionOrItsScript) {
    const struct {
        const char* name;
        bool scriptWaitsBefore;
        bool scriptWaitsAfter;
        bool quit;
        bool ended;
        int outcome;
    } cases[] = {
        {"paste", false, false, false, false, 7},
        {"script, connection frees up", true, true, false, false, 7},
        {"script stops waiting", true, false, false, true, -1},
        {"quit", true, true, true, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool scriptWaits = c.scriptWaitsBefore;
        bool full = true;
        message_loops::SessionWaitState state;
        state.isConnected = [] { return true; };
        state.canSend = [&] {
            const bool answer = !full;
            full = false;
            scriptWaits = c.scriptWaitsAfter;
            return answer;
        };
        state.scriptWaits = [&] { return scriptWaits; };
        if (c.quit) {
            PostQuitMessage(3);
        } else {
            PostMessageW(window_, kFirst, 0, 0);
        }
        int outcome = 7;
        EXPECT_EQ(message_loops::WaitForSession(state, outcome), c.ended);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(QuitWaits(), c.quit);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

// The application as a window's sessions see it, recording what they ask.
class RecordingApp final : public ITermApp {
public:
    TermCommandLine& GetCommandLine() override { std::abort(); }
    std::u16string GetConfigFolderPath() override { return {}; }
    std::u16string GetMenuToolbarFile() override { return {}; }
    bool WaitForSession(TermSession&, int&) override { return true; }
    int RunModalLoop(const std::function<int()>& condition) override {
        calls.push_back("loop");
        while (condition() != 0) {
            calls.push_back("pass");
        }
        return 0;
    }
    bool PumpOnce() override { return false; }
    bool LaunchNewInstance(const std::u16string&) override { return false; }
    bool HasDefaultPrinter() override {
        calls.push_back("printer");
        return true;
    }
    void DispatchSocketNotify() override { calls.push_back("notify"); }

    std::vector<std::string> calls;
};

TEST(ApplicationSessionHostTest, AWindowsSessionsReachTheApplicationsLoopsAndPrinter) {
    RecordingApp app;
    ApplicationSessionHost host(app);
    int passes = 2;
    host.RunModalLoop([&passes] { return passes-- > 0; });
    EXPECT_TRUE(host.HasDefaultPrinter());
    host.DispatchOneNotification();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"loop", "pass", "pass", "printer", "notify"}));
}

// "Office" is the system's default printer, "Lab" another.
class ApplicationPrinterTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        previous_ = platform::SetPrintBackend(printers_);
    }
    void TearDown() override {
        platform::SetPrintBackend(previous_);
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    const std::shared_ptr<platform::RecordingPrintBackend> printers_ =
        std::make_shared<platform::RecordingPrintBackend>(
            std::vector<std::u16string>{u"Office", u"Lab"});

private:
    std::shared_ptr<platform::PrintBackend> previous_;
};

TEST_F(ApplicationPrinterTest, ASessionChoosesTheApplicationsPrinterByName) {
    // What the host's "printer" command and scripts ask of the window.
    RecordingApp app;
    ApplicationSessionHost host(app);
    platform::PrinterDefaults chosen;
    EXPECT_EQ(host.SelectPrinter(u"Lab", 2, 9, 3), 1);
    ASSERT_TRUE(platform::GetPrinterDefaults(&chosen));
    EXPECT_EQ(chosen.printerName, u"Lab");
    EXPECT_EQ(chosen.mode.dmOrientation, 2);
    EXPECT_EQ(chosen.mode.dmPaperSize, 9);
    // A printer the system does not know: back to the default printer.
    EXPECT_EQ(host.SelectPrinter(u"Plotter", 2, 9, 3), 0);
    ASSERT_TRUE(platform::GetPrinterDefaults(&chosen));
    EXPECT_EQ(chosen.printerName, u"Office");
}

// A window's session chooses the application's printer through the program's aliases
// ("PRINTER.CFG"), both for its page printer (with the session's printer options) and for
// a script's Application.ActivePrinter (with the page settings of the printer in use): an
// alias names the printer and its page settings and sets the global margins; a printer the
// print system does not know leaves the default printer, which fails the script while the
// page printer prints there; without any printer the page printer reports that it has none.
TEST_F(ApplicationPrinterTest, ASessionsPrinterChoicesGoThroughTheProgramsAliases) {
    WriteBytes("PRINTER.CFG",
               "[Accounts]\r\nPrinter Name=Lab\r\nOrientation=2\r\nPaper Size=9\r\n"
               "Left Margin=3E8\r\n");
    const struct {
        std::u16string printer;
        bool printersExist;
        // The application's printer afterwards (empty: none) with its orientation, paper
        // size and paper source.
        std::u16string chosen;
        std::array<int, 3> mode;
        double leftMargin;
        platform::DWORD pagePrinterReport;
        platform::DWORD scriptError;
    } cases[] = {
        {u"Accounts", true, u"Lab", {2, 9, 3}, 1.0, 0, 0},
        {u"Lab", true, u"Lab", {1, 5, 3}, 0.5, 0, 0},
        {u"Plotter", true, u"Office", {1, 1, 7}, 0.5, 0, 0xE11D000B},
        {u"Lab", false, u"", {}, 0.5, 0xE1000005, 0xE11D000B},
    };
    RecordingApp app;
    ApplicationSessionHost host(app, Path("PRINTER.CFG"));
    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Printing"), nullptr));
    config->Set(opt::UseGlobalPrintSettings, false);
    config->Set(opt::PageOrientation, 1);
    config->Set(opt::PaperSize, 5);
    config->Set(opt::PaperSource, 3);
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(&host, config.Get(), 24, 80));
    for (const bool script : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(platform::FromUtf16(c.printer, platform::CP_UTF8) +
                         (script ? " by a script" : " by the page printer") +
                         (c.printersExist ? "" : " without printers"));
            const std::shared_ptr<platform::RecordingPrintBackend> printers =
                c.printersExist ? printers_
                                : std::make_shared<platform::RecordingPrintBackend>(
                                      std::vector<std::u16string>{});
            platform::SetPrintBackend(printers);
            GetGlobalConfig()->Set(opt::global::PageMargins, YMarginData(0.5, 0.5, 0.5, 0.5));
            ReportRecorder reports;
            if (script) {
                // The printer in use, whose page settings the script's choice keeps.
                if (c.printersExist) {
                    ASSERT_EQ(platform::SelectPrinter(u"Office", 1, 5, 3), 1);
                }
                ScriptIoRequests requests(session->Scripted(), session->Script());
                SingleStringRequest request(c.printer);
                ScriptReply reply;
                ScriptOutcome outcome;
                ASSERT_TRUE(
                    requests.HandleImmediate(kRequestPutActivePrinter, &request, reply, outcome));
                EXPECT_EQ(outcome.error != nullptr ? outcome.error->code : 0, c.scriptError);
                EXPECT_TRUE(reports.codes.empty());
            } else {
                const std::size_t jobs = printers->Jobs().size();
                config->Set(opt::PrinterName, ToYUnicodeString(c.printer));
                std::shared_ptr<IPrinterStream> printer = session->Printing().CreatePagePrinter();
                ASSERT_NE(printer, nullptr);
                printer->PutChar(u'a', 0);
                printer->PutChar(u'\r', 0);
                printer.reset();
                if (c.pagePrinterReport == 0) {
                    ASSERT_EQ(printers->Jobs().size(), jobs + 1);
                    EXPECT_EQ(printers->Jobs().back()->printer, c.chosen);
                    EXPECT_TRUE(reports.codes.empty());
                } else {
                    EXPECT_EQ(printers->Jobs().size(), jobs);
                    EXPECT_EQ(reports.codes, std::vector<platform::DWORD>{c.pagePrinterReport});
                }
            }
            platform::PrinterDefaults chosen;
            ASSERT_EQ(platform::GetPrinterDefaults(&chosen), !c.chosen.empty());
            if (!c.chosen.empty()) {
                EXPECT_EQ(chosen.printerName, c.chosen);
                EXPECT_EQ((std::array<int, 3>{chosen.mode.dmOrientation, chosen.mode.dmPaperSize,
                                              chosen.mode.dmDefaultSource}),
                          c.mode);
            }
            EXPECT_EQ(GetGlobalConfig()->Get(opt::global::PageMargins).left, c.leftMargin);
        }
    }
    session = YUnknownPointer<TermSession>();
}

TEST(ApplicationSessionHostTest, ASessionsReportReachesTheWindowThreadsRouter) {
    // A session's failure (a log that cannot be written, a lost connection) is shown to
    // the user by the router of the window's thread, not dropped.
    ReportRecorder recorder;
    RecordingApp app;
    ApplicationSessionHost host(app);
    host.ReportToUser(YReportMessageParams(0xE1000009));
    EXPECT_EQ(recorder.codes, (std::vector<platform::DWORD>{0xE1000009}));
}

}  // namespace

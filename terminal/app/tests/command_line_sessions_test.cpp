// The sessions a command line opens (the second layer's "/S" and what is left for the
// protocol), against a session database of the test's own: which sessions open, which are
// refused with what report, and the Default session as the fallback choosing its protocol
// from the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/session_protocol_test_support.h"
#include "report_recorder.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/term_command_line.h"

namespace {

class CommandLineSessionsTest : public SessionProtocolTest {
protected:
    void SetUp() override {
        SessionProtocolTest::SetUp();
        SetCurrentAppProductID(kProductOndrel);
        for (const char16_t* name : {u"Telnet", u"RLogin", u"SSH2"}) {
            ConnectProtocolTableElement row;
            row.protocolName = name;
            row.productId = kProductOndrel;
            row.createConfig = SessionProtocolTestFactory<3>;
            rows_.push_back(GetConnectProtocolTable().Add(row));
        }
    }
    void TearDown() override {
        for (const int row : rows_) {
            GetConnectProtocolTable()[row].productId = 0;
            GetConnectProtocolTable()[row].createConfig = nullptr;
        }
        SessionProtocolTest::TearDown();
    }

    std::vector<int> rows_;

    ReportRecorder router_;
};

TEST_F(CommandLineSessionsTest,
       RefusedSessionsAreReportedAndDefaultOpensInsteadWithTheLinesProtocol) {
    const struct {
        const char16_t* line;
        bool succeeded;
        std::vector<platform::DWORD> reports;
        std::string sessions;  // paths, then the first one's protocol
        std::string protocol;
    } cases[] = {
        {u"/S Missing", false, {0xE100001F}, "Default", ""},
        // The Default session named with "/S" is refused, and opened as the fallback.
        {u"/S Default", false, {0xA1000023}, "Default", ""},
        // A protocol chosen on the Default session: "/name" is taken, "name:" stays for it.
        {u"/Telnet host", true, {}, "Default", "Telnet"},
        {u"/S Default /RLOGIN host", false, {0xA1000023}, "Default", "RLogin"},
        {u"telnet://host", true, {}, "Default", "Telnet"},
        // The desktop's links, as a desktop entry passes them.
        {u"\"telnet://me@host:2323\"", true, {}, "Default", "Telnet"},
        {u"ssh://me@host", true, {}, "Default", "SSH2"},
        {u"SSH2://host", true, {}, "Default", "SSH2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(YUnicodeString(c.line)));
        router_.codes.clear();
        CommandLine line;
        YReportMessageParams report;
        ASSERT_TRUE(line.Parse(c.line, report));
        TermCommandLine options;
        std::vector<YUnknownPointer<ISessionConfig>> sessions;
        EXPECT_EQ(options.Process(line, GetGlobalConfig().Get(), sessions), c.succeeded);
        EXPECT_EQ(router_.codes, c.reports);
        std::string paths;
        for (const YUnknownPointer<ISessionConfig>& session : sessions) {
            paths += (paths.empty() ? "" : "|") + SessionProtocolText(session->GetSessionPath());
        }
        EXPECT_EQ(paths, c.sessions);
        if (!c.protocol.empty() && !sessions.empty()) {
            EXPECT_EQ(SessionProtocolText(sessions.front()->GetTerminalProtocol()), c.protocol);
        }
    }
}

// A protocol whose first argument on the command line is the host, and whose sessions can
// connect before they have one (as a serial line does), so that whether a session opens
// turns on the host alone.
class HostArgumentConfig final : public SessionProtocolTestConfig {
public:
    HostArgumentConfig() : SessionProtocolTestConfig(u"Telnet") {}
    ConnectConfig* Clone(ICommonConfig*) const override { return new HostArgumentConfig(*this); }
    int CanConnect() const override { return 1; }
    void ProcessCommandLine(YList<YUnicodeString>& arguments) override {
        if (!arguments.IsEmpty()) {
            SetHostname(arguments.RemoveHead());
        }
    }
};

ConnectConfig* MakeHostArgumentConfig(YProfileKey*, ICommonConfig*) {
    return new HostArgumentConfig();
}

}  // namespace

// A command line another start hands over, as the receiving window reads it: the sessions
// it opens with the tab name each carries, the script with its arguments, and what the
// user is told. A line that opens nothing is either told why (nothing but "/T", or the
// Default session without a host) or dropped quietly after its own reports.
TEST_F(CommandLineSessionsTest, AHandedOverLineOpensItsSessionsOrTellsWhyNot) {
    GetConnectProtocolTable()[rows_.front()].createConfig = MakeHostArgumentConfig;  // Telnet
    for (const char* name : {"A", "B"}) {
        std::ofstream(Native(std::string("config/Sessions/") + name + ".ini"))
            << "S:\"Protocol Name\"=Telnet\r\n";
    }
    const struct {
        const char16_t* line;
        std::string sessions;  // "path host|..." of what opens
        std::string tabName;
        std::string script;  // the path, then each argument, space-separated
        std::vector<platform::DWORD> reports;
    } cases[] = {
        {u"/T", "", "", "", {0xE100002F}},
        {u"/T /TIME", "", "", "", {0xE100002F}},
        {u"/T /N Work", "", "", "", {0xE100002F}},
        {u"/T /ARG", "", "", "", {0xE1040039}},
        // Processing failed: the Default session that stands in has no host.
        {u"/T /S Missing", "", "", "", {0xE100001F}},
        // It failed, but the line's host still reaches the first session.
        {u"/T /S Missing /Telnet far.example", "Default far.example", "", "", {0xE100001F}},
        {u"/T /Telnet far.example", "Default far.example", "", "", {}},
        {u"/N Work /S A /T /S B /SCRIPT /scripts/log.vbs /ARG one a.example /ARG \"two 2\"",
         "A a.example|B ",
         "Work",
         "/scripts/log.vbs one two 2",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(YUnicodeString(c.line)));
        router_.codes.clear();
        YReportMessageParams report;
        const TermCommandLine::HandOver handOver = TermCommandLine::ReadHandOver(c.line, report);
        std::vector<platform::DWORD> reports = router_.codes;
        if (report.GetCode() != 0) {
            reports.push_back(report.GetCode());
        }
        EXPECT_EQ(reports, c.reports);
        std::string sessions;
        for (const YUnknownPointer<ISessionConfig>& session : handOver.sessions) {
            sessions += (sessions.empty() ? "" : "|") +
                        SessionProtocolText(session->GetSessionPath()) + " " +
                        SessionProtocolText(session->GetTermConnectConfig()->GetHostname());
        }
        EXPECT_EQ(sessions, c.sessions);
        EXPECT_EQ(SessionProtocolText(handOver.tabName), c.tabName);
        std::string script = SessionProtocolText(handOver.scriptPath);
        for (const std::u16string& argument : handOver.arguments) {
            script += " " + SessionProtocolText(ToYUnicodeString(argument));
        }
        EXPECT_EQ(script, c.script);
    }
}

TEST_F(CommandLineSessionsTest, OnlyTheProgramsOwnCommandLineChangesTheGlobalOptions) {
    // What the global options hold after a line, as "auto-save x y scheme-kept".
    const auto globals = [](TermCommandLine& options) {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        return std::to_string(global->Get(opt::global::AutoSaveOptions) ? 1 : 0) + " " +
               std::to_string(global->Get(opt::global::XPosition)) + " " +
               std::to_string(global->Get(opt::global::YPosition)) + " " +
               SessionProtocolText(options.GetColorSchemeName());
    };
    const struct {
        const char16_t* line;
        std::string ownStart;  // the global options after the program's own start
    } cases[] = {
        {u"/NOSAVE /S Missing", "0 0 0 "},
        {u"/POS 15 25 host", "1 15 25 "},
        {u"/COLOR_SCHEME Traditional host", "1 0 0 Traditional"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(YUnicodeString(c.line)));
        for (const bool handedOver : {true, false}) {
            SCOPED_TRACE(handedOver ? "handed over" : "own start");
            ResetGlobalConfig();
            {
                const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
                YLock lock(global.Get());
                global->Set(opt::global::AutoSaveOptions, true);
                global->Set(opt::global::XPosition, 0);
                global->Set(opt::global::YPosition, 0);
            }
            router_.codes.clear();
            std::vector<YUnknownPointer<ISessionConfig>> sessions;
            TermCommandLine options;
            if (handedOver) {
                YReportMessageParams report;
                ASSERT_TRUE(TermCommandLine::ProcessHandedOver(std::u16string(u"/T ") + c.line,
                                                               sessions, report));
                // Each refused option is reported once; the running instance keeps its own.
                EXPECT_EQ(std::count(router_.codes.begin(), router_.codes.end(), 0xA100003Du), 1);
                EXPECT_EQ(globals(options), "1 0 0 ");
            } else {
                CommandLine line;
                YReportMessageParams report;
                ASSERT_TRUE(line.Parse(c.line, report));
                options.Process(line, GetGlobalConfig().Get(), sessions);
                EXPECT_EQ(std::count(router_.codes.begin(), router_.codes.end(), 0xA100003Du), 0);
                EXPECT_EQ(globals(options), c.ownStart);
            }
            // Either way the line still opens its session.
            EXPECT_EQ(sessions.size(), 1u);
        }
    }
}

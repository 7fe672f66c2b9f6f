// The sessions a command line opens (the second layer's "/S" and what is left for the
// protocol), against a session database of the test's own: which sessions open, which are
// refused with what report, and the Default session as the fallback choosing its protocol
// from the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        for (const char16_t* name : {u"Telnet", u"RLogin"}) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(YUnicodeString(c.line)));
        router_.codes.clear();
        CommandLine line;
        YReportMessageParams report;
        ASSERT_TRUE(line.Parse(c.line, report));
        TermCommandLine options;
        std::vector<YUnknownPointer<ISessionConfig>> sessions;
        EXPECT_EQ(options.Process(line, sessions), c.succeeded);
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

}  // namespace

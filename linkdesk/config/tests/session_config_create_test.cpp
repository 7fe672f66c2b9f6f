// Sessions made from what a user types to open a file transfer: a host name or address
// takes the Default session's transfer protocol, a URL chooses its own; the connection's
// host, port, user, password, folder and transfer type come out of the text.
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/session_protocol_test_support.h"
#include "linkdesk/messages.h"

namespace {

class SessionCreateTest : public SessionProtocolTest {
protected:
    void SetUp() override {
        SessionProtocolTest::SetUp();
        Store("Global.ini", "S:\"Anonymous Password\"=guest@example.org\r\n");
        ResetGlobalConfig();
    }
    void StoreDefault(const std::string& protocol) {
        Store("Sessions/Default.ini",
              "D:\"Is Session\"=00000001\r\nS:\"Transfer Protocol Name\"=" + protocol + "\r\n");
    }
};

TEST_F(SessionCreateTest, TheTextGivesTheConnectionOfTheTransferSession) {
    const struct {
        const char* defaultProtocol;
        const char16_t* text;
        const char* protocol;
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* folder;
        int transferType;
    } cases[] = {
        // A numeric address is a host, never a URL: the Default session's protocol.
        {"SFTP", u"192.0.2.7", "SFTP", "192.0.2.7", 22, "", "", "", -1},
        {"SFTP", u"2001:db8::5", "SFTP", "2001:db8::5", 22, "", "", "", -1},
        {"FTP", u"192.0.2.7", "FTP", "192.0.2.7", 21, "anonymous", "guest@example.org", "", -1},
        // A name that is not a URL is a host as well.
        {"FTP", u"files.example.org", "FTP", "files.example.org", 21, "anonymous",
         "guest@example.org", "", -1},
        // A URL chooses the protocol, its type suffix the transfer type; the folder is
        // the URL's path below the login folder.
        {"SFTP", u"ftp://files.example.org/pub/readme.txt; type = a", "FTP", "files.example.org",
         21, "anonymous", "guest@example.org", "pub/readme.txt", 1},
        {"SFTP", u"ftp://ann:secret@files.example.org:2121/pub;type=i", "FTP", "files.example.org",
         2121, "ann", "secret", "pub", 2},
        {"SFTP", u"ftp://files.example.org/pub;type=x", "FTP", "files.example.org", 21, "anonymous",
         "guest@example.org", "pub", -1},
        {"FTP", u"sftp://ann@host.example.org/home/ann", "SFTP", "host.example.org", 22, "ann", "",
         "home/ann", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(c.text) + " on " + c.defaultProtocol);
        StoreDefault(c.defaultProtocol);
        const std::string storedDefault = Stored("Sessions/Default.ini");
        YReportMessageParams report(0xE1040067);
        int transferType = 0;
        YUnknownPointer<ISessionConfig> made(CreateSessionConfig(c.text, transferType, report),
                                             true);
        ASSERT_TRUE(made.IsValid()) << std::hex << report.GetCode();
        EXPECT_EQ(report.GetCode(), 0u);
        EXPECT_EQ(transferType, c.transferType);
        EXPECT_EQ(SessionProtocolText(made->GetTransferProtocol()), c.protocol);
        auto* config = dynamic_cast<SessionProtocolTestConfig*>(made->GetTransferConnectConfig());
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(SessionProtocolText(config->GetHostname()), c.host);
        EXPECT_EQ(config->GetPort(), c.port);
        EXPECT_EQ(SessionProtocolText(config->GetUsername()), c.user);
        EXPECT_EQ(SessionProtocolText(config->GetPassword()), c.password);
        EXPECT_EQ(config->IsPasswordValid(), std::string(c.password) != "");
        EXPECT_EQ(SessionProtocolText(config->GetInitialDirectory()), c.folder);
        // The Default session lends its settings and is left as it was stored.
        EXPECT_EQ(Stored("Sessions/Default.ini"), storedDefault);
    }
}

TEST_F(SessionCreateTest, ATextThatNoLoadedProtocolServesGivesNoSession) {
    StoreDefault("SFTP");
    const struct {
        const char16_t* text;
        platform::DWORD code;
        const char* insert;
    } cases[] = {
        {u"", 0xE1040067, nullptr},
        {u"gopher://host.example.org/", 0xE1040069, "gopher"},
        {u"ftp://[::1", 0xE1040068, nullptr},
        // A scheme that is known, but no protocol row serves it.
        {u"ftps://host.example.org/", LDK_E_PROTOCOL_NOT_SUPPORTED, "FTP/SSL (implicit)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(c.text));
        YReportMessageParams report;
        int transferType = 7;
        EXPECT_EQ(CreateSessionConfig(c.text, transferType, report), nullptr);
        EXPECT_EQ(report.GetCode(), c.code);
        if (c.insert != nullptr) {
            ASSERT_EQ(report.GetInsertCount(), 1);
            EXPECT_EQ(SessionProtocolText(report.GetInserts()[0]), c.insert);
        }
    }
}

}  // namespace

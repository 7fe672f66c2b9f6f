// A session's connection as the connect dialog, sibling programs and the file-transfer
// program see it: the description under its name, the arguments that open it elsewhere,
// the side that matters to the running program, and the transfer side's host and login.
#include <gtest/gtest.h>

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/session_protocol_test_support.h"
#include "linkdesk/values/application_name.h"
#include "linkdesk/values/profile_multi_line.h"

namespace {

class SessionSidesTest : public SessionProtocolTest {
protected:
    // A session without a key on the given protocols, with hosts on both sides.
    static YUnknownPointer<SessionConfig> Make(const char16_t* name, const char16_t* terminal,
                                               const char16_t* transfer) {
        YUnknownPointer<SessionConfig> config(new SessionConfig(name, nullptr), true);
        config->SetTerminalProtocol(terminal);
        config->SetTransferProtocol(transfer);
        return config;
    }
    static void SetHost(ConnectConfig* config, const char16_t* host) {
        if (config != nullptr) {
            config->SetHostname(host);
        }
    }
};

}  // namespace

TEST_F(SessionSidesTest, TheDescriptionNamesTheHostByProtocolAndAddsTheSessionsDescription) {
    const struct {
        const char16_t* terminal;
        const char16_t* terminalHost;
        const char16_t* transfer;
        const char16_t* transferHost;
        const char16_t* description;  // lines joined by LF
        const char16_t* expected;
    } cases[] = {
        {u"SSH2", u"shell.example.org", u"SFTP", u"files", u"", u"Hostname: shell.example.org"},
        {u"Serial", u"/dev/ttyS0", u"SFTP", u"", u"", u"Port: /dev/ttyS0"},
        {u"TAPI", u"555 0100", u"SFTP", u"", u"", u"Phone number: 555 0100"},
        {u"SSH2", u"", u"FTP", u"ftp.example.org", u"", u"Hostname: ftp.example.org"},
        {u"Nothing", u"", u"FTP", u"ftp.example.org", u"", u"Hostname: ftp.example.org"},
        {u"SSH2", u"h", u"SFTP", u"", u"first\nsecond", u"Hostname: h\nfirst\r\nsecond"},
        {u"Nothing", u"", u"Nothing", u"", u"unseen", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SessionProtocolText(c.expected));
        auto config = Make(u"S", c.terminal, c.transfer);
        SetHost(config->GetTermConnectConfig(), c.terminalHost);
        SetHost(config->GetTransferConnectConfig(), c.transferHost);
        dynamic_cast<YProfileMultiLineString*>(config->GetOption(u"Description"))
            ->SetText(c.description);
        EXPECT_EQ(SessionProtocolText(config->GetConnectDialogDescription()),
                  SessionProtocolText(c.expected));
    }
}

TEST_F(SessionSidesTest, TheCommandLinePassesTheConnectionOfADefaultSessionThatCanConnect) {
    // The Default session passes its connection's own arguments, after the firewall's.
    auto defaults = Make(u"Default", u"SSH2", u"SFTP");
    ASSERT_TRUE(defaults->IsDefaultSession());
    EXPECT_EQ(SessionProtocolText(defaults->CommandLine()), "/S \"Default\"")
        << "without a host it cannot connect";
    SetHost(defaults->GetTermConnectConfig(), u"h");
    EXPECT_EQ(SessionProtocolText(defaults->CommandLine()), "/SSH2 h");
    defaults->SetFirewallName(u"Office");
    EXPECT_EQ(SessionProtocolText(defaults->CommandLine()), "/FIREWALL /SSH2 h");

    // A stored session names itself, unless it was opened as the Default session and then
    // given another protocol, which carries the flag on.
    auto stored = Make(u"Name", u"SSH2", u"SFTP");
    stored->SetSessionPath(u"Folder\\Name");
    SetHost(stored->GetTermConnectConfig(), u"h");
    EXPECT_EQ(SessionProtocolText(stored->CommandLine()), "/S \"Folder\\Name\"");
    stored->IsDefaultSession(1);
    EXPECT_EQ(SessionProtocolText(stored->CommandLine()), "/S \"Folder\\Name\"");
    stored->SetTerminalProtocol(u"Serial");
    SetHost(stored->GetTermConnectConfig(), u"/dev/ttyS1");
    EXPECT_EQ(SessionProtocolText(stored->CommandLine()), "/Serial /dev/ttyS1");
}

TEST_F(SessionSidesTest, TheRelevantSideFollowsTheRunningProgram) {
    auto config = Make(u"S", u"SSH2", u"SFTP");
    SetHost(config->GetTermConnectConfig(), u"terminal");
    SetHost(config->GetTransferConnectConfig(), u"transfer");
    const struct {
        const char16_t* application;  // null: none given
        const char* protocol;
        const char* host;
    } cases[] = {
        {nullptr, "SSH2", "terminal"},
        {u"Ondrel", "SSH2", "terminal"},
        {u"Quelltern 7", "SSH2", "terminal"},
        {u"Ferrowin", "SFTP", "transfer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        SetLibraryApplicationName(YUnicodeString(c.application != nullptr ? c.application : u""));
        EXPECT_EQ(SessionProtocolText(config->GetRelevantProtocol()), c.protocol);
        ASSERT_NE(config->GetRelevantConnectConfig(), nullptr);
        EXPECT_EQ(SessionProtocolText(config->GetRelevantConnectConfig()->GetHostname()), c.host);
    }
    SetLibraryApplicationName(u"Ferrowin");
    config->SetRelevantProtocol(u"FTP");
    SetLibraryApplicationName(YUnicodeString());
    EXPECT_EQ(SessionProtocolText(config->GetTransferProtocol()), "FTP");
    EXPECT_EQ(SessionProtocolText(config->GetTerminalProtocol()), "SSH2");
    config->SetRelevantProtocol(u"Serial");
    EXPECT_EQ(SessionProtocolText(config->GetTerminalProtocol()), "Serial");
}

TEST_F(SessionSidesTest, TheTransferSideGivesHostPortAndAnonymousLogin) {
    const struct {
        const char16_t* protocol;
        const char16_t* user;
        int anonymous;
    } logins[] = {
        {u"FTP", u"anonymous", 1},  {u"FTP", u"FTP", 1},     {u"FTP", u"bob", 0},
        {u"SFTP", u"anonymous", 0}, {u"Nothing", u"ftp", 0},
    };
    for (const auto& c : logins) {
        SCOPED_TRACE(SessionProtocolText(c.user));
        auto config = Make(u"S", u"SSH2", c.protocol);
        if (ConnectConfig* transfer = config->GetTransferConnectConfig()) {
            transfer->SetUsername(c.user);
            transfer->SetHostname(u"files.example.org");
            transfer->SetPort(2121);
        }
        EXPECT_EQ(config->IsAnonymousLogin(), c.anonymous);
        const bool hasTransfer = config->GetTransferConnectConfig() != nullptr;
        EXPECT_EQ(SessionProtocolText(config->HostAddress()),
                  hasTransfer ? "files.example.org" : "");
        EXPECT_EQ(config->HostPort(), hasTransfer ? 2121 : -1);
    }
}

TEST_F(SessionSidesTest, TheTransferSideCanBeTakenFromAnotherSession) {
    auto source = Make(u"Source", u"SSH2", u"FTP");
    SetHost(source->GetTransferConnectConfig(), u"ftp.example.org");
    auto config = Make(u"S", u"Serial", u"SFTP");
    SetHost(config->GetTermConnectConfig(), u"/dev/ttyS0");
    config->SetTransferConnectConfig(source.Get());
    EXPECT_EQ(SessionProtocolText(config->GetTransferProtocol()), "FTP");
    EXPECT_EQ(SessionProtocolText(config->HostAddress()), "ftp.example.org");
    EXPECT_EQ(SessionProtocolText(config->GetTerminalProtocol()), "Serial");

    // A copy: later changes of the source stay there.
    SetHost(source->GetTransferConnectConfig(), u"changed");
    EXPECT_EQ(SessionProtocolText(config->HostAddress()), "ftp.example.org");
    config->SetTransferConnectConfig(config.Get());
    EXPECT_EQ(SessionProtocolText(config->HostAddress()), "ftp.example.org");
}

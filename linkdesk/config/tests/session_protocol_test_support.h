// Shared by the tests that run whole sessions with protocols behind them (sessions made
// from a transfer URL, sessions moved onto a U3 drive): a protocol configuration of the
// test's own that keeps what it is given in memory, rows for it appended to the process's
// protocol table, and those rows retired again when the test ends.
//
// The process's table only ever grows, and a session takes the last row of a name, so the
// rows appended here win over rows other tests left behind; retired rows belong to no side
// afterwards, so later tests see the table as if they had never been there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/text.h"

inline std::string SessionProtocolText(const YUnicodeString& text) {
    return platform::FromUtf16(static_cast<const char16_t*>(text), platform::CP_UTF8);
}

// A protocol's settings as the session sets them; CopyAndUpdatePaths is recorded.
class SessionProtocolTestConfig : public ConnectConfig {
public:
    explicit SessionProtocolTestConfig(const char16_t* protocol) : protocol_(protocol) {}

    ConnectConfig* Clone(ICommonConfig*) const override {
        return new SessionProtocolTestConfig(*this);
    }
    void CopyAndUpdatePaths(const YUnicodeString& folder) override {
        movedTo.push_back(SessionProtocolText(protocol_) + " " + SessionProtocolText(folder));
    }
    YUnicodeString GetHostname() const override { return host_; }
    void SetHostname(const char16_t* host) override { host_ = host; }
    YUnicodeString GetUsername() const override { return user_; }
    void SetUsername(const char16_t* user) override { user_ = user; }
    YUnicodeString GetPassword() const override { return password_; }
    void SetPassword(const char16_t* password) override { password_ = password; }
    int GetPort() const override { return port_; }
    void SetPort(int port) override { port_ = port; }
    bool IsPasswordValid() const override { return passwordValid_; }
    void SetPasswordValid(bool valid) override { passwordValid_ = valid; }
    YUnicodeString GetInitialDirectory() const override { return folder_; }
    void SetInitialDirectory(const char16_t* folder) override { folder_ = folder; }
    // A host is enough to connect; the arguments are "/<protocol> <host>".
    int CanConnect() const override { return host_.IsEmpty() ? 0 : 1; }
    YUnicodeString CommandLine() override {
        return YUnicodeString(u"/") + protocol_ + u" " + host_;
    }
    YUnicodeString GetFirewallName() override { return firewall_; }
    void SetFirewallName(const char16_t* name) override { firewall_ = name; }

    // "<protocol> <folder>" for each CopyAndUpdatePaths, in order, of every instance.
    static inline std::vector<std::string> movedTo;

private:
    YUnicodeString protocol_;
    YUnicodeString host_;
    YUnicodeString user_;
    YUnicodeString password_;
    int port_ = -1;
    bool passwordValid_ = false;
    YUnicodeString folder_;
    YUnicodeString firewall_ = u"None";
};

constexpr const char16_t* kSessionProtocolTestNames[] = {u"SSH2", u"SFTP", u"FTP", u"Serial",
                                                         u"TAPI"};

template <int N>
ConnectConfig* SessionProtocolTestFactory(YProfileKey*, ICommonConfig*) {
    return new SessionProtocolTestConfig(kSessionProtocolTestNames[N]);
}

// A configuration folder as the default store, and the rows "SSH2", "Serial" and "TAPI"
// (terminal side), "SFTP" and "FTP" (transfer side) served by the test configuration.
class SessionProtocolTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        SessionProtocolTestConfig::movedTo.clear();
        AddRow(kProductQuelltern, SessionProtocolTestFactory<0>);
        AddRow(kProductFerrowin, SessionProtocolTestFactory<1>);
        AddRow(kProductFerrowin, SessionProtocolTestFactory<2>);
        AddRow(kProductQuelltern, SessionProtocolTestFactory<3>);
        AddRow(kProductQuelltern, SessionProtocolTestFactory<4>);
        std::filesystem::create_directories(Native("config/Sessions"));
    }
    void TearDown() override {
        ConnectProtocolTable& table = GetConnectProtocolTable();
        for (const int row : rows_) {
            table[row].productId = 0;
            table[row].createConfig = nullptr;
        }
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

private:
    void AddRow(int product, ConnectConfigFactory factory) {
        ConnectProtocolTableElement row;
        row.protocolName = kSessionProtocolTestNames[rows_.size()];
        row.productId = product;
        row.createConfig = factory;
        rows_.push_back(GetConnectProtocolTable().Add(row));
    }

    std::vector<int> rows_;
};

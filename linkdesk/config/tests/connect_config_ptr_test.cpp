// One side of a session and its protocol configurations: which protocol a stored name
// selects, switching protocols with the values carried over, checkpoints and rollbacks,
// saving, copies and sharing the session's common settings.
//
// The protocol table is the test's own: a test configuration per protocol that keeps one
// stored value ("<protocol> Setting") and carries it to the next protocol as "Setting".
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "linkdesk/config/common_config.h"
#include "linkdesk/config/connect_config_ptr.h"
#include "linkdesk/config/none_config.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "profile/profile_store.h"

namespace {

// What the test configurations did.
struct ConnectTestLog {
    // Only the constructor that reads a key adds a name, so clones are missing here and a
    // NoneConfig does not appear either.
    std::vector<std::string> created;  // protocol names in order of creation
    int saveToMapCalls = 0;
    int clones = 0;
};
// Global because the factories receive just a key and a common configuration, with no way to pass
// a log. Tests clear it or read it as a running total.
ConnectTestLog connectTestLog;

std::string ConnectText(const YUnicodeString& text) {
    return std::string(YString(text));
}

class ConnectTestConfig : public ConnectConfig {
public:
    // The protocol's name is also the prefix of its stored value, so "SSH2" reads "SSH2 Setting",
    // with "default" if nothing is stored. Here common must not be null, unlike in the cloning
    // constructor.
    ConnectTestConfig(const char16_t* protocol, YProfileKey* key, ICommonConfig* common)
        : protocol_(protocol), remoteHost_(common->GetRemoteHostConfig(key), true) {
        setting_.Init(key, protocol_ + u" Setting", YUnicodeString(u"default"));
        connectTestLog.created.push_back(ConnectText(protocol_));
    }
    // A clone onto no common configuration holds no remote host. (g++ 12, optimising,
    // guesses that a None configuration's Clone (nullptr) may be this one's and warned of
    // the null pointer otherwise.)
    ConnectTestConfig(const ConnectTestConfig& other, ICommonConfig* common)
        : ConnectConfig(other),
          protocol_(other.protocol_),
          setting_(other.setting_),
          remoteHost_(common != nullptr ? common->GetRemoteHostConfig(nullptr) : nullptr, true) {
        ++connectTestLog.clones;
    }

    using ConnectConfig::Lookup;
    ConnectConfig* Clone(ICommonConfig* common) const override {
        return new ConnectTestConfig(*this, common);
    }
    // The answer is that of the one stored value. The remote host is not written here, so a
    // changed host name does not reach the file through this method.
    bool Save(YProfileKey* key, bool force) override {
        SaveHook(key, force);
        return setting_.Save(key, force);
    }
    // Covers the setting alone: a changed host name does not make the configuration modified.
    bool IsModified() const override { return setting_.IsModified(); }
    void Checkpoint() override { setting_.Checkpoint(); }
    void Rollback() override { setting_.Rollback(); }
    // A source of another type is ignored, and so is null, because the cast then gives null.
    void ApplyDelta(const YProfileData* source) override {
        if (const auto* other = dynamic_cast<const ConnectTestConfig*>(source)) {
            setting_.ApplyDelta(&other->setting_);
        }
    }
    void SaveToMap(ConnectCarryOverMap& map) override {
        ++connectTestLog.saveToMapCalls;
        // The key has no protocol prefix, which lets the next protocol find the value under a name
        // both know.
        map.SetAt(u"Setting", setting_.GetValue());
    }
    void LoadFromMap(const ConnectCarryOverMap& map) override {
        YUnicodeString value;
        // If the map has no such entry, the stored or default value stays.
        if (map.Lookup(u"Setting", value)) {
            setting_.SetValue(value);
        }
    }
    YUnicodeString GetHostname() const override { return remoteHost_->GetHostname(); }
    void SetHostname(const char16_t* host) override { remoteHost_->SetHostname(host); }

    std::string Protocol() const { return ConnectText(protocol_); }
    std::string Setting() const { return ConnectText(setting_.GetValue()); }
    void SetSetting(const char16_t* value) { setting_.SetValue(YUnicodeString(value)); }

private:
    YUnicodeString protocol_;
    YProfileString setting_;
    // Configurations made from the same common object share this host, so a host name set under
    // one protocol is seen under the others without passing through the map.
    YUnknownPointer<IRemoteHostConfig> remoteHost_;
};

// The index is the template argument of ConnectTestFactory, so the order must match the rows added
// in SetUp: 0 is SFTP, 1 is SSH2 and so on to 6, SSH1.
constexpr const char16_t* kConnectTestProtocols[] = {u"SFTP", u"SSH2", u"Telnet", u"TAPI",
                                                     u"None", u"FTP",  u"SSH1"};

template <int N>
ConnectConfig* ConnectTestFactory(YProfileKey* key, ICommonConfig* common) {
    // A factory is not told which row it serves. Instantiating it per index gives each protocol a
    // function of its own that knows its name.
    return new ConnectTestConfig(kConnectTestProtocols[N], key, common);
}

// Has a function but makes nothing, which is a different case from a row whose factory is null.
// Both must leave the holder without a configuration.
ConnectConfig* ConnectRefusingFactory(YProfileKey*, ICommonConfig*) {
    return nullptr;
}

// The name of the holder's current configuration: the protocol of a test configuration,
// "NoneConfig", or "(none)".
std::string ConnectCurrent(const ConnectConfigPtr& holder) {
    ConnectConfig* config = holder.GetConnectConfig();
    if (const auto* test = dynamic_cast<const ConnectTestConfig*>(config)) {
        return test->Protocol();
    }
    // A null configuration fails both casts and ends as "(none)".
    return dynamic_cast<const NoneConfig*>(config) != nullptr ? "NoneConfig" : "(none)";
}

ConnectTestConfig& ConnectCurrentTest(const ConnectConfigPtr& holder) {
    auto* config = dynamic_cast<ConnectTestConfig*>(holder.GetConnectConfig());
    if (config == nullptr) {
        // Throwing ends the test at once instead of letting it go on with a null reference.
        throw std::logic_error("no test configuration is current");
    }
    return *config;
}

constexpr int kConnectTerminal = ConnectConfigPtr::kTerminalSide;
constexpr int kConnectTransfer = ConnectConfigPtr::kTransferSide;

class ConnectConfigPtrTest : public FirewallFolderTest {
protected:
    void SetUp() override {
        FirewallFolderTest::SetUp();
        // The log starts afresh for each test; tests that load several times clear it themselves.
        connectTestLog = ConnectTestLog();
        // The transfer side's first row comes first: the terminal side must skip it.
        AddRow(u"SFTP", 6, ConnectTestFactory<0>);
        AddRow(u"SSH2", 3, ConnectTestFactory<1>);
        AddRow(u"Telnet", 3, ConnectTestFactory<2>);
        AddRow(u"TAPI", 3, ConnectTestFactory<3>);
        // Serial is a known name without a factory, and RLogin below is one whose factory answers
        // null.
        AddRow(u"Serial", 3, nullptr);
        AddRow(u"RLogin", 3, ConnectRefusingFactory);
        // The name "None" appears once for each side with a different factory, so choosing by name
        // alone would give one side the wrong configuration.
        AddRow(u"None", 3, NoneConfig::Create);
        AddRow(u"None", 6, ConnectTestFactory<4>);
        AddRow(u"FTP", 6, ConnectTestFactory<5>);
        AddRow(u"SSH1", 7, ConnectTestFactory<6>);  // a product of neither side
    }
    void AddRow(const char16_t* name, int product, ConnectConfigFactory factory) {
        ConnectProtocolTableElement row;
        row.protocolName = name;
        row.productId = product;
        row.createConfig = factory;
        table_.Add(row);
    }

    // Rewrites the session file on each call, but common_ stays the same within a test. Its remote
    // host is made once, so a second Load in the same test keeps the host name of the first.
    std::unique_ptr<ConnectConfigPtr> Load(const std::string& lines, int side = kConnectTerminal) {
        std::filesystem::create_directories(Native("config/Sessions"));
        Store("Sessions/Host.ini", lines);
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\Host");
        // The key is closed on return, so the holder must not depend on it later, while common_
        // and table_ live as long as the fixture.
        return std::make_unique<ConnectConfigPtr>(&key, side, &common_, table_);
    }
    // Saves without force, so only changed values are written, to the same key that Load read.
    bool Save(ConnectConfigPtr& holder) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\Host");
        return holder.Save(&key, false);
    }
    std::string StoredSession() { return Stored("Sessions/Host.ini"); }

    ConnectProtocolTable table_;
    CommonConfig common_;
};

// The two protocols store different values, so a test can tell a value carried over from one that
// was read: "alpha" belongs to SSH2 and "beta" to Telnet.
constexpr char kConnectSsh2Session[] =
    "S:\"Protocol Name\"=SSH2\r\nS:\"SSH2 Setting\"=alpha\r\nS:\"Telnet Setting\"=beta\r\n"
    "S:\"Hostname\"=host\r\n";

}  // namespace

// Loading matches names without regard to case and keeps the stored spelling, as with "ssh2". A
// name that is unknown or belongs to the other side falls back to the side's first row, SSH2 or
// SFTP. Serial, RLogin and SSH1 keep their name but have no configuration.
TEST_F(ConnectConfigPtrTest, TheStoredNameSelectsARowOfTheSideWithoutChangingTheFile) {
    const struct {
        const char* session;
        int side;
        const char* protocol;
        const char* current;
        // True only for a name stored as empty text. A missing name also falls back to SSH2 but is
        // not blank.
        bool blank;
        // The selected row is made first and the side's other rows follow in table order. TAPI is
        // made only if it is the selected one: "TAPI SSH2 Telnet" against "SSH2 Telnet".
        // NoneConfig and the refused rows do not log.
        const char* created;
    } cases[] = {
        {"S:\"Protocol Name\"=ssh2\r\n", kConnectTerminal, "ssh2", "SSH2", false, "SSH2 Telnet"},
        {"S:\"Protocol Name\"=Gopher\r\n", kConnectTerminal, "SSH2", "SSH2", false, "SSH2 Telnet"},
        {"S:\"Protocol Name\"=SFTP\r\n", kConnectTerminal, "SSH2", "SSH2", false, "SSH2 Telnet"},
        {"S:\"Protocol Name\"=\r\n", kConnectTerminal, "SSH2", "SSH2", true, "SSH2 Telnet"},
        {"S:\"Hostname\"=host\r\n", kConnectTerminal, "SSH2", "SSH2", false, "SSH2 Telnet"},
        {"S:\"Protocol Name\"=TAPI\r\n", kConnectTerminal, "TAPI", "TAPI", false,
         "TAPI SSH2 Telnet"},
        {"S:\"Protocol Name\"=none\r\n", kConnectTerminal, "none", "NoneConfig", false,
         "SSH2 Telnet"},
        {"S:\"Protocol Name\"=Serial\r\n", kConnectTerminal, "Serial", "(none)", false,
         "SSH2 Telnet"},
        {"S:\"Protocol Name\"=RLogin\r\n", kConnectTerminal, "RLogin", "(none)", false,
         "SSH2 Telnet"},
        {"S:\"Protocol Name\"=SSH1\r\n", kConnectTerminal, "SSH1", "(none)", false, "SSH2 Telnet"},
        {"S:\"Transfer Protocol Name\"=ftp\r\n", kConnectTransfer, "ftp", "FTP", false,
         "FTP SFTP None"},
        {"S:\"Transfer Protocol Name\"=SSH2\r\n", kConnectTransfer, "SFTP", "SFTP", false,
         "SFTP None FTP"},
        {"S:\"Protocol Name\"=FTP\r\n", kConnectTransfer, "SFTP", "SFTP", false, "SFTP None FTP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        connectTestLog = ConnectTestLog();
        std::filesystem::create_directories(Native("config/Sessions"));
        // Written before the snapshot is taken. Load stores the same text again, so any difference
        // at the end comes from the holder.
        Store("Sessions/Host.ini", c.session);
        const auto before = ConfigurationFiles();
        auto holder = Load(c.session, c.side);
        EXPECT_EQ(ConnectText(holder->Protocol()), c.protocol);
        EXPECT_EQ(ConnectCurrent(*holder), c.current);
        EXPECT_EQ(holder->ProtocolWasBlank(), c.blank);
        std::string created;
        for (const std::string& name : connectTestLog.created) {
            created += (created.empty() ? "" : " ") + name;
        }
        EXPECT_EQ(created, c.created);
        // The holder is destroyed before the files are compared, so a write made while it is
        // destroyed would be noticed too.
        holder.reset();
        EXPECT_EQ(ConfigurationFiles(), before);
    }
}

TEST_F(ConnectConfigPtrTest, SwitchingKeepsEachObjectAndCarriesSharedValuesBothWays) {
    auto holder = Load(kConnectSsh2Session);
    // Kept as a pointer to show later that switching away and back returns this very object and
    // not a new one.
    ConnectTestConfig* ssh2 = &ConnectCurrentTest(*holder);
    EXPECT_EQ(ssh2->Setting(), "alpha");

    // SSH2 puts "alpha" into the map and Telnet takes it from there, which replaces the "beta"
    // that Telnet had read from the file.
    holder->SetProtocol(u"Telnet", &common_);
    ConnectTestConfig& telnet = ConnectCurrentTest(*holder);
    EXPECT_EQ(telnet.Protocol(), "Telnet");
    EXPECT_EQ(telnet.Setting(), "alpha");  // carried over the stored "beta"
    // The map of the test configuration carries no host. The name arrives because both
    // configurations use the host of common_.
    EXPECT_EQ(ConnectText(telnet.GetHostname()), "host");
    telnet.SetSetting(u"gamma");
    telnet.SetHostname(u"other");

    holder->SetProtocol(u"SSH2", &common_);
    EXPECT_EQ(&ConnectCurrentTest(*holder), ssh2);
    EXPECT_EQ(ssh2->Setting(), "gamma");
    EXPECT_EQ(ConnectText(ssh2->GetHostname()), "other");
    // Both were made while loading, so the two switches added nothing.
    EXPECT_EQ(connectTestLog.created, (std::vector<std::string>{"SSH2", "Telnet"}));
    // One call for each real switch, made on the configuration being left.
    EXPECT_EQ(connectTestLog.saveToMapCalls, 2);

    // The current name again changes nothing, and the map is left alone.
    holder->SetProtocol(u"SSH2", &common_);
    EXPECT_EQ(connectTestLog.saveToMapCalls, 2);
    EXPECT_EQ(&ConnectCurrentTest(*holder), ssh2);
}

// Unlike loading, SetProtocol has no fallback: a name that matches no row of the side leaves the
// holder without a configuration. SSH1 belongs to neither side, and "telnet" differs from the
// row's name in case.
TEST_F(ConnectConfigPtrTest, SetProtocolChoosesOnlyRowsOfItsOwnSide) {
    const struct {
        int side;
        const char16_t* name;
        const char* current;
    } cases[] = {
        {kConnectTerminal, u"None", "NoneConfig"},  // not the transfer side's "None" row
        {kConnectTerminal, u"SFTP", "(none)"},     {kConnectTerminal, u"SSH1", "(none)"},
        {kConnectTerminal, u"telnet", "(none)"},  // names compare exactly here
        {kConnectTerminal, u"TAPI", "TAPI"},      // made now, with the plug-in's defaults
        {kConnectTransfer, u"None", "None"},       {kConnectTransfer, u"SSH2", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(c.name) + " side " + std::to_string(c.side));
        auto holder = Load(c.side == kConnectTerminal ? "S:\"Protocol Name\"=SSH2\r\n"
                                                      : "S:\"Transfer Protocol Name\"=FTP\r\n",
                           c.side);
        // Drops the names logged while loading, so what remains was made by SetProtocol.
        connectTestLog.created.clear();
        holder->SetProtocol(c.name, &common_);
        // The holder takes the requested name even when no configuration goes with it.
        EXPECT_TRUE(holder->Protocol() == c.name);
        EXPECT_EQ(ConnectCurrent(*holder), c.current);
        // TAPI is the one row here that loading skipped, so it is the only one the switch has to
        // make. The other configurations found were made with the holder.
        const bool madeTapi = std::string(c.current) == "TAPI";
        EXPECT_EQ(connectTestLog.created,
                  madeTapi ? std::vector<std::string>{"TAPI"} : std::vector<std::string>{});
    }
}

// A checkpoint remembers the protocol as well as the values, so a rollback also undoes a switch.
TEST_F(ConnectConfigPtrTest, RollbackReturnsToTheRowOfTheLastCheckpoint) {
    auto holder = Load(kConnectSsh2Session);
    ConnectTestConfig* ssh2 = &ConnectCurrentTest(*holder);
    // Before any checkpoint the loaded row is kept.
    holder->Rollback();
    EXPECT_EQ(holder->GetConnectConfig(), ssh2);

    holder->Checkpoint();
    holder->SetProtocol(u"Telnet", &common_);
    ConnectCurrentTest(*holder).SetSetting(u"changed");
    EXPECT_TRUE(holder->IsModified());
    // Going back this way does not carry values over: "changed" stays behind and SSH2 reads
    // "alpha", whereas a SetProtocol back to SSH2 would have brought it along.
    holder->Rollback();
    EXPECT_EQ(ConnectText(holder->Protocol()), "SSH2");
    EXPECT_EQ(holder->GetConnectConfig(), ssh2);
    EXPECT_EQ(ssh2->Setting(), "alpha");
    EXPECT_FALSE(holder->IsModified());
}

// An edit made under a protocol that is no longer current when saving does not reach the file
// under that protocol's name.
TEST_F(ConnectConfigPtrTest, SaveWritesTheProtocolNameAndOnlyTheCurrentConfiguration) {
    auto holder = Load(kConnectSsh2Session);
    holder->Checkpoint();
    // Set on SSH2 just before switching away. The file must still say "alpha" after the save, as
    // SSH2 is then not the configuration being saved.
    ConnectCurrentTest(*holder).SetSetting(u"lost");
    // A switch to "None" is a change of its own, though "None" stores nothing.
    holder->SetProtocol(u"None", &common_);
    // NoneConfig has no changed value to report, so the holder has to notice the changed protocol
    // name itself.
    EXPECT_TRUE(holder->IsModified());
    ASSERT_TRUE(Save(*holder));
    // A successful save also settles the change of protocol, so the holder no longer counts as
    // modified.
    EXPECT_FALSE(holder->IsModified());
    const std::string stored = StoredSession();
    EXPECT_NE(stored.find("S:\"Protocol Name\"=None\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("S:\"SSH2 Setting\"=alpha\r\n"), std::string::npos) << stored;

    holder->SetProtocol(u"Telnet", &common_);
    ConnectCurrentTest(*holder).SetSetting(u"kept");
    ASSERT_TRUE(Save(*holder));
    EXPECT_NE(StoredSession().find("S:\"Telnet Setting\"=kept\r\n"), std::string::npos);
}

// The original has SSH2 and Telnet from loading, but the copy constructor clones just SSH2, hence
// one clone.
TEST_F(ConnectConfigPtrTest, ACopyClonesOnlyTheCurrentConfigurationOntoItsCommonObject) {
    auto holder = Load(kConnectSsh2Session);
    // Copying common_ clones its remote host. If the copy used common_ itself, the host name set
    // below would show up in the original as well.
    CommonConfig copyCommon(common_);
    ConnectConfigPtr copy(*holder, &copyCommon);
    EXPECT_EQ(connectTestLog.clones, 1);
    ASSERT_NE(copy.GetConnectConfig(), nullptr);
    EXPECT_NE(copy.GetConnectConfig(), holder->GetConnectConfig());
    EXPECT_EQ(ConnectCurrentTest(copy).Setting(), "alpha");

    // The copy's settings are its own, host included.
    ConnectCurrentTest(copy).SetHostname(u"copy");
    ConnectCurrentTest(copy).SetSetting(u"copied");
    EXPECT_EQ(ConnectText(ConnectCurrentTest(*holder).GetHostname()), "host");
    EXPECT_EQ(ConnectCurrentTest(*holder).Setting(), "alpha");

    // Telnet was not cloned: the copy makes a new one when it switches.
    copy.SetProtocol(u"Telnet", &copyCommon);
    // The first two names come from loading the original and the third from the copy's switch. The
    // SSH2 clone is not logged.
    EXPECT_EQ(connectTestLog.created, (std::vector<std::string>{"SSH2", "Telnet", "Telnet"}));
    // The new Telnet object takes its setting from the map, and its host from copyCommon, so both
    // of the copy's edits survive the switch.
    EXPECT_EQ(ConnectCurrentTest(copy).Setting(), "copied");
    EXPECT_EQ(ConnectText(ConnectCurrentTest(copy).GetHostname()), "copy");
}

TEST_F(ConnectConfigPtrTest, SetConnectConfigAndApplyDeltaFollowTheOtherHoldersRow) {
    auto holder = Load(kConnectSsh2Session);
    CommonConfig otherCommon(common_);
    ConnectConfigPtr other(*holder, &otherCommon);
    ConnectCurrentTest(other).SetSetting(u"applied");
    // Both holders are on SSH2, so the delta reaches the setting of the current configuration.
    holder->ApplyDelta(&other);
    EXPECT_EQ(ConnectCurrentTest(*holder).Setting(), "applied");

    other.SetProtocol(u"Telnet", &otherCommon);
    ConnectCurrentTest(other).SetSetting(u"ignored");
    holder->ApplyDelta(&other);  // another row: nothing
    EXPECT_EQ(ConnectCurrentTest(*holder).Setting(), "applied");

    // Passing the holder itself must leave it as it is, not lose the configuration it is about to
    // take from.
    holder->SetConnectConfig(*holder, &common_);
    EXPECT_EQ(ConnectText(holder->Protocol()), "SSH2");
    // Here the row does change: the holder moves to Telnet and takes over the value "ignored",
    // which ApplyDelta had refused because the rows differed.
    holder->SetConnectConfig(other, &common_);
    EXPECT_EQ(ConnectText(holder->Protocol()), "Telnet");
    // The values are taken over but not the object, so the two holders can be edited
    // independently.
    EXPECT_NE(holder->GetConnectConfig(), other.GetConnectConfig());
    EXPECT_EQ(ConnectCurrentTest(*holder).Setting(), "ignored");

    other.SetProtocol(u"Serial", &otherCommon);  // a row without a configuration
    // With no configuration to follow, the holder ends with neither a configuration nor a name,
    // although the other holder still has the name "Serial".
    holder->SetConnectConfig(other, &common_);
    EXPECT_TRUE(holder->Protocol().IsEmpty());
    EXPECT_EQ(holder->GetConnectConfig(), nullptr);
}

// TAPI is not made while loading, so the switch has to hand the flag to a new object. Both values
// are tried so that a fixed default cannot pass.
TEST_F(ConnectConfigPtrTest, TheDefaultSessionFlagFollowsAChangeOfProtocol) {
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        auto holder = Load(kConnectSsh2Session);
        holder->GetConnectConfig()->SetDefaultSession(flag);
        holder->SetProtocol(u"TAPI", &common_);
        ConnectConfig* tapi = holder->GetConnectConfig();
        ASSERT_NE(tapi, nullptr);
        EXPECT_EQ(tapi->IsDefaultSession(), flag);
        // PassParameters is never set here, yet it must come out equal to the flag in both rounds.
        EXPECT_EQ(tapi->PassParameters(), flag);
    }
}

// The holder is on the transfer side, so it knows "Transfer Protocol Name" and not the terminal
// side's "Protocol Name". Case is ignored in the search, but GetName gives the option's own
// spelling.
TEST_F(ConnectConfigPtrTest, TheProtocolNameIsAnOptionOfTheHolder) {
    auto holder = Load(kConnectSsh2Session, kConnectTransfer);
    EXPECT_EQ(holder->GetOption(u"protocol name"), nullptr);
    YProfileData* option = holder->GetOption(u"transfer PROTOCOL name");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(ConnectText(option->GetName()), "Transfer Protocol Name");
    // Index 0 of the holder answers the holder itself.
    EXPECT_EQ(holder->Lookup(0), holder.get());
}

// Needs no fixture, since the names are not those of the test table: "Telnet/SSL" has no row
// there. Case is ignored but nothing else is, so "SSH2 " with a trailing space fails, and so does
// a plain "FTP/SSL".
TEST(ConnectValidateProtocolName, AcceptsTheSidesNamesWithoutRegardToCase) {
    const struct {
        bool terminal;
        const char16_t* name;
        bool valid;
    } cases[] = {
        {true, u"ssh2", true},     {true, u"TELNET/ssl", true},
        {true, u"None", true},     {true, u"SFTP", false},
        {true, u"", false},        {true, u"SSH2 ", false},
        {false, u"sftp", true},    {false, u"ftp/ssl (IMPLICIT)", true},
        {false, u"Telnet", false}, {false, u"FTP/SSL", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ConnectText(c.name));
        // The name is passed as a changeable copy, because the call empties a name it refuses and
        // leaves an accepted one as it was typed.
        YUnicodeString name(c.name);
        EXPECT_EQ(ConnectConfigPtr::ValidateProtocolName(c.terminal, name), c.valid);
        EXPECT_EQ(ConnectText(name), c.valid ? ConnectText(c.name) : "");
    }
}

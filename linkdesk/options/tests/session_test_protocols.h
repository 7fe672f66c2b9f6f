// Test protocols for the Session Options tests: protocol-table rows "Telnet", "Serial",
// "TAPI" and "None" (terminal product 1), "SSH2" (SSH terminal product 3), "SFTP", "FTP" and
// "None" (file-transfer product 6). Each row's page factory records "make NAME" and (but for
// "TAPI" and "None", which have no pages) returns a pages object that records "show NAME",
// "hide NAME", "destroyed NAME" and "release NAME" (the factory's read-only mode and live
// session are kept: LastFactoryArguments); each row's configuration offers a
// logon panel for "Telnet" that records "panel NAME" and "panel gone" and refuses to save
// while RefusingPanel() is set. Installed programs are chosen with InstallPrograms; the
// tests' fixture is SessionOptionsTestBase.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/options/protocol_pages.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/framework/data_exchange.h"
#include "platform/text.h"

namespace sessiontest {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline bool& RefusingPanel() {
    static bool refusing = false;
    return refusing;
}

struct TestProtocol {
    const char* name;
    std::intptr_t product;
    bool withPages;
};
inline constexpr TestProtocol kTestProtocols[] = {
    {"Telnet", 1, true}, {"Serial", 1, true}, {"TAPI", 1, false}, {"None", 1, false},
    {"SSH2", 3, true},   {"SFTP", 6, true},   {"FTP", 6, true},   {"None", 6, false},
};

class RecordingPages : public YUnknown<IProtocolPages> {
public:
    explicit RecordingPages(std::string name) : name_(std::move(name)) {}
    ~RecordingPages() override { Log().push_back("release " + name_); }
    void ShowPages(IPropertyTreeDialog*, SessionConfig*) override {
        Log().push_back("show " + name_);
    }
    void HidePages(IPropertyTreeDialog*) override { Log().push_back("hide " + name_); }
    void OnDialogDestroy(IPropertyTreeDialog*) override { Log().push_back("destroyed " + name_); }

private:
    std::string name_;
};

// What the last page factory was given beside the dialog and the session.
struct FactoryArguments {
    int readOnlyMode = -1;
    platform::IUnknown* liveSession = nullptr;
};
inline FactoryArguments& LastFactoryArguments() {
    static FactoryArguments arguments;
    return arguments;
}

template <std::size_t I>
IProtocolPages* MakeTestPages(IPropertyTreeDialog*, int readOnlyMode, ISessionConfig*,
                              platform::IUnknown* liveSession, void*) {
    LastFactoryArguments() = FactoryArguments{readOnlyMode, liveSession};
    Log().push_back(std::string("make ") + kTestProtocols[I].name);
    return kTestProtocols[I].withPages ? new RecordingPages(kTestProtocols[I].name) : nullptr;
}

// The protocol's logon panel: a plain test page as a child of the Logon Actions page.
class TestPanel : public YPluginDialog {
public:
    explicit TestPanel(const std::string& name) : YPluginDialog(IDD_PLAIN_FIRST) {
        Log().push_back("panel " + name);
    }
    ~TestPanel() override { Log().push_back("panel gone"); }

protected:
    void DoDataExchange(platform::DataExchange* exchange) override {
        if (exchange->saveAndValidate && RefusingPanel()) {
            exchange->PrepareCtrl(IDC_PLAIN_EDIT);
            exchange->Fail(u"The panel refuses");
        }
    }
};

class TestConnectConfig : public ConnectConfig {
public:
    explicit TestConnectConfig(std::string name) : name_(std::move(name)) {}
    TestConnectConfig(const TestConnectConfig& other) : ConnectConfig(other), name_(other.name_) {}
    ConnectConfig* Clone(ICommonConfig*) const override { return new TestConnectConfig(*this); }
    YPluginDialog* CreateShellCommandDialog(platform::Dialog* parent, SessionConfig*) override {
        if (name_ != "Telnet") {
            return nullptr;
        }
        auto* panel = new TestPanel(name_);
        panel->Create(IDD_PLAIN_FIRST, parent);
        return panel;
    }

private:
    std::string name_;
};

template <std::size_t I>
ConnectConfig* MakeTestConfig(YProfileKey*, ICommonConfig*) {
    return new TestConnectConfig(kTestProtocols[I].name);
}

template <std::size_t... I>
std::map<std::string, int> AddRows(std::index_sequence<I...>) {
    std::map<std::string, int> rows;
    auto add = [&rows](std::size_t index, SessionPagesFactory pages, ConnectConfigFactory config) {
        ConnectProtocolTableElement row;
        const std::string name = kTestProtocols[index].name;
        row.protocolName = std::u16string(name.begin(), name.end()).c_str();
        row.productId = kTestProtocols[index].product;
        row.createSessionPages = pages;
        row.createConfig = config;
        const std::string key = std::string(kTestProtocols[index].name) +
                                (kTestProtocols[index].product == 6 ? "/transfer" : "");
        rows[key] = GetConnectProtocolTable().Add(row);
    };
    (add(I, MakeTestPages<I>, MakeTestConfig<I>), ...);
    return rows;
}

// Adds the rows once in the process (the table keeps its rows) and answers their indexes by
// name ("None" is the terminal one, "None/transfer" the other).
inline std::map<std::string, int> AddTestProtocolRows() {
    static const std::map<std::string, int> rows =
        AddRows(std::make_index_sequence<std::size(kTestProtocols)>());
    return rows;
}

// The client programs found in `folder`: any of "Ondrel", "Quelltern" and "Ferrowin".
inline void InstallPrograms(const std::filesystem::path& folder,
                            const std::vector<std::string>& programs) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const std::string& program : programs) {
        NoteFields fields;
        fields.versionMS = (program == "Ferrowin" ? 3u : 5u) << 16;
        std::ofstream(folder / program, std::ios::binary) << ElfFile(&fields);
    }
    DetectClientApplications(platform::ToUtf16(folder.string(), platform::CP_UTF8).c_str());
}

// The client programs installed while it lives, none again after it.
class InstalledPrograms {
public:
    InstalledPrograms(std::filesystem::path folder, const std::vector<std::string>& programs)
        : folder_(std::move(folder)) {
        InstallPrograms(folder_, programs);
    }
    ~InstalledPrograms() { InstallPrograms(folder_, {}); }
    InstalledPrograms(const InstalledPrograms&) = delete;
    InstalledPrograms& operator=(const InstalledPrograms&) = delete;

private:
    std::filesystem::path folder_;
};

// Prompts that record the optional messages and answer them with a chosen button and check
// box.
class RecordingPrompts : public IUserPrompts {
public:
    RecordingPrompts() : previous_(SetUserPrompts(this)) {}
    ~RecordingPrompts() { SetUserPrompts(previous_); }
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    int ShowMessage(const IReportMessageParams&, platform::UINT) override { return platform::IDOK; }
    int ShowOptionalMessage(const YUnicodeString& message, const YUnicodeString& checkBoxText,
                            YProfile<int>& option, const YUnicodeString& buttonText,
                            platform::UINT) override {
        optional.push_back(ToU16String(message) + u"|" + ToU16String(checkBoxText) + u"|" +
                           ToU16String(buttonText));
        option.SetValue(tick ? 1 : 0);
        return answer;
    }
    DownloadOfferChoice OfferProtocolDownload(const ProtocolDownloadOffer&) override {
        return DownloadOfferChoice::Continue;
    }

    std::vector<std::u16string> optional;
    bool tick = false;
    int answer = platform::IDOK;

private:
    IUserPrompts* previous_;
};

// The fixture configuration with the test protocols, no installed program unless the test
// installs some, an empty page-state map, an empty log and a panel that saves.
class SessionOptionsTestBase : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        SessionOptionsDialog::DeleteStateMap();
        rows = AddTestProtocolRows();
        Log().clear();
        RefusingPanel() = false;
        config = GetGlobalConfig();
    }
    void TearDown() override {
        InstallPrograms(Native("programs"), {});
        RefusingPanel() = false;
        config = YUnknownPointer<GlobalConfig>();
        FixtureConfigTest::TearDown();
    }

    std::map<std::string, int> rows;
    YUnknownPointer<GlobalConfig> config;
};

}  // namespace sessiontest

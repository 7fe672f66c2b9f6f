// Shared by the tests of the terminal configuration: a configuration folder as the default
// store with a session key "Terminal" and the global options, the emulation lists built for
// a program name, and the reports published on the test's thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/report_router.h"
#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/terminal_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "profile/profile_store.h"

// Records every report published on the thread.
class TermConfigRecordingRouter : public YReportMessageRouter {
public:
    struct Seen {
        platform::DWORD code;
        platform::LONG topic;
        std::u16string firstInsert;
    };
    void RouteReport(IReportMessageParams* report) override {
        const char16_t* insert = report->GetInsertCount() > 0 ? report->GetInserts()[0] : u"";
        seen.push_back({report->GetCode(), report->GetTopic(), insert});
    }
    std::vector<Seen> seen;
};

class TermConfigTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        BuildEmulationLists(u"Ondrel");
        current_ = &router_;
        SetThreadReportMessageRouterGetter(&CurrentRouter);
    }
    void TearDown() override {
        SetThreadReportMessageRouterGetter(nullptr);
        current_ = nullptr;
        // The lists that later tests see hold no termcap entry of this one, and no global
        // configuration of this folder stays published.
        StoreGlobal("");
        BuildEmulationLists(u"Ondrel");
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // The global options as INI lines; the next read of the global configuration sees them.
    void StoreGlobal(const std::string& lines) {
        Store("Global.ini", lines);
        ResetGlobalConfig();
    }
    // The session's terminal values as INI lines.
    void StoreTerminal(const std::string& lines) { Store("Terminal.ini", lines); }
    std::string StoredTerminal() { return Stored("Terminal.ini"); }

    std::unique_ptr<TerminalConfig> LoadTerminal() {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Terminal");
        return std::make_unique<TerminalConfig>(&key);
    }
    bool SaveTerminal(TerminalConfig& config, bool force) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Terminal");
        return config.Save(&key, force);
    }
    bool HoldsTerminal(const std::string& line) {
        return StoredTerminal().find(line) != std::string::npos;
    }

    static YReportMessageRouter* CurrentRouter() { return current_; }

    TermConfigRecordingRouter router_;
    static inline TermConfigRecordingRouter* current_ = nullptr;
};

inline std::string TermConfigText(const YUnicodeString& text) {
    return std::string(YString(text));
}

// One session options page at a time, alone in a property-tree dialog over the fixture
// configuration and the session "Sample": RunPage opens it, lets `step` act on the page's
// window (each time the dialog waits: once, then again after OK was refused) and presses
// the button step returns; the message boxes' texts are kept in `messages`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"

class SessionPageTest : public FixtureConfigTest {
protected:
    using Step = std::function<std::optional<int>(platform::HWND page, int attempt)>;

    void SetUp() override {
        FixtureConfigTest::SetUp();
        config_ = GetGlobalConfig();
    }
    void TearDown() override {
        config_ = YUnknownPointer<GlobalConfig>();
        FixtureConfigTest::TearDown();
    }

    SessionConfig& Session() { return *sampleSession.Get(); }
    TerminalConfig& Terminal() { return sampleSession->GetTerminalConfig(); }

    platform::LONG_PTR RunPage(const PageDescriptor& descriptor, const Step& step,
                               PageRecords records = {}) {
        YPropertyTreeDialog dialog(u"Page", kPropertyTreeDialogIds, nullptr, nullptr, nullptr);
        records.global = config_.Get();
        records.session = sampleSession.Get();
        YDescriptorPage page(descriptor, records);
        dialog.AddPage(&page);
        dialogtest::DialogDriver driver([&](platform::HWND window, int attempt) {
            // Dialogs the page opens come to `nested` when a test set it.
            if (window != dialog.GetSafeHwnd() && nested) {
                return nested(window, attempt);
            }
            return step(page.GetSafeHwnd(), attempt);
        });
        driver.messageAnswer = messageAnswer;
        driver.commonAnswer = commonAnswer;
        driver.commonReply = commonReply;
        running = &driver;
        const platform::LONG_PTR result = dialog.DoModal();
        running = nullptr;
        messages = driver.messages;
        commonDialogs = driver.commonDialogs;
        return result;
    }

    YUnknownPointer<GlobalConfig> config_;
    // Answers for what the page opens.
    Step nested;
    int messageAnswer = platform::IDOK;
    int commonAnswer = platform::IDCANCEL;
    std::u16string commonReply;
    // The driver while a page runs (to change its answers on the way).
    dialogtest::DialogDriver* running = nullptr;
    // What it showed.
    std::vector<std::u16string> messages;
    std::vector<std::u16string> commonDialogs;
};

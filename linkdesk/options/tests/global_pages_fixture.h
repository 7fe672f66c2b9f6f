// A Global Options dialog of the given pages over the fixture configuration (opened with
// the colour scheme "Traditional"), for the tests of the terminal branch's pages and of
// the file-transfer View, FTP and Sound pages: each page found by its template, the
// configuration checkpointed as the dialog's caller does, and the titles of the common
// dialogs the pages open.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/global_color_pages.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "linkdesk/options/pages/global_transfer_view_pages.h"
#include "linkdesk/options/property_tree_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "platform/framework/modal_responder.h"

// ASCII texts of the test cases, for traces and expectations.
inline std::string NarrowText(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}
inline std::u16string WideText(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Every page of the terminal branch and the View, FTP and Sound pages, in tree order.
inline constexpr const PageDescriptor* kGlobalTerminalViewPages[] = {&kGlobalTerminalPage,
                                                                     &kGlobalAppearancePage,
                                                                     &kGlobalAnsiColorPage,
                                                                     &kGlobalColorSchemesPage,
                                                                     &kGlobalTerminalAdvancedPage,
                                                                     &kGlobalViewPage,
                                                                     &kGlobalFtpPage,
                                                                     &kGlobalSoundPage};

class GlobalPagesDialog : public YPropertyTreeDialog {
public:
    GlobalPagesDialog(GlobalConfig& config, std::span<const PageDescriptor* const> tree)
        : YPropertyTreeDialog(u"Global Options", kPropertyTreeDialogIds, nullptr, nullptr,
                              nullptr) {
        PageRecords records{&config};
        records.colorScheme = u"Traditional";
        BuildPageTree(*this, tree, records, pages_);
    }

    YDescriptorPage& Page(platform::UINT templateId) {
        for (const auto& page : pages_) {
            if (page->GetDescriptor().templateId == templateId) {
                return *page;
            }
        }
        ADD_FAILURE() << "no page " << templateId;
        return *pages_.front();
    }
    platform::HWND On(platform::UINT templateId, platform::UINT id) {
        return dialogtest::Item(Page(templateId).GetSafeHwnd(), id);
    }
    void Show(platform::UINT templateId) { dialogtest::SelectPage(*this, Page(templateId)); }

private:
    std::vector<std::unique_ptr<YDescriptorPage>> pages_;
};

// Keeps the title and the flags of each common dialog, which the responder installed before
// it (a DialogDriver) answers.
class CommonDialogTitles {
public:
    CommonDialogTitles() {
        previous_ = platform::SetModalResponder(
            [this](const platform::ModalPrompt& prompt) -> std::optional<int> {
                if (prompt.kind == platform::ModalPrompt::Kind::CommonDialog) {
                    titles.push_back(prompt.caption);
                    flags.push_back(prompt.type);
                }
                return previous_(prompt);
            });
    }
    ~CommonDialogTitles() { platform::SetModalResponder(std::move(previous_)); }
    CommonDialogTitles(const CommonDialogTitles&) = delete;
    CommonDialogTitles& operator=(const CommonDialogTitles&) = delete;

    std::vector<std::u16string> titles;
    std::vector<platform::DWORD> flags;

private:
    platform::ModalResponder previous_;
};

class GlobalPagesTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        config = GetGlobalConfig();
        config->Checkpoint();
    }

    YUnknownPointer<GlobalConfig> config;
};

// Every page descriptor of the options dialogs (the sample's, the global and the session
// options' tree tables), each in a dialog of its own on the fixture configuration and a
// session at its defaults: its dump as it opens against golden/pages/NAME.txt, and OK on the
// untouched page changes no option (what a page shows, it stores back unchanged).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkdesk/options/global_options_dialog.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"
#include "platform/drawing/drawing_backends.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Every descriptor with the name of its golden file.
std::vector<std::pair<std::string, const PageDescriptor*>> AllDescriptors() {
    std::vector<std::pair<std::string, const PageDescriptor*>> all;
    for (const PageDescriptor* page : kSampleOptionsTree) {
        all.emplace_back("sample_" + std::to_string(page->templateId), page);
    }
    for (const GlobalOptionsTreeLine& line : GlobalOptionsTree()) {
        all.emplace_back("global_" + std::to_string(line.page->templateId), line.page);
    }
    for (const SessionOptionsTreeLine& line : SessionOptionsTree()) {
        all.emplace_back("session_" + std::to_string(line.page->templateId), line.page);
    }
    return all;
}

class PageDescriptorsGoldenTest : public FixtureConfigTest {
protected:
    RecordedDrawing drawing_;
};

TEST_F(PageDescriptorsGoldenTest, EachPageDumpsAsReviewedAndAnUntouchedOkChangesNothing) {
    auto config = GetGlobalConfig();
    for (const auto& [name, descriptor] : AllDescriptors()) {
        SCOPED_TRACE(name);
        config->Checkpoint();
        sampleSession->Checkpoint();
        YPropertyTreeDialog dialog(u"Page", kPropertyTreeDialogIds, nullptr, nullptr, nullptr);
        YDescriptorPage page(*descriptor, PageRecords{config.Get(), sampleSession.Get()});
        dialog.AddPage(&page);
        std::string dump;
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            dump = DumpDialog(page.GetSafeHwnd());
            (void)window;
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.messages.empty());
        ExpectGolden(
            std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "golden" / "pages" / (name + ".txt"),
            dump);
        EXPECT_EQ(ModifiedOptions("global", *config.Get()) +
                      ModifiedOptions("session", *sampleSession.Get()),
                  "");
    }
}

}  // namespace

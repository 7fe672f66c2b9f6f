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

// A page's golden file and the page's class where it has one of its own.
struct DescriptorCase {
    std::string name;
    const PageDescriptor* page;
    GlobalPageMaker make = nullptr;
};

// Every descriptor with the name of its golden file.
std::vector<DescriptorCase> AllDescriptors() {
    std::vector<DescriptorCase> all;
    for (const PageDescriptor* page : kSampleOptionsTree) {
        all.push_back({"sample_" + std::to_string(page->templateId), page});
    }
    for (const GlobalOptionsTreeLine& line : GlobalOptionsTree()) {
        all.push_back({"global_" + std::to_string(line.page->templateId), line.page, line.make});
    }
    for (const SessionOptionsTreeLine& line : SessionOptionsTree()) {
        all.push_back({"session_" + std::to_string(line.page->templateId), line.page});
    }
    return all;
}

class PageDescriptorsGoldenTest : public FixtureConfigTest {
protected:
    RecordedDrawing drawing_;
};

TEST_F(PageDescriptorsGoldenTest, EachPageDumpsAsReviewedAndAnUntouchedOkChangesNothing) {
    auto config = GetGlobalConfig();
    // A new session's protocol follows the rows other tests of the process added to the
    // protocol table: the sample names its own.
    sampleSession->SetTerminalProtocol(u"Telnet");
    for (const auto& [name, descriptor, make] : AllDescriptors()) {
        SCOPED_TRACE(name);
        config->Checkpoint();
        sampleSession->Checkpoint();
        YPropertyTreeDialog dialog(u"Page", kPropertyTreeDialogIds, nullptr, nullptr, nullptr);
        GlobalOptionsArgs args;
        args.config = config.Get();
        const std::unique_ptr<YDescriptorPage> made =
            make != nullptr ? make(*descriptor, args)
                            : std::make_unique<YDescriptorPage>(
                                  *descriptor, PageRecords{config.Get(), sampleSession.Get()});
        YDescriptorPage& page = *made;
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

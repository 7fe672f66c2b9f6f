// The global printing, file-transfer and firewall pages on an X server of the tests' own, as
// a person sees them: each page alone in an options dialog over the fixture configuration,
// painted, captured and compared in 8 x 8 blocks with a reviewed image
// (screenshots/global_NNNNN.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/global_firewall_page.h"
#include "linkdesk/options/pages/global_printing_pages.h"
#include "linkdesk/options/pages/global_transfer_pages.h"
#include "linkdesk/options/property_tree_dialog.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "platform/printing/recording_print_backend.h"

using namespace platform;
using namespace dialogtest;

namespace {

class GlobalPagesOnX11Test : public X11DialogTest<FixtureConfigTest> {
protected:
    void SetUp() override {
        X11DialogTest::SetUp();
        previous_ = SetPrintBackend(std::make_shared<RecordingPrintBackend>(
            std::vector<std::u16string>{u"Office", u"Lab"}));
    }
    void TearDown() override {
        if (previous_ != nullptr) {
            SetPrintBackend(previous_);
        }
        FixtureConfigTest::TearDown();
    }

    std::shared_ptr<PrintBackend> previous_;
};

TEST_F(GlobalPagesOnX11Test, EachPageIsPainted) {
    const PageDescriptor* pages[] = {
        &kGlobalPrintingPage,        &kGlobalAdvancedPrintingPage, &kGlobalFileTransferPage,
        &kGlobalTransferOptionsPage, &kGlobalTransferAdvancedPage, &kGlobalFirewallPage,
    };
    auto config = GetGlobalConfig();
    for (const PageDescriptor* descriptor : pages) {
        const std::string name = "global_" + std::to_string(descriptor->templateId);
        SCOPED_TRACE(name);
        config->Checkpoint();
        YPropertyTreeDialog dialog(u"Global Options", kPropertyTreeDialogIds, nullptr, nullptr,
                                   nullptr);
        YDescriptorPage page(*descriptor, PageRecords{config.Get()});
        dialog.AddPage(&page);
        ExpectPainted(dialog, name);
        config->Rollback();
    }
}

}  // namespace

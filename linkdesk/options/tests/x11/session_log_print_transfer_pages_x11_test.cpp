// The session log, printing, X/Y/Zmodem, file-transfer and FTP/SFTP pages on the tests' own X
// server, each alone in an options dialog as a person sees it: painted, captured and compared
// in 8 x 8 blocks with a reviewed image (screenshots/session_page_ID.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/session_file_transfer_pages.h"
#include "linkdesk/options/pages/session_log_file_page.h"
#include "linkdesk/options/pages/session_printing_pages.h"
#include "linkdesk/options/pages/session_xyzmodem_page.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "platform/printing/recording_print_backend.h"

using namespace platform;
using namespace dialogtest;

namespace {

class SessionLogPrintTransferPagesOnX11Test : public X11DialogTest<FixtureConfigTest> {
protected:
    void SetUp() override {
        X11DialogTest::SetUp();
        // A 600 dpi Letter printer with quarter-inch strips.
        previous_ = SetPrintBackend(std::make_shared<RecordingPrintBackend>(
            std::vector<PrinterModel>{{u"Office", {600, 5100, 6600, 150, 150, 4800, 6300}}}));
    }
    void TearDown() override {
        if (previous_ != nullptr) {
            SetPrintBackend(previous_);
        }
        FixtureConfigTest::TearDown();
    }

private:
    std::shared_ptr<PrintBackend> previous_;
};

TEST_F(SessionLogPrintTransferPagesOnX11Test, EachPageIsPainted) {
    auto config = GetGlobalConfig();
    // The printing pages as a session with a printer and settings of its own shows them.
    sampleSession->Set(opt::UseGlobalPrintSettings, false);
    sampleSession->Set(opt::UseGlobalAdvancedPrintSettings, false);
    sampleSession->Set(opt::CustomLogMessageConnect, YUnicodeString(u"Connected to %H"));
    sampleSession->Set(opt::LogFilename, YUnicodeString(u"%S-%M%D.log"));
    for (const PageDescriptor* descriptor :
         {&kSessionLogFilePage, &kSessionPrintingPage, &kSessionAdvancedPrintingPage,
          &kSessionXModemZModemPage, &kSessionFileTransferPage, &kSessionFtpSftpPage}) {
        const std::string name = "session_page_" + std::to_string(descriptor->templateId);
        SCOPED_TRACE(name);
        PageRecords records{config.Get(), sampleSession.Get()};
        records.printerAvailable = true;
        YPropertyTreeDialog dialog(u"Session Options - Sample", kPropertyTreeDialogIds, nullptr,
                                   nullptr, nullptr);
        YDescriptorPage page(*descriptor, records);
        dialog.AddPage(&page);
        ExpectPainted(dialog, name);
    }
}

}  // namespace

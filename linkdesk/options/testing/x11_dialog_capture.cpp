// A modal dialog's picture on the tests' X server, compared with its reviewed image, and
// the skip of a test without a server.
#include "linkdesk/options/testing/x11_dialog_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "linkdesk/options/testing/dialog_driver.h"
#include "platform/framework/dialog.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace dialogtest {

int CaptureDialog(Dialog& dialog, const std::string& reviewed, const std::string& captureName,
                  const std::function<void()>& prepare) {
    int difference = 256;
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        prepare();
        const unsigned long xid = X11WindowOf(window);
        RECT client{};
        GetClientRect(window, &client);
        x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); });
        // Painting settles within a few frames, later on a busy machine: the picture is
        // taken again until it matches or the pump's time runs out.
        difference = x11test::CompareWithReviewed(xid, SIZE{client.right, client.bottom}, reviewed,
                                                  captureName, kBlockTolerance);
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string written = ::testing::TempDir() + captureName;
    if (std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr) {
        std::filesystem::copy_file(written, reviewed,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return difference;
}

void ExpectPainted(Dialog& dialog, const std::filesystem::path& reviewed,
                   const std::function<void()>& prepare) {
    const std::string capture = "dialog_" + reviewed.filename().string();
    EXPECT_LE(CaptureDialog(dialog, reviewed.string(), capture, prepare), kBlockTolerance)
        << "compare " << ::testing::TempDir() + capture << " with " << reviewed.string();
}

void SkipWithoutXServer() {
    if (x11test::Server().peer == nullptr) {
        GTEST_SKIP() << "no X server: " << x11test::Server().failure;
    }
}

}  // namespace dialogtest

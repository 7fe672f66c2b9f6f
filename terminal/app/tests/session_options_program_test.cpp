// The Session Options dialog in the running program under Xvfb: opened from the Options
// menu over the window of a connected session, a description typed on its Connection page,
// its Logon Actions page chosen in the tree, OK, and the description and the page's logon
// pairs in the session's file when the window closes (with "Auto Save Options" on); the
// dialog over the window is compared with a reviewed picture.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include <filesystem>
#include <fstream>

#include "ondrel_process.h"
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace session_options_program_test {

namespace fs = std::filesystem;
using namespace ondreltest;

class SessionOptionsProgramTest : public OndrelRunTest {};

TEST_F(SessionOptionsProgramTest, TheMenusSessionOptionsSavesItsPagesIntoTheSessionsFile) {
    ONDREL_REQUIRE_XSERVER();
    auto environment = Environment(true);
    environment["ONDREL_TEST_PIPE_PROGRAM"] = "exec sleep 600";
    std::ofstream(root_ / "config" / "Sessions" / "Local.ini")
        << "S:\"Protocol Name\"=Telnet\r\nS:\"Hostname\"=localhost\r\n"
        << "D:\"Is Session\"=00000001\r\n";
    std::ofstream(root_ / "config" / "global.ini", std::ios::app)
        << "D:\"Auto Save Options\"=00000001\r\n";
    OndrelProcess run(Arguments({"/S", "Local"}), environment);
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    ClickAt(frame, 200, 200);
    TypeKey(XK_o, {XK_Alt_L});  // the Options menu
    TypeKey(XK_s);              // Session Options...
    // The dialog is as wide as a frame.
    ::Window dialog = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (const ::Window window : OndrelFrames()) {
            dialog = window != frame ? window : dialog;
        }
        return dialog != 0;
    })) << run.ErrorOutput();
    // A description typed on the Connection page, right after the click into its field.
    ClickAt(dialog, 65, 38);
    ClickAt(dialog, 300, 250);
    TypeText("typed here");
    ClickAt(dialog, 90, 54);  // the Logon Actions page
    ExpectShowsReviewed(dialog, "session_options_dialog", 24);
    ClickAt(dialog, 403, 449);  // OK
    ASSERT_TRUE(ShowsOneFrame(run));
    EXPECT_TRUE(CloseAndConfirm(frame)) << run.ErrorOutput();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    const std::string saved = ReadAll(root_ / "config" / "Sessions" / "Local.ini");
    EXPECT_NE(saved.find("\"Login Script V2\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Z:\"Description\"=00000001\r\n typed here\r\n"), std::string::npos)
        << saved;
}

}  // namespace session_options_program_test

// A script as people write one for a list of hosts, run by the program under Xvfb
// ("/SCRIPT", its arguments with "/ARG") in both script languages: it reads the host names
// from a file, opens a tab to each (the tests' protocol plug-in, whose connections run a
// local program), waits for each host's prompt, logs each result through the runtime's
// file-system object and shows a summary message box, which the test answers from the
// keyboard; then it quits the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ondrel_process.h"
// clang-format off
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
// clang-format on

namespace host_check_script_test {

namespace fs = std::filesystem;
using ondreltest::Kind;
using ondreltest::OndrelWindows;
using ondreltest::ReadAll;
using ondreltest::WaitFor;

class HostCheckScriptTest : public ondreltest::OndrelRunTest {
protected:
    void SetUp() override {
        OndrelRunTest::SetUp();
        hosts_ = root_ / "hosts.txt";
        log_ = root_ / "checked.log";
        // The window closes at the script's Quit without asking about its connected tabs.
        std::ofstream(root_ / "config" / "global.ini", std::ios::app)
            << "D:\"Show Confirm Disconnect Dialog\"=00000000\r\n";
        // Lines as an editor may leave them: CR LF, a blank line, blanks around a name.
        std::ofstream(hosts_, std::ios::binary) << "alpha\r\n\r\ngamma\r\n  beta \r\n";
    }

    // Runs the script fixture with the host list and the log file as its arguments. Each
    // connection notes its host, then waits for the user's first key (a login's Enter)
    // before it shows its prompt "host> "; the host gamma drops the connection instead.
    std::unique_ptr<OndrelProcess> Start(const std::string& script) {
        std::map<std::string, std::string> environment = Environment(true);
        environment["ONDREL_TEST_PIPE_PROGRAM"] =
            "echo \"$2\" >> " + (root_ / "connections.txt").string() +
            "; head -c 1 > /dev/null; [ \"$2\" = gamma ] && exit 0;"
            " printf '%s> ' \"$2\"; exec cat > /dev/null";
        return std::make_unique<OndrelProcess>(
            Arguments({"/SCRIPT", std::string(ONDREL_APP_FIXTURES) + "/" + script, "/ARG",
                       hosts_.string(), "/ARG", log_.string()}),
            environment);
    }

    // The hosts the connections were made to, in name order.
    std::vector<std::string> Connections() const {
        std::istringstream lines(ReadAll(root_ / "connections.txt"));
        std::vector<std::string> hosts;
        for (std::string line; std::getline(lines, line);) {
            hosts.push_back(line);
        }
        std::sort(hosts.begin(), hosts.end());
        return hosts;
    }

    fs::path hosts_;
    fs::path log_;
};

TEST_F(HostCheckScriptTest, AScriptChecksEachHostOfAListAndReportsToTheUser) {
    ONDREL_REQUIRE_XSERVER();
    // Message boxes show text and buttons only: a small tolerance.
    constexpr int kBlockTolerance = 24;
    for (const char* script : {"host_check.vbs", "host_check.js"}) {
        SCOPED_TRACE(script);
        fs::remove(log_);
        fs::remove(root_ / "connections.txt");
        const auto run = Start(script);
        ASSERT_TRUE(run->Started());

        // The summary, over the window whose last tab (beta's) is in front.
        ::Window box = 0;
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<::Window> boxes = OndrelWindows(Kind::Box);
            box = boxes.size() == 1 ? boxes.front() : ::Window{0};
            return box != 0;
        })) << run->ErrorOutput()
            << ReadAll(log_);
        EXPECT_EQ(platform::x11test::ReadProperty(box, "_NET_WM_NAME"), "Host check");
        ondreltest::ExpectShowsReviewed(box, "host_check_summary", kBlockTolerance);
        const std::vector<::Window> frames = ondreltest::OndrelFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(platform::x11test::ReadProperty(frames.front(), "_NET_WM_NAME"), "beta - Ondrel");
        // The start-up tab's connection to the Default session's host, then one per host.
        const std::vector<std::string> connections{"alpha", "beta", "gamma", "localhost"};
        EXPECT_TRUE(WaitFor([&] { return Connections() == connections; }))
            << ::testing::PrintToString(Connections());

        // Escape answers Cancel (2), not the default button.
        ondreltest::TypeKey(0xff1b);
        EXPECT_EQ(run->Wait(), 0) << run->ErrorOutput();
        // Each host's line names the tab it opened in (the gamma tab stays, disconnected).
        EXPECT_EQ(ReadAll(log_),
                  "alpha: prompt in tab 2 (alpha)\r\n"
                  "gamma: no prompt\r\n"
                  "beta: prompt in tab 4 (beta)\r\n"
                  "summary 2/3, answer 2\r\n");
    }
}

}  // namespace host_check_script_test

// Two windows of one program, each on its own interface thread: while one of them waits in
// a modal loop (the question before it closes, its tab menu), the other one goes on showing
// its sessions, and the question takes the keyboard from whichever window had it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "ondrel_process.h"
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

using namespace ondreltest;

// Points of a window's client area: the tabs of three sessions, "Send to New Window" in a
// tab menu, and the terminal view.
struct Spot {
    int x;
    int y;
};
constexpr Spot kSecondTab{75, 57};
constexpr Spot kThirdTab{128, 57};
constexpr Spot kSendToNewWindow{80, 180};
constexpr Spot kView{300, 250};
// Where the second window is moved and how large it is made: below the first window, clear
// of it, of its tab menu and of its question (which shows centred on it).
constexpr platform::RECT kOtherPlace{540, 525, 540 + 470, 525 + 240};
// Text and tabs that went missing differ far beyond this.
constexpr int kBlockTolerance = 48;

class TwoWindowsTest : public OndrelRunTest {
protected:
    // Starts the program with Alpha, Beta and Gamma as tabs of one window, each session's
    // program greeting with its name and appending what it is sent to a file of that
    // name; then sends Gamma to a window of its own, which is moved aside.
    void StartTwoWindows() {
        auto environment = Environment(true);
        const std::string pids = (root_ / "pids").string();
        environment["ONDREL_TEST_PIPE_PROGRAM"] =
            "echo $$ >> " + pids + "-\"$1\"; printf 'Session %s\\r\\n$ ' \"$1\"; exec cat >> " +
            root_.string() + "/\"$1\".typed";
        std::vector<std::string> switches;
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            AddSession(name);
            switches.insert(switches.end(), {"/S", name});
        }
        run_ = std::make_unique<OndrelProcess>(Arguments(switches), environment);
        ASSERT_TRUE(ShowsOneFrame(*run_));
        first_ = OndrelFrames().front();
        ASSERT_TRUE(WaitFor([this] { return Runs("Alpha") && Runs("Beta") && Runs("Gamma"); }))
            << run_->ErrorOutput();
        ASSERT_TRUE(TakeKeyboard(first_));

        OpenTabMenu(first_, kThirdTab);
        // The click is made again while the menu still shows (a click before the menu was
        // ready for it is lost on a loaded machine).
        const auto sent = [] { return OndrelFrames().size() == 2; };
        ASSERT_TRUE(WaitFor([&] {
            const auto menus = OndrelWindows(Kind::Box);
            if (!menus.empty()) {
                ClickAt(menus.front(), kSendToNewWindow.x, kSendToNewWindow.y);
            }
            return WaitFor(sent, std::chrono::seconds(3));
        })) << run_->ErrorOutput();
        const auto frames = OndrelFrames();
        second_ = frames.front() == first_ ? frames.back() : frames.front();
        Display* peer = platform::x11test::Server().peer;
        XMoveResizeWindow(peer, second_, kOtherPlace.left, kOtherPlace.top,
                          kOtherPlace.right - kOtherPlace.left,
                          kOtherPlace.bottom - kOtherPlace.top);
        XSync(peer, False);
        ASSERT_TRUE(TakeKeyboard(second_));
        ASSERT_TRUE(TakeKeyboard(first_));
    }

    // Whether the session's program runs.
    bool Runs(const std::string& name) const {
        const std::string pid = ReadAll(root_ / ("pids-" + name));
        return !pid.empty() && kill(std::stoi(pid), 0) == 0;
    }

    // Brings the window forward and gives it the keyboard, as a window manager does when the
    // user clicks it; clicks its terminal view until it has the keyboard.
    static bool TakeKeyboard(::Window window) {
        Display* peer = platform::x11test::Server().peer;
        XRaiseWindow(peer, window);
        XSetInputFocus(peer, window, RevertToPointerRoot, CurrentTime);
        return WaitFor([window] {
            ClickAt(window, kView.x, kView.y);
            return KeyboardWindow() == window;
        });
    }

    // Opens the tab menu of a tab with a right click (again when a click came before the
    // window was ready for it).
    void OpenTabMenu(::Window window, Spot tab) {
        const auto menuShown = [] { return OndrelWindows(Kind::Box).size() == 1; };
        ASSERT_TRUE(WaitFor([&] {
            ClickAt(window, tab.x, tab.y, 3);
            return WaitFor(menuShown, std::chrono::seconds(3));
        })) << run_->ErrorOutput();
    }

    // Closes each window, answering Yes when it asks, until the program ends.
    void CloseAllAndEnd() {
        for (::Window frame : OndrelFrames()) {
            EXPECT_TRUE(CloseAndConfirm(frame)) << run_->ErrorOutput();
            EXPECT_TRUE(WaitFor([frame] {
                const auto frames = OndrelFrames();
                return std::find(frames.begin(), frames.end(), frame) == frames.end() &&
                       OndrelWindows(Kind::Box).empty();
            })) << run_->ErrorOutput();
        }
        EXPECT_EQ(run_->Wait(), 0) << run_->ErrorOutput();
    }

    std::unique_ptr<OndrelProcess> run_;
    ::Window first_ = 0;
    ::Window second_ = 0;
};

TEST_F(TwoWindowsTest, TheQuestionBeforeAWindowClosesTakesTheKeysWhileTheOtherWindowShows) {
    ONDREL_REQUIRE_XSERVER();
    StartTwoWindows();
    // The user works in the second window, then closes the first one: it asks first.
    ASSERT_TRUE(TakeKeyboard(second_));
    CloseWindow(first_);
    ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; }))
        << run_->ErrorOutput();
    const ::Window question = OndrelWindows(Kind::Box).front();
    EXPECT_TRUE(
        WaitFor([question] { return KeyboardWindow() == question; }, std::chrono::seconds(10)))
        << "the keyboard stayed with " << KeyboardWindow();
    // The second window keeps showing Gamma's tab and text meanwhile.
    ExpectShowsReviewed(second_, "second_window_of_gamma", kBlockTolerance);

    // Enter answers Yes: the first window closes with its sessions, and the second window's
    // session got nothing.
    TypeKey(XK_Return);
    EXPECT_TRUE(WaitFor([this] { return !Runs("Alpha") && !Runs("Beta"); })) << run_->ErrorOutput();
    EXPECT_TRUE(WaitFor([this] { return OndrelFrames() == std::vector<::Window>{second_}; }));
    EXPECT_TRUE(Runs("Gamma"));
    EXPECT_EQ(ReadAll(root_ / "Gamma.typed"), "");

    CloseAllAndEnd();
}

TEST_F(TwoWindowsTest, TheOtherWindowShowsWhileATabMenuIsOpen) {
    ONDREL_REQUIRE_XSERVER();
    StartTwoWindows();
    OpenTabMenu(first_, kSecondTab);
    ExpectShowsReviewed(second_, "second_window_of_gamma", kBlockTolerance);
    TypeKey(XK_Escape);
    EXPECT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).empty(); })) << run_->ErrorOutput();
    CloseAllAndEnd();
}

}  // namespace

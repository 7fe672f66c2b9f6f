// A window of the program with three sessions, as a user works it through the X server:
// tabs switched by keys and clicks and reordered by dragging, a session cloned and its tab
// closed; text pasted from the clipboard of another X client. Each session's local program
// notes its start, greets, and appends what the session sends it to a file of the session's
// name (with no echo: the pictures must not depend on when an echo arrives).
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ondrel_process.h"
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace ondreltest;

// Where the tab bar shows its tabs in a window of the three sessions (client coordinates).
constexpr int kTabRow = 57;
constexpr int kFirstTab = 28;
constexpr int kSecondTab = 75;
constexpr int kThirdTab = 128;
constexpr int kFourthTab = 200;
// The middle of the terminal's first row.
constexpr int kFirstRowY = 76;
// A point of the terminal view.
constexpr int kViewX = 300;
constexpr int kViewY = 250;

class TabWindowTest : public OndrelRunTest {
protected:
    void SetUp() override {
        OndrelRunTest::SetUp();
        fs::create_directories(root_ / "running");
    }

    // Starts the program with the sessions as tabs of one window; each session's program
    // greets with its session's name. With `told`, each program also writes to its session
    // what the test tells it later (Tell).
    void Start(const std::vector<std::string>& names, bool told = false) {
        auto environment = Environment(true);
        const std::string running = (root_ / "running").string();
        // The teller runs beside the program, reading the session's pipe (opened for
        // reading and writing, so that it never sees its end).
        const std::string teller = told ? "cat 0<> " + root_.string() + "/\"$1\".told & " : "";
        environment["ONDREL_TEST_PIPE_PROGRAM"] =
            "echo \"$1\" > " + running + "/$$; printf 'Session %s\\r\\n$ ' \"$1\"; " + teller +
            "exec cat >> " + root_.string() + "/\"$1\".typed";
        std::vector<std::string> switches;
        for (const std::string& name : names) {
            AddSession(name);
            if (told) {
                ASSERT_EQ(mkfifo((root_ / (name + ".told")).c_str(), 0600), 0);
            }
            switches.insert(switches.end(), {"/S", name});
        }
        run_ = std::make_unique<OndrelProcess>(Arguments(switches), environment);
        ASSERT_TRUE(ShowsOneFrame(*run_));
        frame_ = OndrelFrames().front();
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_TRUE(WaitFor([&] { return RunningSessions() == sorted; })) << run_->ErrorOutput();
        ASSERT_TRUE(TakeKeyboard(frame_));
    }

    // Clicks the window's terminal view until the window has the keyboard.
    static bool TakeKeyboard(::Window window) {
        return WaitFor([window] {
            ClickAt(window, kViewX, kViewY);
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(platform::x11test::Server().peer, &focus, &revert);
            return focus == window;
        });
    }

    // Opens the tab menu of the tab at `x` of the window's tab bar.
    void OpenTabMenu(::Window window, int x) {
        Display* peer = platform::x11test::Server().peer;
        int rootX = 0;
        int rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates(peer, window, DefaultRootWindow(peer), x, kTabRow, &rootX, &rootY,
                              &child);
        platform::x11test::MovePointer(rootX, rootY);
        platform::x11test::PressButton(3, true);
        platform::x11test::PressButton(3, false);
        ASSERT_TRUE(WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; }))
            << run_->ErrorOutput();
    }

    // Has the session's program write the text to its session.
    void Tell(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / (name + ".told")) << text;
    }

    // The sessions whose local programs run, by name, sorted.
    std::vector<std::string> RunningSessions() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "running")) {
            const std::string name = ReadAll(entry.path());
            if (!name.empty() && kill(std::stoi(entry.path().filename().string()), 0) == 0) {
                names.push_back(name.substr(0, name.find('\n')));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Types the letter and says which session's program got it. When none did, it says so
    // and what each session's program got.
    std::string SessionTyping(char letter) {
        TypeText(std::string(1, letter));
        std::string typedInto;
        const bool got = WaitFor(
            [&] {
                for (const auto& entry : fs::directory_iterator(root_)) {
                    if (entry.path().extension() == ".typed" &&
                        ReadAll(entry.path()).find(letter) != std::string::npos) {
                        typedInto = entry.path().stem().string();
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(10));
        if (!got) {
            typedInto = "none; typed so far:";
            for (const auto& entry : fs::directory_iterator(root_)) {
                if (entry.path().extension() == ".typed") {
                    typedInto +=
                        " " + entry.path().stem().string() + " \"" + ReadAll(entry.path()) + "\"";
                }
            }
        }
        return typedInto;
    }

    // Compares the window with the reviewed picture of the fixtures' folder, taken with
    // the keyboard elsewhere (so that the caret does not blink in it).
    void ExpectPicture(::Window window, const std::string& name) {
        // A tab's mark may differ by colour (connected or active, as the session's output
        // and the selection met); text and tabs that differ go far beyond.
        constexpr int kBlockTolerance = 48;
        ondreltest::ExpectLooksReviewed(window, name, kBlockTolerance);
    }

    // Drags with the left button from one point of the window to a point of another.
    void Drag(::Window from, int fromX, int fromY, ::Window to, int toX, int toY) {
        Display* peer = platform::x11test::Server().peer;
        int startX = 0;
        int startY = 0;
        int endX = 0;
        int endY = 0;
        ::Window child = 0;
        XTranslateCoordinates(peer, from, DefaultRootWindow(peer), fromX, fromY, &startX, &startY,
                              &child);
        XTranslateCoordinates(peer, to, DefaultRootWindow(peer), toX, toY, &endX, &endY, &child);
        platform::x11test::MovePointer(startX, startY);
        platform::x11test::PressButton(1, true);
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            platform::x11test::MovePointer(startX + (endX - startX) * step / kSteps,
                                           startY + (endY - startY) * step / kSteps);
            XSync(peer, False);
        }
        platform::x11test::PressButton(1, false);
        XSync(peer, False);
    }

    // Takes the default answer, Yes, when the program asks before closing; then waits for
    // the sessions that run to be those named.
    bool SaysYesIfAskedUntilRunning(const std::vector<std::string>& running) {
        if (!WaitFor([&] {
                return OndrelWindows(Kind::Box).size() == 1 || RunningSessions() == running;
            })) {
            return false;
        }
        if (!OndrelWindows(Kind::Box).empty()) {
            TypeKey(XK_Return);
        }
        return WaitFor([&] { return RunningSessions() == running; });
    }

    void CloseAll() {
        for (::Window frame : OndrelFrames()) {
            EXPECT_TRUE(CloseAndConfirm(frame)) << run_->ErrorOutput();
        }
        EXPECT_EQ(run_->Wait(), 0) << run_->ErrorOutput();
        EXPECT_TRUE(WaitFor([this] { return RunningSessions().empty(); }));
    }

    std::unique_ptr<OndrelProcess> run_;
    ::Window frame_ = 0;
};

TEST_F(TabWindowTest, TabsAreSwitchedByKeysAndClicksAndReorderedByDragging) {
    ONDREL_REQUIRE_XSERVER();
    Start({"Alpha", "Beta", "Gamma"});
    // The last tab opened is the active one; Ctrl+Tab goes on to the next (the first after
    // the last), Ctrl+Shift+Tab back.
    EXPECT_EQ(SessionTyping('g'), "Gamma");
    TypeKey(XK_Tab, {XK_Control_L});
    EXPECT_EQ(SessionTyping('a'), "Alpha");
    TypeKey(XK_Tab, {XK_Control_L, XK_Shift_L});
    EXPECT_EQ(SessionTyping('h'), "Gamma");
    ClickAt(frame_, kSecondTab, kTabRow);
    EXPECT_EQ(SessionTyping('b'), "Beta");
    ExpectPicture(frame_, "tabs_second_clicked");
    ASSERT_TRUE(TakeKeyboard(frame_));

    // Gamma dragged before Alpha becomes the first tab.
    Drag(frame_, kThirdTab, kTabRow, frame_, 4, kTabRow);
    ClickAt(frame_, kFirstTab, kTabRow);
    EXPECT_EQ(SessionTyping('c'), "Gamma");
    TypeKey(XK_Tab, {XK_Control_L});
    EXPECT_EQ(SessionTyping('d'), "Alpha");
    ExpectPicture(frame_, "tabs_reordered");

    // Alt+digit selects a tab by its place, and the keys after it go to that tab's session.
    TypeKey(XK_3, {XK_Alt_L});
    EXPECT_EQ(SessionTyping('e'), "Beta");
    EXPECT_EQ(SessionTyping('i'), "Beta");
    TypeKey(XK_1, {XK_Alt_L});
    EXPECT_EQ(SessionTyping('j'), "Gamma");
    CloseAll();
}

TEST_F(TabWindowTest, AClonedSessionRunsBesideItsSourceAndItsTabCloses) {
    ONDREL_REQUIRE_XSERVER();
    Start({"Alpha", "Beta", "Gamma"});
    // File, Clone Session: a fourth tab on a channel of Gamma's connection.
    TypeKey(XK_f, {XK_Alt_L});
    TypeKey(XK_n);
    const std::vector<std::string> four{"Alpha", "Beta", "Gamma", "Gamma"};
    ASSERT_TRUE(WaitFor([&] { return RunningSessions() == four; })) << run_->ErrorOutput();
    ExpectPicture(frame_, "tabs_cloned");

    // The clone's tab menu, Close (Yes, when it asks first).
    OpenTabMenu(frame_, kFourthTab);
    const ::Window menu = OndrelWindows(Kind::Box).front();
    TypeKey(XK_c);
    ASSERT_TRUE(WaitFor([menu] {
        const auto boxes = OndrelWindows(Kind::Box);
        return std::find(boxes.begin(), boxes.end(), menu) == boxes.end();
    })) << run_->ErrorOutput();
    const std::vector<std::string> three{"Alpha", "Beta", "Gamma"};
    EXPECT_TRUE(SaysYesIfAskedUntilRunning(three)) << run_->ErrorOutput();
    ExpectPicture(frame_, "tabs_clone_closed");

    // A clone made again closes by Ctrl+F4 as well.
    ASSERT_TRUE(TakeKeyboard(frame_));
    TypeKey(XK_f, {XK_Alt_L});
    TypeKey(XK_n);
    ASSERT_TRUE(WaitFor([&] { return RunningSessions() == four; })) << run_->ErrorOutput();
    TypeKey(XK_F4, {XK_Control_L});
    EXPECT_TRUE(SaysYesIfAskedUntilRunning(three)) << run_->ErrorOutput();
    CloseAll();
}

TEST_F(TabWindowTest, ReconnectAllReconnectsWhatDisconnectAllEnded) {
    ONDREL_REQUIRE_XSERVER();
    Start({"Alpha", "Beta"});
    // File, Disconnect All, and Yes (Enter) when it asks; each box that then says a session
    // closed is taken with Enter too.
    TypeKey(XK_f, {XK_Alt_L});
    TypeKey(XK_o);
    // The question, not the File menu that may still show for a moment: a box owned by the
    // frame.
    std::vector<::Window> boxes;
    ASSERT_TRUE(WaitFor([&] {
        boxes = OndrelWindows(Kind::Box);
        return boxes.size() == 1 &&
               !platform::x11test::ReadProperty(boxes.front(), "WM_TRANSIENT_FOR").empty();
    })) << run_->ErrorOutput();
    std::vector<::Window> answered{boxes.front()};
    TypeKey(XK_Return);
    ASSERT_TRUE(WaitFor([&] {
        for (::Window box : OndrelWindows(Kind::Box)) {
            if (std::find(answered.begin(), answered.end(), box) == answered.end()) {
                answered.push_back(box);
                TypeKey(XK_Return);
            }
        }
        return RunningSessions().empty() && OndrelWindows(Kind::Box).empty();
    })) << run_->ErrorOutput();
    fs::remove_all(root_ / "running");
    fs::create_directories(root_ / "running");
    // File, Reconnect All, with the keyboard the boxes gave back: both sessions run their
    // programs again.
    TypeKey(XK_f, {XK_Alt_L});
    TypeKey(XK_a);
    const std::vector<std::string> both{"Alpha", "Beta"};
    EXPECT_TRUE(WaitFor([&] { return RunningSessions() == both; }, std::chrono::seconds(10)))
        << run_->ErrorOutput();
    CloseAll();
}

TEST_F(TabWindowTest, TextSelectedWithTheMouseIsCopiedForAnotherXClient) {
    ONDREL_REQUIRE_XSERVER();
    Start({"Alpha", "Beta"});
    const std::string display = platform::x11test::Server().displayName;
    const fs::path copied = root_ / "copied";
    // The greeting selected by dragging over it, Ctrl+Insert; another client reads the
    // clipboard. (The greeting may not be shown yet at the first drag: the drag is made
    // again, each time a few pixels up or down the row from the last one, so that two
    // presses never make a double-click.)
    int dragY = kFirstRowY - 3;
    EXPECT_TRUE(WaitFor(
        [&] {
            dragY = 2 * kFirstRowY - dragY;
            Drag(frame_, 4, dragY, frame_, 100, dragY);
            TypeKey(XK_Insert, {XK_Control_L});
            platform::x11test::RunTool({"sh", "-c",
                                        "DISPLAY=" + display +
                                            " timeout 5 xclip -o -selection clipboard > " +
                                            copied.string()});
            return ReadAll(copied) == "Session Beta";
        },
        std::chrono::seconds(30)))
        << ReadAll(copied);
    ExpectPicture(frame_, "text_selected");
    CloseAll();
}

TEST_F(TabWindowTest, ShiftInsertSendsTheClipboardTextOfAnotherXClient) {
    ONDREL_REQUIRE_XSERVER();
    Start({"Alpha", "Beta"});
    const std::string display = platform::x11test::Server().displayName;
    // Another client owns the clipboard (for a few seconds); Shift+Insert sends its text.
    platform::x11test::RunTool({"sh", "-c",
                                "printf pasted | DISPLAY=" + display +
                                    " timeout 5 xclip -quiet -selection clipboard -i &"});
    const fs::path typed = root_ / "Beta.typed";
    EXPECT_TRUE(WaitFor(
        [&] {
            TypeKey(XK_Insert, {XK_Shift_L});
            return ReadAll(typed).find("pasted") != std::string::npos;
        },
        std::chrono::seconds(10)))
        << ReadAll(typed);
    CloseAll();
}

TEST_F(TabWindowTest, ATabDraggedToAnotherWindowTakesItsLiveSessionAlong) {
    ONDREL_REQUIRE_XSERVER();
    Start({"Alpha", "Beta", "Gamma"}, true);
    // Gamma's tab menu, Send to New Window: a second window of the process.
    OpenTabMenu(frame_, kThirdTab);
    ClickAt(OndrelWindows(Kind::Box).front(), 80, 180);
    ASSERT_TRUE(WaitFor([] { return OndrelFrames().size() == 2; })) << run_->ErrorOutput();
    const auto frames = OndrelFrames();
    const ::Window other = frames.front() == frame_ ? frames.back() : frames.front();
    // The user moves it off the first window's tabs and brings a window forward with a click,
    // as a window manager lets them.
    Display* peer = platform::x11test::Server().peer;
    XMoveWindow(peer, other, 340, 220);
    const auto bringForward = [peer](::Window window) {
        XRaiseWindow(peer, window);
        XSetInputFocus(peer, window, RevertToPointerRoot, CurrentTime);
        return TakeKeyboard(window);
    };
    // It shows Gamma and takes the keys; a key that reached it came after the move, which it
    // has taken in by then. The first window shows Beta.
    ASSERT_TRUE(bringForward(other));
    EXPECT_EQ(SessionTyping('g'), "Gamma");
    ASSERT_TRUE(bringForward(frame_));
    EXPECT_EQ(SessionTyping('b'), "Beta");

    // Alpha dragged from the first window onto the other window's tab bar, right of Gamma
    // (at a point the first window never covers): it goes on there with its connection,
    // taking what is typed there and showing what its program writes after the move.
    constexpr int kRightOfTabs = 400;
    char letter = 'h';
    const auto dragTakes = [&](const std::string& name) {
        Drag(frame_, kFirstTab, kTabRow, other, kRightOfTabs, kTabRow);
        // Until the program has taken the drop, what is typed there still reaches the
        // session the window showed before: each try types a fresh letter.
        return WaitFor([&] {
            return letter <= 'z' && bringForward(other) && SessionTyping(letter++) == name;
        });
    };
    EXPECT_TRUE(dragTakes("Alpha")) << run_->ErrorOutput();
    Tell("Alpha", "Moved along\r\n$ ");
    ExpectPicture(other, "tab_moved_to_other_window");
    // The first window keeps Beta alone.
    ASSERT_TRUE(bringForward(frame_));
    TypeKey(XK_Tab, {XK_Control_L});
    EXPECT_EQ(SessionTyping('c'), "Beta");

    // The only tab of a window dragged to another closes the window it left.
    EXPECT_TRUE(dragTakes("Beta")) << run_->ErrorOutput();
    EXPECT_TRUE(WaitFor([other] { return OndrelFrames() == std::vector<::Window>{other}; }))
        << run_->ErrorOutput();
    const std::vector<std::string> all{"Alpha", "Beta", "Gamma"};
    EXPECT_EQ(RunningSessions(), all);
    Tell("Beta", "Moved too\r\n$ ");
    ExpectPicture(other, "tabs_gathered_in_other_window");
    CloseAll();
}

}  // namespace

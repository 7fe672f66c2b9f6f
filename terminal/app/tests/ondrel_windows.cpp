// The program's windows on the tests' X server and the user's hand on them.
#include "ondrel_windows.h"

// clang-format off
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "ondrel_process.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace ondreltest {

namespace fs = std::filesystem;
using platform::x11test::Server;

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

namespace {

// The program's windows among the children of `parent`, and below the windows a window
// manager put around them (its frames hold the program's windows a level or two down).
void CollectOndrelWindows(Display* peer, ::Window parent, Kind kind, int depth,
                          std::vector<::Window>& found) {
    ::Window root = 0;
    ::Window above = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(peer, parent, &root, &above, &children, &count) == 0) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(peer, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        XClassHint hint{};
        bool ours = false;
        if (XGetClassHint(peer, children[i], &hint) != 0) {
            ours = hint.res_name != nullptr && std::string(hint.res_name) == "Ondrel";
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (ours) {
            if ((attributes.width >= 400) == (kind == Kind::Frame)) {
                found.push_back(children[i]);
            }
        } else if (depth > 0) {
            CollectOndrelWindows(peer, children[i], kind, depth - 1, found);
        }
    }
    XFree(children);
}

}  // namespace

std::vector<::Window> OndrelWindows(Kind kind) {
    Display* peer = Server().peer;
    std::vector<::Window> frames;
    XSync(peer, False);
    CollectOndrelWindows(peer, DefaultRootWindow(peer), kind, 2, frames);
    return frames;
}

std::vector<::Window> OndrelFrames() {
    return OndrelWindows(Kind::Frame);
}

::testing::AssertionResult ShowsOneFrame(OndrelProcess& run) {
    if (WaitFor([] { return OndrelFrames().size() == 1; })) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << OndrelFrames().size() << " frames shown; the program "
                                         << (run.HasEnded() ? "ended" : "still runs")
                                         << "; its error output: \"" << run.ErrorOutput() << "\"";
}

unsigned long CenterPixel(::Window window) {
    Display* peer = Server().peer;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(peer, window, &attributes) == 0) {
        return 0;
    }
    XImage* image = XGetImage(peer, window, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

void ExpectShowsReviewed(::Window window, const std::string& name, int tolerance) {
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(Server().peer, window, &attributes), 0);
    // The program paints at its own pace, slower on a loaded machine: the picture is
    // compared again until it matches or the bound of WaitFor passes.
    int difference = 256;
    WaitFor([&] {
        difference = platform::x11test::CompareWithReviewed(
            window, platform::SIZE{attributes.width, attributes.height},
            std::string(ONDREL_APP_FIXTURES) + "/" + name + ".png", name + ".actual.png",
            tolerance);
        return difference <= tolerance;
    });
    EXPECT_LE(difference, tolerance)
        << "the picture is in " << ::testing::TempDir() << name << ".actual.png";
}

void ExpectLooksReviewed(::Window window, const std::string& name, int tolerance) {
    Display* peer = Server().peer;
    XSetInputFocus(peer, PointerRoot, RevertToPointerRoot, CurrentTime);
    ExpectShowsReviewed(window, name, tolerance);
    XSetInputFocus(peer, window, RevertToPointerRoot, CurrentTime);
    XSync(peer, False);
}

void CloseWindow(::Window frame) {
    platform::x11test::AskToClose(frame);
}

bool CloseAndConfirm(::Window frame) {
    CloseWindow(frame);
    if (!WaitFor([] { return OndrelWindows(Kind::Box).size() == 1; })) {
        return false;
    }
    // Answered once the question has the keyboard, as a person answers what shows in front:
    // a key typed while a loaded window manager still had to give it the focus went to the
    // frame, which takes none while it asks.
    const ::Window question = OndrelWindows(Kind::Box).front();
    if (!WaitFor([question] { return KeyboardWindow() == question; })) {
        return false;
    }
    TypeKey(XK_Return);
    return true;
}

void ClickAt(::Window window, int x, int y, unsigned int button) {
    Display* peer = Server().peer;
    int rootX = 0;
    int rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(peer, window, DefaultRootWindow(peer), x, y, &rootX, &rootY, &child);
    platform::x11test::MovePointer(rootX, rootY);
    platform::x11test::PressButton(button, true);
    platform::x11test::PressButton(button, false);
    // A window manager that gives the focus on a click holds the pointer's events back (not
    // the keys') until it has given it, then lets the click through to the window. The keys
    // that follow go out once the server has taken the release, as a person's next key
    // would come after the click.
    const unsigned int held = Button1Mask << (button - 1);
    WaitFor([&] {
        ::Window root = 0;
        ::Window under = 0;
        int pointerX = 0;
        int pointerY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int buttons = 0;
        XQueryPointer(peer, DefaultRootWindow(peer), &root, &under, &pointerX, &pointerY, &windowX,
                      &windowY, &buttons);
        return (buttons & held) == 0;
    });
}

::Window KeyboardWindow() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(Server().peer, &focus, &revert);
    return focus;
}

void TypeKey(unsigned long keysym, const std::vector<unsigned long>& modifiers) {
    for (unsigned long modifier : modifiers) {
        platform::x11test::PressKeysym(modifier, true);
    }
    platform::x11test::PressKeysym(keysym, true);
    platform::x11test::PressKeysym(keysym, false);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        platform::x11test::PressKeysym(*modifier, false);
    }
}

void TypeText(const std::string& text) {
    for (char c : text) {
        const unsigned long keysym = c == ' '   ? XK_space
                                     : c == '.' ? XK_period
                                     : c == '-' ? XK_minus
                                                : static_cast<unsigned long>(c);
        TypeKey(keysym);
    }
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void OndrelRunTest::SetUp() {
    ASSERT_TRUE(OndrelProcess::PrepareProgram());
    // Short: the runtime folder below it holds the window peers' sockets, whose paths are
    // limited to about a hundred bytes.
    static int tests = 0;
    root_ = fs::temp_directory_path() /
            ("ondrel_" + std::to_string(getpid()) + "_" + std::to_string(++tests));
    fs::remove_all(root_);
    fs::create_directories(root_ / "config" / "Sessions");
    fs::create_directories(root_ / "runtime");
    chmod((root_ / "runtime").c_str(), 0700);
    // No connect dialog and no default-Telnet question at start-up, unless a test asks.
    std::ofstream(root_ / "config" / "global.ini")
        << "S:\"Version\"=7B2F2717-85C8-4729-8394-3B7697039CEB\r\n"
        << "D:\"Show Connect Dialog\"=00000000\r\n"
        << "D:\"Check Shell Telnet Command\"=00000000\r\n";
    // The Default session uses the tests' plug-in.
    std::ofstream(root_ / "config" / "Sessions" / "Default.ini")
        << "S:\"Protocol Name\"=Telnet\r\nS:\"Hostname\"=localhost\r\n";
    // The clipboard starts empty, whatever test ran before (the Paste button shows in the
    // pictures): a client that an earlier test left owning it gives it up.
    if (Display* peer = Server().peer) {
        XSetSelectionOwner(peer, XInternAtom(peer, "CLIPBOARD", False), None, CurrentTime);
        XSync(peer, False);
    }
}

void OndrelRunTest::TearDown() {
    fs::remove_all(root_);
}

std::map<std::string, std::string> OndrelRunTest::Environment(bool display) const {
    return {{"ONDREL_REGISTRY_ROOT", (root_ / "registry").string()},
            {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
            {"XDG_CONFIG_HOME", (root_ / "home").string()},
            {"XDG_DATA_HOME", (root_ / "data").string()},
            {"DISPLAY", display ? Server().displayName : std::string()}};
}

std::vector<std::string> OndrelRunTest::Arguments(std::vector<std::string> more) const {
    std::vector<std::string> arguments{"/F", (root_ / "config").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

void OndrelRunTest::AddSession(const std::string& name) const {
    std::ofstream(root_ / "config" / "Sessions" / (name + ".ini"))
        << "S:\"Protocol Name\"=Telnet\r\nD:\"Is Session\"=00000001\r\n";
}

}  // namespace ondreltest

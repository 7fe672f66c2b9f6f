// The shared X server, peer connection and pump of the X11 back end's tests.
#include "platform/x11/testing/x11_test_support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/x11/x11_backend.h"

// Runs X11 back end tests against a private Xvfb server and looks at the result from outside,
// through a second "peer" connection. A global test environment starts the server, an optional
// window manager and the back end before the tests, and stops them afterwards; Server() exposes
// its state, which the helpers below rely on. Input is injected through XTest on the peer,
// PumpUntil runs the message loop until the effect shows, and windows are then read back as
// geometry, properties or pixels. Captures are compared with reviewed PNG files, where 256 means
// nothing could be compared.
extern char** environ;

namespace platform::x11test {
namespace {

// Limits each wait for a byte from Xvfb, the window manager's start, and each later wait for the
// manager's answer.
constexpr int kStartLimitMs = 10000;

// Owns the two child processes and the peer connection. A failing step stores a text in
// server_.failure and returns; server_.peer is set only after the last step succeeded, so a null
// peer means the set-up did not finish.
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        int pipeEnds[2] = {-1, -1};
        if (pipe(pipeEnds) != 0) {
            server_.failure = "no pipe";
            return;
        }
        // Xvfb picks a free display itself and writes its number to this descriptor. The pipe is
        // made without close-on-exec, so the child inherits the write end under the same number.
        const std::string fd = std::to_string(pipeEnds[1]);
        std::vector<std::string> arguments{
            "Xvfb",
            "-displayfd",
            fd,
            "-nolisten",
            "tcp",
            "-screen",
            "0",
            std::to_string(kScreen.right) + "x" + std::to_string(kScreen.bottom) + "x24",
            "-nocursor"};
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end: otherwise the read below would see no
        // end of file if Xvfb exited early, and would wait out the limit instead.
        close(pipeEnds[1]);
        if (spawned != 0) {
            close(pipeEnds[0]);
            // After a failed spawn the pid has no dependable value; zero keeps TearDown from
            // signalling it.
            pid_ = 0;
            server_.failure = "Xvfb (Debian package xvfb) cannot be started";
            return;
        }
        std::string number;
        pollfd watched{pipeEnds[0], POLLIN, 0};
        char c = 0;
        // Reads one byte at a time up to the newline, so "99" and a newline become display ":99".
        // The time limit applies to each byte, not to the whole number. A timeout, a read error or
        // end of file also ends the loop.
        while (poll(&watched, 1, kStartLimitMs) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipeEnds[0]);
        if (number.empty()) {
            server_.failure = "Xvfb gave no display number";
            return;
        }
        server_.displayName = ":" + number;
        Display* peer = XOpenDisplay(server_.displayName.c_str());
        if (peer == nullptr) {
            server_.failure = "the tests cannot open " + server_.displayName;
            return;
        }
        // What a desktop would have set up before the program starts.
        MapComposeKey(peer);
        // The property holds x, y, width and height, not two corners. Xlib takes 32-bit property
        // items as an array of long, whatever the size of long is.
        const long workArea[4] = {kWorkArea.left, kWorkArea.top, kWorkArea.right - kWorkArea.left,
                                  kWorkArea.bottom - kWorkArea.top};
        XChangeProperty(peer, DefaultRootWindow(peer), XInternAtom(peer, "_NET_WORKAREA", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(workArea), 4);
        // Waits until the server has processed the key map and the property, since the back end
        // reads them over a connection of its own, which has no ordering with this one.
        XSync(peer, False);
        // The window manager is optional: with the variable unset or empty, the tests run on a
        // bare server and server_.windowManager is left alone.
        if (const char* manager = std::getenv("ONDREL_X11_WINDOW_MANAGER");
            manager != nullptr && *manager != '\0' && !StartWindowManager(peer, manager)) {
            XCloseDisplay(peer);
            server_.failure = std::string("the window manager ") + manager + " did not start";
            return;
        }
        if (!StartX11Backend(server_.displayName)) {
            XCloseDisplay(peer);
            server_.failure = "the back end cannot open " + server_.displayName;
            return;
        }
        server_.peer = peer;
    }

    void TearDown() override {
        // The main thread's connection closes while the server still runs.
        SetThreadMessageSource(nullptr);
        StopX11Backend();
        if (server_.peer != nullptr) {
            XCloseDisplay(server_.peer);
            server_.peer = nullptr;
        }
        // The manager is a client of the server, so it is stopped and reaped before the server is.
        if (managerPid_ > 0) {
            kill(managerPid_, SIGTERM);
            waitpid(managerPid_, nullptr, 0);
            managerPid_ = 0;
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    XServer server_;

private:
    // Starts the window manager on the server, beside a dock that reserves the top of the
    // screen as a desktop's panel would (the manager then publishes the work area the tests
    // know), and waits until it manages the screen and the work area is that one.
    bool StartWindowManager(Display* peer, const char* manager) {
        const ::Window root = DefaultRootWindow(peer);
        const auto atom = [peer](const char* name) { return XInternAtom(peer, name, False); };
        XSetWindowAttributes attributes{};
        const ::Window dock =
            XCreateWindow(peer, root, 0, 0, static_cast<unsigned int>(kScreen.right),
                          static_cast<unsigned int>(kWorkArea.top), 0, CopyFromParent, InputOutput,
                          CopyFromParent, 0, &attributes);
        const long dockType = static_cast<long>(atom("_NET_WM_WINDOW_TYPE_DOCK"));
        XChangeProperty(peer, dock, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dockType), 1);
        // The order is left, right, top, bottom, then a start and end pair for each edge in that
        // order. Only the top is reserved, and its pair (items 8 and 9) spans the full width: 0 to
        // 1023 on a screen 1024 wide.
        const long strut[12] = {0, 0, kWorkArea.top, 0, 0, 0, 0, 0, 0, kScreen.right - 1, 0, 0};
        XChangeProperty(peer, dock, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(strut), 12);
        // The older property has just the four widths, which are the first four items of the same
        // array.
        XChangeProperty(peer, dock, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(strut), 4);
        XMapWindow(peer, dock);
        // The manager publishes the work area from now on.
        XDeleteProperty(peer, root, atom("_NET_WORKAREA"));
        XSync(peer, False);
        std::vector<std::string> environment;
        // The inherited DISPLAY is left out before the private one is added, since with two
        // entries the manager could find the wrong one and try to manage the developer's own
        // screen.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0) {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back("DISPLAY=" + server_.displayName);
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        // The variable's value is taken as one program name, searched in PATH; it is not split
        // into arguments.
        std::string program = manager;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&managerPid_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            managerPid_ = 0;
            return false;
        }
        const auto managing = [&] {
            // Returns the items of a root window property. A missing property gives an empty list,
            // and so does one whose format is not 32, because its data could not be read as longs.
            const auto property = [&](const char* name) {
                Atom type = None;
                int format = 0;
                unsigned long count = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                std::vector<long> values;
                if (XGetWindowProperty(peer, root, atom(name), 0, 16, False, AnyPropertyType, &type,
                                       &format, &count, &after, &data) == Success &&
                    data != nullptr) {
                    const auto* items = reinterpret_cast<const long*>(data);
                    values.assign(items, items + (format == 32 ? count : 0));
                }
                if (data != nullptr) {
                    XFree(data);
                }
                return values;
            };
            // Both signs are needed: the check property shows that a manager runs, and the work
            // area's top shows that it has taken the dock's strut into account. The earlier
            // deletion of the property ensures that the value set by SetUp is not mistaken for the
            // manager's.
            const std::vector<long> workArea = property("_NET_WORKAREA");
            return !property("_NET_SUPPORTING_WM_CHECK").empty() && workArea.size() >= 4 &&
                   workArea[1] == kWorkArea.top;
        };
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
        while (!managing()) {
            // A manager that has already exited ends the wait at once instead of using up the
            // limit; WNOHANG keeps the check from blocking.
            if (std::chrono::steady_clock::now() > deadline ||
                waitpid(managerPid_, nullptr, WNOHANG) == managerPid_) {
                return false;
            }
            // With no descriptors, poll is simply a pause of 20 ms.
            poll(nullptr, 0, 20);
        }
        server_.windowManager = true;
        return true;
    }

    // Puts Multi_key on a key code that has no symbols, before the back end reads the map.
    void MapComposeKey(Display* peer) {
        int first = 0;
        int last = 0;
        XDisplayKeycodes(peer, &first, &last);
        // Searches from the highest key code down and takes the first one whose symbols are all
        // NoSymbol, so no key in use is remapped. If there is none, composeKeycode keeps its
        // initial value.
        for (int code = last; code >= first; --code) {
            int perCode = 0;
            KeySym* syms = XGetKeyboardMapping(peer, static_cast<KeyCode>(code), 1, &perCode);
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && syms[i] == NoSymbol;
            }
            XFree(syms);
            if (empty) {
                KeySym multi = XK_Multi_key;
                XChangeKeyboardMapping(peer, code, 1, &multi, 1);
                // The change must have reached the server before the back end connects and reads
                // the map.
                XSync(peer, False);
                server_.composeKeycode = static_cast<unsigned int>(code);
                return;
            }
        }
    }

    pid_t pid_ = 0;
    pid_t managerPid_ = 0;
};

// Registered during static initialisation, so it is in place before the tests run. Googletest owns
// and deletes the object; this pointer only gives Server() access to it.
XvfbEnvironment* environment =
    static_cast<XvfbEnvironment*>(::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

// Holds the paint function of each recording window that was given one. As a local static it
// exists from its first use, independent of initialisation order.
std::map<HWND, std::function<void(HDC, HWND)>>& Painters() {
    static std::map<HWND, std::function<void(HDC, HWND)>> painters;
    return painters;
}

// Records each message before handling it, including those sent while the window is still being
// created.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorded().push_back(RecordedMessage{window, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        // BeginPaint and EndPaint run even without a painter, because they validate the window;
        // otherwise WM_PAINT would be generated again and again.
        HDC dc = BeginPaint(window, &paint);
        auto painter = Painters().find(window);
        if (painter != Painters().end() && painter->second) {
            painter->second(dc, window);
        }
        EndPaint(window, &paint);
        return 0;
    }
    // This is the last message a window gets. Dropping the painter here keeps a later window with
    // the same handle value from inheriting it.
    if (message == WM_NCDESTROY) {
        Painters().erase(window);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

const XServer& Server() {
    return environment->server_;
}

// The common form: messages are translated and dispatched as an ordinary message loop does.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return PumpUntil(
        done,
        [](MSG& message) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        },
        limit);
}

// The condition is tested once before any message is handled, so one that already holds returns
// without pumping. After that it is tested only when the queue has been emptied, and the deadline
// is checked between those rounds, so a slow handler can overrun the limit. The return value is
// the condition's last result.
bool PumpUntil(const std::function<bool()>& done, const std::function<void(MSG&)>& dispatch,
               std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A thread timer wakes the wait now and then, so that conditions on the server side
    // are looked at again.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    bool result = done();
    while (!result && std::chrono::steady_clock::now() < deadline) {
        WaitMessage();
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            dispatch(message);
        }
        result = done();
    }
    KillTimer(nullptr, timer);
    return result;
}

// One list for all recording windows, in order of arrival. Nothing here empties it; the reference
// lets a test clear it before the step it looks at.
std::vector<RecordedMessage>& Recorded() {
    static std::vector<RecordedMessage> recorded;
    return recorded;
}

HWND MakeRecordingWindow(const char16_t* title, DWORD style, int x, int y, int width, int height,
                         HWND parent, std::function<void(HDC, HWND)> paint) {
    // The class is registered once per process, on the first call; a failed registration is
    // remembered and fails the expectation below on later calls too.
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &RecordingProcedure;
        windowClass.lpszClassName = u"X11TestWindow";
        return RegisterClassW(&windowClass);
    }();
    EXPECT_NE(registered, 0);
    HWND window = CreateWindowExW(0, u"X11TestWindow", title, style, x, y, width, height, parent,
                                  nullptr, nullptr, nullptr);
    // The painter can be stored only once the handle exists, so a paint during creation runs
    // without it; the invalidation asks for another one that uses it.
    if (window != nullptr && paint) {
        Painters()[window] = std::move(paint);
        InvalidateRect(window, nullptr, TRUE);
    }
    return window;
}

RECT ServerGeometry(unsigned long xid) {
    Display* peer = Server().peer;
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer, xid, &attributes);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // Attributes give a position relative to the parent, which may be a window manager's frame.
    // Translating the window's own origin to the root gives screen coordinates in either case.
    XTranslateCoordinates(peer, xid, DefaultRootWindow(peer), 0, 0, &x, &y, &child);
    return RECT{x, y, x + attributes.width, y + attributes.height};
}

std::vector<DWORD> CaptureWindowPixels(unsigned long xid, int width, int height) {
    // The image comes from the server, so it shows what was really drawn there. An empty result
    // means that no image could be taken.
    XImage* image = XGetImage(Server().peer, xid, 0, 0, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    std::vector<DWORD> pixels;
    if (image == nullptr) {
        return pixels;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The server's image carries no alpha, so it is set to opaque here: a red pixel
            // 0xFF0000 becomes 0xFFFF0000.
            pixels.push_back(0xFF000000 | static_cast<DWORD>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    return pixels;
}

namespace {

// Captures the window's client area of `size` until it matches the reviewed PNG file within
// `tolerance` (ImageBlockDifference), pumping meanwhile, with the `blanked` rectangles left
// out of both. The difference (256 when there was nothing to compare); the last capture in
// `captured` (empty when none was whole).
int CompareCaptures(unsigned long xid, SIZE size, const std::string& reviewed, int tolerance,
                    const std::vector<RECT>& blanked, std::vector<DWORD>* captured) {
    const int width = size.cx;
    const int height = size.cy;
    const auto blank = [&](std::vector<DWORD>& pixels) {
        for (const RECT& rect : blanked) {
            // Rectangles are clipped to the image, with right and bottom exclusive: in an image
            // 100 wide, left -5 and right 10 fill columns 0 to 9.
            for (int y = std::max(0, static_cast<int>(rect.top));
                 y < std::min(height, static_cast<int>(rect.bottom)); ++y) {
                for (int x = std::max(0, static_cast<int>(rect.left));
                     x < std::min(width, static_cast<int>(rect.right)); ++x) {
                    // Both images get the same grey, so a blanked area adds no difference of its
                    // own.
                    pixels[static_cast<std::size_t>(y * width + x)] = 0xFF808080;
                }
            }
        }
    };
    std::vector<DWORD> expected;
    if (HBITMAP image = LoadBitmapPng(reviewed)) {
        expected = GetBitmapPixels(image);
        DeleteObject(image);
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // An image of another size is not blanked, as the indexes are computed for `size`. The
    // difference then stays 256, and with a tolerance below that the loop runs to its limit, still
    // leaving a capture that can be saved.
    if (expected.size() == count) {
        blank(expected);
    }
    int difference = 256;
    // Painting settles within a few frames: the comparison is made again until then.
    PumpUntil([&] {
        if (!IsMappedOnServer(xid)) {
            return false;
        }
        *captured = CaptureWindowPixels(xid, width, height);
        if (captured->size() != count) {
            return false;
        }
        // Blanking is done on a copy, so the capture handed back, and later saved, shows the
        // window as it was.
        std::vector<DWORD> compared = *captured;
        blank(compared);
        difference =
            expected.size() == count ? ImageBlockDifference(expected, compared, width) : 256;
        return difference <= tolerance;
    });
    // The last attempt may have failed after earlier ones succeeded; clearing tells callers that
    // there is nothing to save.
    if (captured->size() != count) {
        captured->clear();
    }
    return difference;
}

void SaveCapturePng(const std::vector<DWORD>& pixels, SIZE size, const std::string& path) {
    HBITMAP bitmap = CreateBitmap(size.cx, size.cy, 1, 32, pixels.data());
    SaveBitmapPng(bitmap, path);
    DeleteObject(bitmap);
}

}  // namespace

int CompareWithReviewed(unsigned long xid, SIZE size, const std::string& reviewed,
                        const std::string& name, int tolerance) {
    std::vector<DWORD> captured;
    const int difference = CompareCaptures(xid, size, reviewed, tolerance, {}, &captured);
    if (!captured.empty()) {
        SaveCapturePng(captured, size, ::testing::TempDir() + name);
        // Replaces the reviewed image with this capture. The comparison is already done by then,
        // so the result still refers to the image that was replaced.
        if (std::getenv("ONDREL_WRITE_PAINT_LOG") != nullptr) {
            SaveCapturePng(captured, size, reviewed);
        }
    }
    return difference;
}

std::string ReadProperty(unsigned long xid, const char* name, Atom* type) {
    Display* peer = Server().peer;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so up to 65536 of them (256 KiB) are read. For a
    // property that does not exist the string is empty and the type is None.
    XGetWindowProperty(peer, xid, XInternAtom(peer, name, False), 0, 1 << 16, False,
                       AnyPropertyType, &actualType, &format, &count, &after, &data);
    std::string bytes;
    if (data != nullptr) {
        // 32-bit items come as longs.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        // With an 8-byte long, three 32-bit items give a string of 24 bytes, so callers must read
        // them back as longs.
        bytes.assign(reinterpret_cast<const char*>(data), count * unit);
        XFree(data);
    }
    if (type != nullptr) {
        *type = actualType;
    }
    return bytes;
}

bool IsMappedOnServer(unsigned long xid) {
    XWindowAttributes attributes{};
    // IsViewable requires the ancestors to be mapped as well, so a window inside a frame that is
    // not shown yet does not count.
    return XGetWindowAttributes(Server().peer, xid, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

::Window ShowPeerWindow(const RECT& wanted) {
    Display* peer = Server().peer;
    const ::Window window =
        XCreateSimpleWindow(peer, DefaultRootWindow(peer), wanted.left, wanted.top,
                            static_cast<unsigned int>(wanted.right - wanted.left),
                            static_cast<unsigned int>(wanted.bottom - wanted.top), 0, 0, 0);
    XMapWindow(peer, window);
    XFlush(peer);
    // Pumps while waiting, so the program's own windows keep responding. On success the window
    // belongs to the caller; on a timeout it is destroyed here and 0 is returned.
    if (!PumpUntil([&] { return IsMappedOnServer(window); })) {
        XDestroyWindow(peer, window);
        XFlush(peer);
        return 0;
    }
    return window;
}

std::vector<::Window> StackingOrder() {
    Display* peer = Server().peer;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> order;
    if (XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count) != 0) {
        // The server lists the root's children from bottom to top, so the last entry is the
        // topmost. Under a window manager that adds frames, these are the frames rather than the
        // program's windows.
        order.assign(children, children + count);
        XFree(children);
    }
    return order;
}

bool SaveScreenPng(const RECT& area, const std::string& path) {
    Display* peer = Server().peer;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // Reads from the root window, so overlapping windows appear as they do on the screen; the area
    // must lie within it.
    XImage* image = XGetImage(peer, DefaultRootWindow(peer), area.left, area.top,
                              static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] =
                static_cast<DWORD>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    const bool saved = bitmap != nullptr && SaveBitmapPng(bitmap, path) != FALSE;
    DeleteObject(bitmap);
    return saved;
}

// Runs a program found in PATH and returns its exit code, or -1 when it could not be started or
// was ended by a signal. The list must hold at least the program's name. The calling thread blocks
// meanwhile and handles no messages.
int RunTool(const std::vector<std::string>& arguments) {
    // argv needs writable strings, which the caller's constant ones are not.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (auto& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PressKeycode(unsigned int keycode, bool down) {
    // The last argument is a delay in milliseconds, and CurrentTime is 0: the event is injected at
    // once. Flushing sends it but does not wait for its effect, so tests follow up with PumpUntil.
    XTestFakeKeyEvent(Server().peer, keycode, down ? True : False, CurrentTime);
    XFlush(Server().peer);
}

void PressKeysym(unsigned long keysym, bool down) {
    // Only the key itself is pressed, without modifiers: the symbols for "a" and "A" usually share
    // a key code, so a capital letter needs Shift pressed separately.
    PressKeycode(XKeysymToKeycode(Server().peer, keysym), down);
}

void MovePointer(int x, int y) {
    // Screen -1 stands for the one the pointer is on; x and y are positions on it, not relative to
    // a window.
    XTestFakeMotionEvent(Server().peer, -1, x, y, CurrentTime);
    XFlush(Server().peer);
}

void WaitForWindowManager() {
    Display* peer = Server().peer;
    if (!Server().windowManager) {
        return;
    }
    // The manager answers a request for a window's frame extents by setting them on it: when
    // the answer is there, it has handled all that the server sent it before the request.
    static const ::Window asker = [peer] {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        return XCreateWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, CopyFromParent,
                             InputOnly, CopyFromParent, CWEventMask, &attributes);
    }();
    const Atom extents = XInternAtom(peer, "_NET_FRAME_EXTENTS", False);
    // Removes the answer to an earlier call, so that a new value can only come from this request.
    XDeleteProperty(peer, asker, extents);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = asker;
    request.xclient.message_type = XInternAtom(peer, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // The request goes to the root window with the substructure masks, which is where a window
    // manager listens for such messages.
    XSendEvent(peer, DefaultRootWindow(peer), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(peer);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    XEvent answer{};
    while (std::chrono::steady_clock::now() < deadline) {
        while (XCheckTypedWindowEvent(peer, asker, PropertyNotify, &answer)) {
            // The deletion above also reports a PropertyNotify, with the state PropertyDelete;
            // checking for PropertyNewValue keeps it from being taken for the answer.
            if (answer.xproperty.atom == extents && answer.xproperty.state == PropertyNewValue) {
                return;
            }
        }
        // A short pause between looks. If the manager does not answer before the deadline, the
        // function returns without reporting it.
        poll(nullptr, 0, 1);
    }
}

void PressButton(unsigned int button, bool down) {
    XTestFakeButtonEvent(Server().peer, button, down ? True : False, CurrentTime);
    XFlush(Server().peer);
    if (down) {
        // A window manager's grab of the button may hold the pointer still until it has seen
        // the press; a person moves only after that.
        WaitForWindowManager();
    }
}

// Asks politely, as a window manager's close button does: the program receives a message and
// decides itself, and its connection is not cut.
void AskToClose(unsigned long xid) {
    Display* peer = Server().peer;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(peer, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    XSendEvent(peer, xid, False, NoEventMask, &event);
    XFlush(peer);
}

int CompareShownWindowWithReviewed(HWND window, const std::string& folder, const std::string& name,
                                   int tolerance) {
    const unsigned long xid = X11WindowOf(window);
    // The wait must come first, because the server rejects giving the focus to a window that is
    // not viewable.
    if (!PumpUntil([&] { return IsMappedOnServer(xid); })) {
        return 256;
    }
    XSetInputFocus(Server().peer, xid, RevertToParent, CurrentTime);
    // The focus change is processed by the server before the first capture, since focus can alter
    // what a window paints.
    XSync(Server().peer, False);
    RECT client{};
    GetClientRect(window, &client);
    return CompareWithReviewed(xid, SIZE{client.right, client.bottom}, folder + "/" + name + ".png",
                               name + ".png", tolerance);
}

int CompareWithReviewedImage(HWND window, const std::string& reviewed, const std::string& written,
                             int tolerance, const std::vector<RECT>& blanked) {
    RECT client{};
    GetClientRect(window, &client);
    const SIZE size{client.right, client.bottom};
    std::vector<DWORD> captured;
    const int difference =
        CompareCaptures(X11WindowOf(window), size, reviewed, tolerance, blanked, &captured);
    // The capture is saved whether or not it matched, to the path given by the caller; unlike
    // CompareWithReviewed, the reviewed file is not rewritten here.
    if (!captured.empty()) {
        SaveCapturePng(captured, size, written);
    }
    return difference;
}

}  // namespace platform::x11test

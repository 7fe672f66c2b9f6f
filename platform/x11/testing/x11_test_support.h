// What the X11 back end's tests share: an Xvfb server of their own (on a display number it
// picks itself, no TCP), started once per test binary and stopped by its process id, with
// the window manager that ONDREL_X11_WINDOW_MANAGER names running on it (openbox, say: a
// second run of the tests that a person's desktop would break); a peer connection that
// plays the user, and the window manager when none runs (XTest input, properties); and a
// message pump that waits for a condition with a time limit.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::x11test {

// The running server and the peer connection; null display when Xvfb could not start (the
// tests then skip, saying why).
struct XServer {
    std::string displayName;
    Display* peer = nullptr;
    // The key code the server maps to Multi_key, for compose sequences (0: none).
    unsigned int composeKeycode = 0;
    // A window manager runs on the server (ONDREL_X11_WINDOW_MANAGER): tests that play one
    // themselves skip (ONDREL_REQUIRE_NO_WINDOW_MANAGER).
    bool windowManager = false;
    std::string failure;
};
const XServer& Server();
// The server's one screen, and the work area the tests' desktop publishes on it.
constexpr RECT kScreen{0, 0, 1024, 768};
constexpr RECT kWorkArea{0, 24, 1024, 768};

// Skips the calling test when there is no server.
#define ONDREL_REQUIRE_XSERVER()                                                      \
    do {                                                                              \
        if (::platform::x11test::Server().peer == nullptr) {                          \
            GTEST_SKIP() << "no X server: " << ::platform::x11test::Server().failure; \
        }                                                                             \
    } while (false)

// Skips the calling test when a window manager runs: the test plays one itself.
#define ONDREL_REQUIRE_NO_WINDOW_MANAGER()                                             \
    do {                                                                               \
        if (::platform::x11test::Server().windowManager) {                             \
            GTEST_SKIP() << "the test plays the window manager, and one runs already"; \
        }                                                                              \
    } while (false)

// Dispatches the calling thread's messages (waiting for them, so that painted frames are
// shown) until `done` holds or `limit` passes; returns `done()`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
// The same with each message handed to `dispatch` in place of TranslateMessage and
// DispatchMessageW (a frame whose bars see the messages first, say).
bool PumpUntil(const std::function<bool()>& done, const std::function<void(MSG&)>& dispatch,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// A top-level window of a plain class that records the messages its procedure saw.
struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<RecordedMessage>& Recorded();
// Registers (once) the recording class "X11TestWindow" (with double-clicks) and makes a
// window of it; `paint` (may be empty) draws its client area on WM_PAINT.
HWND MakeRecordingWindow(const char16_t* title, DWORD style, int x, int y, int width, int height,
                         HWND parent = nullptr, std::function<void(HDC, HWND)> paint = {});

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The X window's client area on the root window, as the server has it.
RECT ServerGeometry(unsigned long xid);
// The X window's pixels as 0xAARRGGBB (opaque), row by row; empty when they cannot be read.
std::vector<DWORD> CaptureWindowPixels(unsigned long xid, int width, int height);
// Reads the window's pixels (its client area of `size`) until they match the reviewed PNG
// file within `tolerance` (ImageBlockDifference) or a few seconds pass, pumping the calling
// thread's messages meanwhile; the last capture is written to the test's temporary folder
// as `name`, and replaces the reviewed file when ONDREL_WRITE_PAINT_LOG is set. Returns the
// difference (256 when there was nothing to compare).
int CompareWithReviewed(unsigned long xid, SIZE size, const std::string& reviewed,
                        const std::string& name, int tolerance);
// Waits until the server shows the window and gives it the keyboard focus, as a window
// manager would; then compares its client area with the reviewed image `name`.png of the
// folder (CompareWithReviewed, the run's picture written as `name`.png). Returns the
// difference.
int CompareShownWindowWithReviewed(HWND window, const std::string& folder, const std::string& name,
                                   int tolerance);
// A window property as bytes (empty when absent) and its type.
std::string ReadProperty(unsigned long xid, const char* name, Atom* type = nullptr);
// True once the server has the window mapped and viewable.
bool IsMappedOnServer(unsigned long xid);
// Maps a window of the peer's (another program's) where `wanted` says (root coordinates) and
// waits until the server shows it (0 when it does not within the pump's limit). A window
// manager may place it elsewhere: ServerGeometry says where it is.
::Window ShowPeerWindow(const RECT& wanted);

// The top-level X windows of the server, bottom to top.
std::vector<::Window> StackingOrder();
// Saves what the screen shows in the area (root coordinates) as a PNG file; false when it
// cannot be read or written.
bool SaveScreenPng(const RECT& area, const std::string& path);

// Compares the window's client area as the server shows it with the reviewed image in the
// PNG file `reviewed`, in 8 x 8 blocks, asking again while painting settles (until the
// difference is at most `tolerance`, or the pump's time limit); the `blanked` rectangles
// (client coordinates, such as parts that show the machine's own data) are left out of both.
// The picture of this run is written to `written`. Returns the largest block difference,
// 256 when there was no picture or no reviewed image of its size.
int CompareWithReviewedImage(HWND window, const std::string& reviewed, const std::string& written,
                             int tolerance, const std::vector<RECT>& blanked = {});

// Runs a program (found on PATH, output dropped) and waits for it: its exit status, or -1
// when it cannot be started.
int RunTool(const std::vector<std::string>& arguments);

// Input through XTest on the peer connection.
void PressKeysym(unsigned long keysym, bool down);
void PressKeycode(unsigned int keycode, bool down);
void MovePointer(int x, int y);
// A press waits until the window manager, when one runs, has handled it: its grab of the
// button may hold the pointer still until then.
void PressButton(unsigned int button, bool down);
// Waits until the window manager, when one runs, has handled everything the server gave it
// before now.
void WaitForWindowManager();
// What a window manager's close button sends the window: WM_DELETE_WINDOW.
void AskToClose(unsigned long xid);

}  // namespace platform::x11test

// What the tests of the running program see of it on the tests' X server: its frames and
// message boxes, their pixels, and the user's hand (closing a window as a window manager
// asks, clicks, keys); and a fixture that gives each run a settings folder of its own with
// sessions of the tests' protocol plug-in.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

class OndrelProcess;

namespace ondreltest {

// Retries `done` until it holds or `limit` passes; returns whether it held.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::seconds limit = std::chrono::seconds(30));

// The program's mapped top-level windows of class "Ondrel": its frames (wide) or its
// message boxes (narrower).
enum class Kind { Frame, Box };
std::vector<::Window> OndrelWindows(Kind kind);
std::vector<::Window> OndrelFrames();

// Waits until the program shows exactly one frame. A failure tells how many frames it shows,
// whether it still runs, and what it wrote to its error output.
::testing::AssertionResult ShowsOneFrame(::OndrelProcess& run);

// The colour the server shows at the middle of the window.
unsigned long CenterPixel(::Window window);

// Compares the window as the server shows it with the reviewed picture `name`.png of the
// program tests' fixtures within `tolerance` (CompareWithReviewed; this run's picture is
// written as `name`.actual.png), with the keyboard elsewhere meanwhile so that no caret
// blinks in it; the keyboard then goes back to the window.
void ExpectLooksReviewed(::Window window, const std::string& name, int tolerance);
// The same with the keyboard left where it is.
void ExpectShowsReviewed(::Window window, const std::string& name, int tolerance);

// Asks the window to close as a window manager does when the user closes it.
void CloseWindow(::Window frame);
// Closes a window with connected sessions: it asks first, and Enter takes the default, Yes,
// once the question has the keyboard. False when no question showed or it never got the
// keyboard.
bool CloseAndConfirm(::Window frame);
// Clicks the window at a point of it (with the left button unless told), which gives it the
// keyboard as a window manager would; returns once the server has let the click through.
void ClickAt(::Window window, int x, int y, unsigned int button = 1);
// The window that has the keyboard on the tests' server.
::Window KeyboardWindow();
// Presses and releases the key, with the modifier keys held (keysyms, may be empty).
void TypeKey(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});
// Types the text (letters, digits, blank, '.' and '-').
void TypeText(const std::string& text);

std::string ReadAll(const std::filesystem::path& path);

// A run's own registry, runtime and settings folders, with the Default session of the
// tests' plug-in and no connect dialog at start-up.
class OndrelRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The environment of a run: its own folders, and the tests' X server (or none).
    std::map<std::string, std::string> Environment(bool display) const;
    // "/F" with the settings folder, then `more`.
    std::vector<std::string> Arguments(std::vector<std::string> more) const;
    // A session of the plug-in in the settings folder.
    void AddSession(const std::string& name) const;

    std::filesystem::path root_;
};

}  // namespace ondreltest

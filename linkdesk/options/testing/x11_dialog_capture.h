// The dialog test kit's X11 picture: a modal dialog shown on the tests' own X server (Xvfb),
// painted, captured and compared in 8 x 8 blocks with a reviewed image. The capture of the
// run is written to the tests' temporary folder; ONDREL_UPDATE_FIXTURES=1 makes it the
// reviewed image. X11DialogTest is the fixture of such tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {
class Dialog;
}

namespace dialogtest {

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
inline constexpr int kBlockTolerance = 24;

// Runs the dialog until it is mapped and painted on the server, with `prepare` run first in
// the open dialog; compares its client area with `reviewed` (a PNG file), saves the capture
// as `captureName` in the tests' temporary folder and closes the dialog with OK. The
// largest block difference found (above kBlockTolerance when the pictures differ).
int CaptureDialog(
    platform::Dialog& dialog, const std::string& reviewed, const std::string& captureName,
    const std::function<void()>& prepare = [] {});

// CaptureDialog with the reviewed image `reviewed` and the capture "dialog_NAME.png" (NAME
// the reviewed image's name); a difference fails the test, naming both files.
void ExpectPainted(
    platform::Dialog& dialog, const std::filesystem::path& reviewed,
    const std::function<void()>& prepare = [] {});

// Skips the running test when the tests' X server is not there (called from a fixture's
// SetUp, the test's body then does not run).
void SkipWithoutXServer();

// The fixture of tests that paint dialogs on the tests' X server: Base's set-up, then the
// test is skipped without a server. The reviewed images are screenshots/NAME.png in the test
// binary's source folder (ONDREL_TEST_SOURCE_DIR, which the test binaries define).
template <class Base>
class X11DialogTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        SkipWithoutXServer();
    }

#ifdef ONDREL_TEST_SOURCE_DIR
    void ExpectPainted(
        platform::Dialog& dialog, const std::string& name,
        const std::function<void()>& prepare = [] {}) {
        dialogtest::ExpectPainted(
            dialog, std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "screenshots" / (name + ".png"),
            prepare);
    }
#endif
};

}  // namespace dialogtest

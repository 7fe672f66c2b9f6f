// The dialog test kit's X11 picture: a modal dialog shown on the tests' own X server (Xvfb),
// painted, captured and compared in 8 x 8 blocks with a reviewed image. The capture of the
// run is written to the tests' temporary folder; ONDREL_UPDATE_FIXTURES=1 makes it the
// reviewed image.
#pragma once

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

}  // namespace dialogtest

// What the X server shows of a top-level window, read back over a connection of its own:
// for screenshots of the terminal view and for tests that compare them with reviewed
// images.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

// The window's client pixels (width x height, from its top-left corner) as 0xFFRRGGBB,
// row by row; empty when the display cannot be opened (empty name: $DISPLAY) or the
// window has no X window or is not shown.
std::vector<platform::DWORD> CaptureWindowPixels(const std::string& displayName,
                                                 platform::HWND window, int width, int height);

// Saves pixels of CaptureWindowPixels as a PNG file; false when it cannot be written.
bool SavePixelsPng(const std::vector<platform::DWORD>& pixels, int width, int height,
                   const std::string& path);

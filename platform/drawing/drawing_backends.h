// The two back ends of device contexts, and PNG files of bitmaps.
//
// The recording back end draws nothing: each drawing call appends one line to a log, with
// the state it drew with, which tests read and compare. Its fonts have fixed measurements,
// so that layouts can be checked to the pixel: a font of height h (|lfHeight|, 16 when 0)
// has every character (lfWidth, or h / 2, at least 1) pixels wide, an ascent of h * 4 / 5
// and no leading; its face is the one requested.
//
// The raster back end draws into a 32-bit bitmap (the one selected into a memory context,
// or the surface a window's context is made over), with anti-aliased shapes and text.
// Fonts come from the system's fonts: a request maps to the nearest face installed.
//
// Log lines, one per primitive (coordinates of the surface; colours as #RRGGBB; a target
// other than the window's client area is named before the line: "[memory N]", or "[frame]"
// for a context over the whole window; "clip" follows
// when a clip region limits the call, as its rectangles):
//   fill L,T-R,B #RRGGBB                      a solid rectangle
//   invert L,T-R,B                            colours inverted
//   line X,Y X,Y ... pen STYLE W #RRGGBB      connected lines
//   polygon X,Y ... pen ... brush #RRGGBB|none
//   ellipse L,T-R,B pen ... brush ...
//   text X,Y "TEXT" font "FACE" H WEIGHT [italic] [underline] #RRGGBB [dx A,B,...]
//   blt L,T-R,B rop XXXXXXXX [from SOURCE L,T-R,B] [pattern #RRGGBB]
//   image L,T-R,B [blend #RRGGBB N%]
// (pen STYLE is solid, dash, dot, dashdot, dashdotdot, null or insideframe; SOURCE is
// "window" or "memory N" of a recording context, "raster" for a raster one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/device_context.h"
#include "platform/framework/resource_images.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// What a recording context appended; shared by the contexts that write to it and by the
// memory contexts made from them (numbered from 1 in the order they were made).
struct DrawingLog {
    std::vector<std::string> lines;
    int memoryContexts = 0;
};

// A recording context with a surface of the given size (no pixels).
std::unique_ptr<DeviceContext> MakeRecordingContext(std::shared_ptr<DrawingLog> log, SIZE size);
// Window contexts of the recording back end (their surface is the client area, or the whole
// window).
DeviceContextFactory RecordingContextFactory(std::shared_ptr<DrawingLog> log);

// A raster context drawing into a bitmap (CreateBitmap); null when the handle is no bitmap.
// The context keeps the pixels alive.
std::unique_ptr<DeviceContext> MakeRasterContext(HBITMAP surface);
// Windows painted by the raster back end without a display: each window's contexts draw
// into pixels it keeps (its client area, and its frame's parts: FrameAreaOnPicture), as a
// display's back end keeps them; Picture composes what a window shows from them
// (window_composition.h). Tests look at dialogs with it.
class RasterWindows {
public:
    RasterWindows();
    // The factory to install (SetDeviceContextFactory); it keeps the pixels alive.
    DeviceContextFactory Factory() const;
    // What `window` shows of its client area, its children included, as a new bitmap.
    HBITMAP Picture(HWND window) const;

private:
    struct Kept;
    std::shared_ptr<Kept> kept_;
};

// Writes a bitmap as a PNG file (alpha included); FALSE when it cannot.
BOOL SaveBitmapPng(HBITMAP bitmap, const std::string& path);
// Reads a PNG file into a new bitmap; null when it cannot.
HBITMAP LoadBitmapPng(const std::string& path);
// The bitmap's pixels, 0xAARRGGBB row by row from the top (empty for no bitmap).
std::vector<DWORD> GetBitmapPixels(HBITMAP bitmap);

// How far two images of the same size (pixels as GetBitmapPixels gives them, rows of
// `width`) differ: over each 8 x 8 block, the mean of each pixel's largest channel
// difference, and the largest of those means (0-255). Images with anti-aliased text are
// compared with a tolerance on this number.
int ImageBlockDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width);

}  // namespace platform

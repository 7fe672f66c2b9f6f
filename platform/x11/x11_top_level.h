// The top-level windows that are X windows (internal to the X11 back end): each one's X
// window, the pixels of the window and its children as the framework last painted them,
// the frame composed from those and the part of it still to be shown.
//
// The X window of a top-level window covers its client area, and the desktop draws its
// frame around it; a pop-up placed by the program has no frame from the desktop, and its X
// window covers the whole window, whose frame (a border, scroll bars) is painted here.
//
// Child windows are no X windows: each keeps its own pixels (those of its client area,
// and those of its frame's parts, border and scroll bars: FrameAreaOnPicture), and the frame of
// their top-level window is composed from them (window_composition.h). Painting marks what changed;
// the owning thread shows it (composes and presents the marked rectangle once) before it waits for
// the next message.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/drawing/damage_region.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/region_set.h"
#include "platform/drawing/window_composition.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::x11 {

class Connection;
class FrameUpload;

class TopLevel {
public:
    TopLevel(HWND window, Connection& connection, ::Window xid);
    ~TopLevel();
    TopLevel(const TopLevel&) = delete;
    TopLevel& operator=(const TopLevel&) = delete;

    HWND Handle() const { return window_; }
    ::Window Xid() const { return xid_; }
    Connection& Owner() const { return connection_; }

    // The pixels of `window` (this one or a descendant), made afresh (white for this one,
    // clear for a child) when the window's client size differs from the kept one.
    std::shared_ptr<PixelImage> SurfaceOf(HWND window, SIZE size);
    // The pixels of a child window's frame (of the size of its parts, FrameAreaOnPicture),
    // the same way (clear).
    std::shared_ptr<PixelImage> FrameSurfaceOf(HWND window, SIZE size);
    // Marks a rectangle of the frame (coordinates of the X window, ShownArea) as changed; a
    // window's pixels go with it when it is released. Marked from another thread (painting through
    // GetDC there), it wakes the owning thread, which shows the change with its next frame.
    void MarkChanged(const RECT& rect);
    // Composes the changed rectangles of the frame and puts them on the X window (at once, or
    // only when the last presentation is at least `interval` old).
    void Present();
    void PresentIfDue(std::chrono::milliseconds interval);
    // How long the last frame took to compose and hand to the server.
    std::chrono::microseconds PresentCost();
    // The bytes of pixels handed to the server so far.
    std::uint64_t UploadedBytes() const;
    // The bytes of memory the composed frame takes: its picture and the memory it is
    // shared with the server in.
    std::size_t FrameBytes();
    // Whether the frame is handed to the server through shared memory.
    bool FrameShared();
    // Forgets the pixels of windows that are gone.
    void ForgetWindow(HWND window);
    // Whether pixels of the window (its client area's or its frame's) are kept, for the tests.
    bool KeepsPixelsOf(HWND window);
    // A paint of the client area of `window` (this one or a descendant) ended, having drawn
    // `touched` (in its client coordinates). Once a window paints the pixels it was given
    // for the first time, or this window paints rows it gave back, the next frame gives back
    // the memory of this window's own pixels that its children cover (ReleaseCoveredPixels).
    void NotePainted(HWND window, const std::vector<RECT>& touched);

    // A pop-up placed by the program (override-redirect), not managed by the window manager.
    bool popup = false;
    // What the server last heard from us or told us about the window.
    bool mapped = false;
    bool minimized = false;
    bool maximized = false;
    bool fullScreen = false;
    bool alwaysOnTop = false;
    bool attention = false;
    bool modal = false;                       // mapped while its owner is disabled
    std::atomic<bool> focusWhenShown{false};  // activated before the server showed it
    std::atomic<unsigned long> focusWhenShownTime{CurrentTime};  // with this time
    // The request that stamped the window's last mapping with the server's time, while the
    // thread has not handled the stamp's event yet (StampMapping).
    std::atomic<unsigned long> mapStampSerial{0};
    std::atomic<bool> mapStampPending{false};
    BYTE opacity = 255;
    HICON icon = nullptr;  // the one published (the window's own, else its class's)
    // The last size hints set: flags, minimum, maximum, base and increment sizes.
    std::vector<long> sizeHints;
    RECT placed{};  // the shown area (ShownArea) in root coordinates
    // The sizes asked of the server that it has not reported yet, oldest first: a report
    // of an older one is stale (the window was sized again since), not a change to follow.
    std::vector<SIZE> requestedSizes;
    HWND lastFocus = nullptr;
    XIC inputContext = nullptr;  // of the input method, when one runs

private:
    // A kept surface, made afresh (filled with `fill`) for another size (under the lock).
    static std::shared_ptr<PixelImage> KeptSurface(std::shared_ptr<PixelImage>& surface, SIZE size,
                                                   std::uint32_t fill);
    // Gives back the covered part of this window's own pixels when a paint asked for it
    // (NotePainted).
    void ReleaseCoveredIfDue(POINT origin, const WindowPixelsLookup& pixelsOf);
    // Puts the composed frame's area on the X window through cairo, which converts the
    // pixels for any visual.
    void PutThroughCairo(const RECT& area, SIZE size);

    HWND window_;
    Connection& connection_;
    ::Window xid_;
    DWORD ownerThread_;
    std::mutex lock_;
    bool wakePosted_ = false;  // the owning thread was woken and has not shown the change yet
    std::map<HWND, std::shared_ptr<PixelImage>> surfaces_;
    std::map<HWND, std::shared_ptr<PixelImage>> frames_;
    // The windows whose pixels were painted since they were made.
    std::set<HWND> painted_;
    RegionSet released_;           // the rows of this window's own pixels given back
    bool releasePending_ = false;  // the covered part of this window's own pixels may go back
    std::shared_ptr<PixelImage> frame_;
    cairo_surface_t* target_ = nullptr;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    std::unique_ptr<FrameUpload> upload_;
    DamageRegion damage_;
    // The connection's count of windows with changes waiting, which this one is in while
    // `damage_` holds any.
    std::shared_ptr<std::atomic<int>> windowsWithChanges_;
    // The count of windows destroyed (WindowsDestroyed) when the kept pixels were last
    // cleared of windows that went.
    std::uint64_t destroyedWhenSwept_ = 0;
    std::chrono::steady_clock::time_point presented_{};  // when the last frame was shown
    std::chrono::steady_clock::duration presentCost_{};
};

// The table of top-level X windows, process-wide.
void AddTopLevel(std::shared_ptr<TopLevel> topLevel);
void RemoveTopLevel(HWND window);
// The record of a top-level window, or of the top-level window a child sits in.
std::shared_ptr<TopLevel> TopLevelOf(HWND window);
std::shared_ptr<TopLevel> TopLevelOfXid(const Connection& connection, ::Window xid);
// The records a connection owns.
std::vector<std::shared_ptr<TopLevel>> TopLevelsOf(const Connection& connection);
// Whether the X window is a top-level window of the process (of any thread).
bool IsTopLevelXid(::Window xid);
// How many times the process looked at a top-level window for changes to show (Present,
// PresentIfDue), for the tests: a retrieval while nothing changed looks at none.
std::uint64_t PresentChecks();

// The part of the screen a top-level window's X window covers: its client area, or the
// whole window for a pop-up placed by the program.
RECT ShownArea(HWND window, bool popup);
// The window's frame around its client area, as the window core computes it: the widths
// of its left, top, right and bottom parts.
RECT FrameInsets(HWND window);
}  // namespace platform::x11

// Top-level X windows: their table, the pixels of their windows, and the composed frame.
#include "platform/x11/x11_top_level.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>

#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/window_composition.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_frame_upload.h"

namespace platform::x11 {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kClear = 0;  // nothing painted: what lies beneath shows

struct TopLevelTable {
    std::mutex lock;
    std::map<HWND, std::shared_ptr<TopLevel>> windows;
};

TopLevelTable& Table() {
    static TopLevelTable* table = new TopLevelTable;
    return *table;
}

bool IsEmptyRect(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

std::atomic<std::uint64_t> presentChecks{0};

}  // namespace

RECT ShownArea(HWND window, bool popup) {
    RECT area{};
    if (popup) {
        GetWindowRect(window, &area);
        return area;
    }
    POINT origin{0, 0};
    GetClientRect(window, &area);
    ClientToScreen(window, &origin);
    return RECT{origin.x, origin.y, origin.x + area.right, origin.y + area.bottom};
}

RECT FrameInsets(HWND window) {
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    return RECT{origin.x - outer.left, origin.y - outer.top,
                outer.right - (origin.x + client.right), outer.bottom - (origin.y + client.bottom)};
}

TopLevel::TopLevel(HWND window, Connection& connection, ::Window xid)
    : window_(window),
      connection_(connection),
      xid_(xid),
      ownerThread_(GetCurrentThreadId()),
      windowsWithChanges_(connection.windowsWithChanges()),
      destroyedWhenSwept_(WindowsDestroyed()) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection.display(), xid, &attributes);
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    target_ =
        cairo_xlib_surface_create(connection.display(), xid, attributes.visual,
                                  std::max(attributes.width, 1), std::max(attributes.height, 1));
    upload_ = std::make_unique<FrameUpload>(connection.display(), xid, visual_, depth_,
                                            connection.sharedMemory());
}

TopLevel::~TopLevel() {
    if (!damage_.Empty()) {
        --*windowsWithChanges_;
    }
    if (inputContext != nullptr) {
        XDestroyIC(inputContext);
    }
    cairo_surface_destroy(target_);
}

std::shared_ptr<PixelImage> TopLevel::SurfaceOf(HWND window, SIZE size) {
    std::lock_guard guard(lock_);
    auto& surface = surfaces_[window];
    const bool remade = !surface || surface->width != size.cx || surface->height != size.cy;
    if (remade) {
        painted_.erase(window);
        if (window == window_) {
            released_ = RegionSet();
        }
    }
    return KeptSurface(surface, size, window == window_ ? kWhite : kClear);
}

void TopLevel::NotePainted(HWND window, const std::vector<RECT>& touched) {
    std::lock_guard guard(lock_);
    if (painted_.insert(window).second) {
        releasePending_ = true;
        return;
    }
    // Another paint of this window's own pixels takes memory again only where it drew on
    // rows given back; a paint elsewhere (a status pane) leaves the release as it was.
    if (window == window_ && !released_.IsEmpty()) {
        for (const RECT& area : touched) {
            if (!RegionSet::Combine(released_, RegionSet(area), RegionSet::Operation::Intersect)
                     .IsEmpty()) {
                releasePending_ = true;
                return;
            }
        }
    }
}

std::shared_ptr<PixelImage> TopLevel::FrameSurfaceOf(HWND window, SIZE size) {
    std::lock_guard guard(lock_);
    return KeptSurface(frames_[window], size, kClear);
}

std::shared_ptr<PixelImage> TopLevel::KeptSurface(std::shared_ptr<PixelImage>& surface, SIZE size,
                                                  std::uint32_t fill) {
    const int width = std::max<LONG>(size.cx, 0);
    const int height = std::max<LONG>(size.cy, 0);
    if (surface && surface->width == width && surface->height == height) {
        return surface;
    }
    if (!surface || surface.use_count() > 1) {
        // A context still draws into the old pixels: they stay as they are.
        surface = std::make_shared<PixelImage>(width, height, fill);
        return surface;
    }
    // Nobody else holds the pixels (the table is read under the lock): they are made afresh in
    // the memory they have, which grows by half again at least, so that a window sized step
    // by step while it opens or is dragged does not map and fault in new memory each time.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto& pixels = surface->pixels;
    if (needed > pixels.capacity()) {
        pixels.clear();
        pixels.reserve(std::max(needed, pixels.capacity() + pixels.capacity() / 2));
    }
    pixels.assign(needed, fill);
    // Made smaller, the pixels keep their memory but not the pages past their end.
    ReleasePixelTail(pixels.data(), needed * sizeof(std::uint32_t),
                     pixels.capacity() * sizeof(std::uint32_t));
    surface->width = width;
    surface->height = height;
    return surface;
}

void TopLevel::MarkChanged(const RECT& rect) {
    {
        std::lock_guard guard(lock_);
        if (IsEmptyRect(rect)) {
            return;
        }
        if (damage_.Empty()) {
            ++*windowsWithChanges_;
        }
        damage_.Add(rect);
        if (ownerThread_ == GetCurrentThreadId() || wakePosted_) {
            return;
        }
        wakePosted_ = true;
    }
    // The owning thread may be waiting with nothing to do: a message of no meaning wakes it,
    // and it shows the frame when it waits again.
    PostMessageW(window_, WM_NULL, 0, 0);
}

void TopLevel::ForgetWindow(HWND window) {
    std::lock_guard guard(lock_);
    surfaces_.erase(window);
    frames_.erase(window);
    painted_.erase(window);
}

bool TopLevel::KeepsPixelsOf(HWND window) {
    std::lock_guard guard(lock_);
    return surfaces_.count(window) != 0 || frames_.count(window) != 0;
}

void TopLevel::PresentIfDue(std::chrono::milliseconds interval) {
    presentChecks.fetch_add(1, std::memory_order_relaxed);
    {
        std::lock_guard guard(lock_);
        // A frame that is slow to compose and send comes less often, so that the thread
        // spends most of its time on what it is busy with.
        const auto gap = std::max<std::chrono::steady_clock::duration>(interval, 3 * presentCost_);
        if (damage_.Empty() || std::chrono::steady_clock::now() - presented_ < gap) {
            return;
        }
    }
    Present();
}

void TopLevel::Present() {
    presentChecks.fetch_add(1, std::memory_order_relaxed);
    DamageRegion damage;
    std::vector<HWND> kept;
    {
        std::lock_guard guard(lock_);
        if (damage_.Empty()) {
            return;
        }
        std::swap(damage, damage_);
        --*windowsWithChanges_;
        wakePosted_ = false;
        // The pixels of child windows that were destroyed since the last look go now; while
        // no window was destroyed, none is looked for.
        const std::uint64_t destroyed = WindowsDestroyed();
        if (destroyed != destroyedWhenSwept_) {
            destroyedWhenSwept_ = destroyed;
            for (const auto& [window, surface] : surfaces_) {
                kept.push_back(window);
            }
            for (const auto& [window, surface] : frames_) {
                kept.push_back(window);
            }
        }
    }
    for (HWND window : kept) {
        if (!IsWindow(window)) {
            ForgetWindow(window);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const RECT shown = ShownArea(window_, popup);
    const SIZE size{shown.right - shown.left, shown.bottom - shown.top};
    damage.ClipTo(RECT{0, 0, size.cx, size.cy});
    if (damage.Empty()) {
        return;
    }
    // Where the server takes shared memory, the frame is composed straight into it and
    // needs no picture of its own; else it is composed into the picture kept here.
    PixelRows into;
    const bool shared = upload_->Straight() && upload_->SharedRows(size.cx, size.cy, into);
    if (shared) {
        frame_.reset();
    } else {
        if (!frame_ || frame_->width != size.cx || frame_->height != size.cy) {
            frame_ = std::make_shared<PixelImage>(size.cx, size.cy, kWhite);
        }
        into = RowsOf(*frame_);
    }
    const auto pixelsOf = [this](HWND window, bool frame) -> std::shared_ptr<const PixelImage> {
        std::lock_guard guard(lock_);
        auto& kept = frame ? frames_ : surfaces_;
        auto found = kept.find(window);
        return found != kept.end() ? found->second : nullptr;
    };
    // Each changed rectangle is composed and shown on its own: what lies between them is
    // neither composed nor sent.
    for (const RECT& area : damage.Rectangles()) {
        ComposeWindowPixels(window_, POINT{shown.left, shown.top}, area, into, pixelsOf);
        // Xlib takes the pixels straight where it can: cairo's upload of a large image
        // through shared memory keeps a small record of every window past its end.
        if (shared) {
            upload_->PutShared(area);
        } else if (upload_->Straight()) {
            upload_->Put(*frame_, area);
        } else {
            PutThroughCairo(area, size);
        }
    }
    upload_->Flush();
    ReleaseCoveredIfDue(POINT{shown.left, shown.top}, pixelsOf);
    const auto end = std::chrono::steady_clock::now();
    std::lock_guard guard(lock_);
    presented_ = end;
    presentCost_ = end - start;
}

void TopLevel::ReleaseCoveredIfDue(POINT origin, const WindowPixelsLookup& pixelsOf) {
    std::shared_ptr<PixelImage> own;
    {
        std::lock_guard guard(lock_);
        auto found = surfaces_.find(window_);
        // Not while a context still draws into the pixels: it would write pages that go.
        if (!releasePending_ || found == surfaces_.end() || found->second.use_count() > 1) {
            return;
        }
        releasePending_ = false;
        own = found->second;
    }
    RegionSet released = ReleaseCoveredPixels(window_, origin, *own, pixelsOf);
    std::lock_guard guard(lock_);
    released_ = std::move(released);
}

std::chrono::microseconds TopLevel::PresentCost() {
    std::lock_guard guard(lock_);
    return std::chrono::duration_cast<std::chrono::microseconds>(presentCost_);
}

std::uint64_t TopLevel::UploadedBytes() const {
    return upload_->UploadedBytes();
}

std::size_t TopLevel::FrameBytes() {
    std::lock_guard guard(lock_);
    const std::size_t picture = frame_ ? frame_->pixels.capacity() * sizeof(std::uint32_t) : 0;
    return picture + upload_->SharedBytes();
}

bool TopLevel::FrameShared() {
    std::lock_guard guard(lock_);
    return upload_->Shared();
}

void TopLevel::PutThroughCairo(const RECT& area, SIZE size) {
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(frame_->pixels.data()), CAIRO_FORMAT_ARGB32, frame_->width,
        frame_->height, frame_->width * 4);
    cairo_xlib_surface_set_size(target_, size.cx, size.cy);
    cairo_t* cr = cairo_create(target_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target_);
    cairo_surface_destroy(source);
}

void AddTopLevel(std::shared_ptr<TopLevel> topLevel) {
    TopLevelTable& table = Table();
    std::lock_guard guard(table.lock);
    table.windows[topLevel->Handle()] = std::move(topLevel);
}

void RemoveTopLevel(HWND window) {
    std::shared_ptr<TopLevel> removed;
    TopLevelTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.windows.find(window);
    if (found != table.windows.end()) {
        removed = std::move(found->second);
        table.windows.erase(found);
    }
}

std::shared_ptr<TopLevel> TopLevelOf(HWND window) {
    const HWND root = GetAncestor(window, GA_ROOT);
    TopLevelTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.windows.find(root != nullptr ? root : window);
    return found != table.windows.end() ? found->second : nullptr;
}

std::shared_ptr<TopLevel> TopLevelOfXid(const Connection& connection, ::Window xid) {
    TopLevelTable& table = Table();
    std::lock_guard guard(table.lock);
    for (const auto& [handle, topLevel] : table.windows) {
        if (&topLevel->Owner() == &connection && topLevel->Xid() == xid) {
            return topLevel;
        }
    }
    return nullptr;
}

bool IsTopLevelXid(::Window xid) {
    TopLevelTable& table = Table();
    std::lock_guard guard(table.lock);
    return std::any_of(table.windows.begin(), table.windows.end(),
                       [xid](const auto& entry) { return entry.second->Xid() == xid; });
}

std::uint64_t PresentChecks() {
    return presentChecks.load(std::memory_order_relaxed);
}

std::vector<std::shared_ptr<TopLevel>> TopLevelsOf(const Connection& connection) {
    std::vector<std::shared_ptr<TopLevel>> found;
    TopLevelTable& table = Table();
    std::lock_guard guard(table.lock);
    for (const auto& [handle, topLevel] : table.windows) {
        if (&topLevel->Owner() == &connection) {
            found.push_back(topLevel);
        }
    }
    return found;
}

}  // namespace platform::x11

// The cursor shown over a thread's top-level X windows (internal to the X11 back end): the
// system cursors as shapes of the X cursor font, other cursors (a program's own images) as
// ARGB cursors through XRender, and a blank cursor for none.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/window/window_types.h"

namespace platform::x11 {

// The X cursors made go with the connection when it closes.
class CursorShapes {
public:
    explicit CursorShapes(Display* display) : display_(display) {}
    CursorShapes(const CursorShapes&) = delete;
    CursorShapes& operator=(const CursorShapes&) = delete;

    // Makes `cursor` the thread's (null: hidden) and defines it on these windows (the mapped
    // ones: the X cursor is made only when a window shows it).
    void Show(HCURSOR cursor, const std::vector<::Window>& windows);
    // Gives a window that maps the thread's cursor, when one was set (else it keeps the
    // root's).
    void Apply(::Window window);

private:
    // The X cursor of a handle, made on first use; an image that cannot be made gives the
    // arrow.
    ::Cursor XCursorOf(HCURSOR cursor);
    ::Cursor ImageCursor(HCURSOR cursor);

    Display* display_;
    std::map<HCURSOR, ::Cursor> made_;
    std::optional<HCURSOR> shown_;
};

}  // namespace platform::x11

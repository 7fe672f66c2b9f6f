// Dragging an image over windows (the picture of a tree item carried by the mouse): one drag
// image per thread, shown in a window of its own above all others that takes no mouse input
// (WS_EX_TRANSPARENT: the window under it is the one that gets the mouse and the drop).
//
// ImageList_BeginDrag names the image and its hot spot (the point of the image that follows
// the pointer); the list stays the caller's and must live until ImageList_EndDrag.
// ImageList_DragEnter shows it over a window at a point given from the window's top left
// corner (its frame included), ImageList_DragMove moves it there, ImageList_DragShowNolock
// hides and shows it (around the window's own changes), ImageList_DragLeave hides it and
// ImageList_EndDrag ends the drag. FALSE when no drag runs (or, for BeginDrag, one already
// does or the image is not in the list).
#pragma once

#include "platform/drawing/image_lists.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY);
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL show);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();

}  // namespace platform

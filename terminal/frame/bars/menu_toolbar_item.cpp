// The toolbar bitmap of a definition item, deleted with its last holder.
#include "terminal/frame/bars/menu_toolbar_item.h"

#include "platform/drawing/gdi_objects.h"

YMenuToolbarBitmap::~YMenuToolbarBitmap() {
    if (handle_ != nullptr) {
        platform::DeleteObject(handle_);
    }
}

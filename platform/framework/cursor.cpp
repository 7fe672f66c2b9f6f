// The wait cursor for the length of a scope.
#include "platform/framework/cursor.h"

#include "platform/framework/resource_images.h"

namespace platform {

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
    SetCursor(previous_);
}

}  // namespace platform

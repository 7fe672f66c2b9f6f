// The thread's cursor.
#include "platform/framework/cursor.h"

#include <utility>

namespace platform {
namespace {

thread_local HCURSOR threadCursor = nullptr;

}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
    return std::exchange(threadCursor, cursor);
}

HCURSOR GetCursor() {
    return threadCursor;
}

}  // namespace platform

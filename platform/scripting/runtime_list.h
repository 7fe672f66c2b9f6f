// A read-only collection of values for runtime objects (a RegExp's Matches and SubMatches):
// Count, Item(index from 0) as its default member, and For Each over its values in order.
#pragma once

#include <vector>

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

namespace platform {

// A new collection holding copies of the values, with one reference for the caller.
IDispatch* CreateRuntimeList(const std::vector<VARIANT>& values);

}  // namespace platform

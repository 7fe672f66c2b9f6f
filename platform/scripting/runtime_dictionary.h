// Scripting.Dictionary: items by key in the order they were added. Keys are texts (compared
// exactly, or without regard to case once CompareMode is 1), numbers (by value, 1 and 1.0
// alike) or objects (by identity). Add refuses a key it holds (457), Remove one it lacks
// (32811); reading Item of a missing key adds it with an empty item.
#pragma once

#include "platform/automation/dispatch.h"

namespace platform {

// A new empty dictionary with one reference for the caller.
IDispatch* CreateRuntimeDictionary();

}  // namespace platform

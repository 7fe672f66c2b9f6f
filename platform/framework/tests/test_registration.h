// Registers, once per process, what the framework tests share: the stand-in controls and
// the compiled test resources.
#pragma once

#include "platform/framework/resources.h"
#include "platform/framework/tests/test_resources.h"
#include "test_controls.h"

namespace platform::test {

inline void RegisterTestResources() {
    static const bool registered = [] {
        RegisterTestControls();
        RegisterResources(nullptr, &kTestResources);
        return true;
    }();
    (void)registered;
}

}  // namespace platform::test

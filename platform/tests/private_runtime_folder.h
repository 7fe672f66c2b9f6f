// A runtime folder of the test's own: XDG_RUNTIME_DIR points at a fresh folder of mode 0700
// for the test's lifetime, so that named objects never touch the user's real ones.
#pragma once

#include <string>

#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
        : folder_("ondrel-runtime-test"), variable_("XDG_RUNTIME_DIR", folder_.Path()) {}

    // XDG_RUNTIME_DIR itself.
    const std::string& Root() const { return folder_.Path(); }
    // Where the named objects go.
    std::string Objects() const { return Root() + "/ondrel"; }

private:
    TempFolder folder_;
    ScopedEnvironment variable_;
};

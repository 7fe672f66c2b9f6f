// System libraries that only some features use, opened on the first use of such a feature
// rather than at the program's start, so that a window that never needs them neither waits
// for their loading and relocation nor keeps their pages.
//
// A library is named by its soname ("libxml2.so.2") and found by the loader's usual search,
// the one that finds the libraries the program is linked with; it stays loaded for the rest
// of the process. Its own references bind when it opens, so a library that cannot be
// completed fails to load rather than at a later call.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// A system library and its functions, opened on the first call to Load. Nothing here is
// locked: its owner opens it once per process (std::call_once) before any thread uses it.
class SystemLibrary {
public:
    explicit SystemLibrary(const char* soname) : soname_(soname) {}

    // Opens the library (once; later calls report the first outcome). False with
    // ERROR_MOD_NOT_FOUND, and the loader's reason in Failure(), when it cannot be opened.
    bool Load();
    // Why the library could not be opened; empty when it was.
    const std::string& Failure() const { return failure_; }

    // The library's function of that name; false with ERROR_PROC_NOT_FOUND when it has none.
    template <typename Function>
    bool Find(const char* name, Function*& function) {
        function = reinterpret_cast<Function*>(FindAddress(name));
        return function != nullptr;
    }
    // The library's variable of that name, as Find.
    template <typename Variable>
    bool FindVariable(const char* name, Variable*& variable) {
        variable = static_cast<Variable*>(FindAddress(name));
        return variable != nullptr;
    }

private:
    void* FindAddress(const char* name);

    const char* soname_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string failure_;
};

}  // namespace platform

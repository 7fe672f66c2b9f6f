// The shell's verbs and the warning beep, each through a handler that tests replace.
//
// ShellExecuteW with the verb "open" (or none) opens a web address or a document with the
// desktop's opener (shell_launch.h: an address only after its scheme check, an existing
// path as a path); any other verb fails. The result is above 32 on success, else the
// platform's small error number (SE_ERR_ACCESSDENIED for a refused address, SE_ERR_FNF for
// a missing file, SE_ERR_NOASSOC for another verb). It returns a number rather than the
// platform's handle-typed value, which callers only compare with 32.
//
// MessageBeep goes to the beep handler; without one it does nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr LONG_PTR SE_ERR_FNF = 2;
constexpr LONG_PTR SE_ERR_ACCESSDENIED = 5;
constexpr LONG_PTR SE_ERR_NOASSOC = 31;

using ShellExecuteHandler =
    std::function<LONG_PTR(const std::u16string& verb, const std::u16string& file)>;
using BeepHandler = std::function<void(UINT type)>;

LONG_PTR ShellExecuteW(HWND owner, const char16_t* verb, const char16_t* file,
                       const char16_t* parameters, const char16_t* folder, int showCommand);
BOOL MessageBeep(UINT type);

// Replace the handlers (an empty function restores the default); they return the previous.
ShellExecuteHandler SetShellExecuteHandler(ShellExecuteHandler handler);
BeepHandler SetBeepHandler(BeepHandler handler);

}  // namespace platform

// Makes interpreters by emulation name.
#include "terminal/emulation/testing/emulator_factory.h"

#include <algorithm>

namespace {

// Keeps one table of emulation names, used both to list them and to check a requested name.
// CreateEmulator checks before it touches the session, so a refused name leaves the session's
// option as it was.
constexpr std::string_view kNames[] = {"VT100", "VT102", "VT220",  "ANSI",  "SCOANSI",
                                       "Linux", "Xterm", "WYSE50", "WYSE60"};

}  // namespace

std::span<const std::string_view> EmulationNames() {
    return kNames;
}

bool IsEmulationName(std::string_view name) {
    // The comparison is exact, case included: "vt100" is not found.
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

std::unique_ptr<TermEmulator> CreateEmulator(std::string_view name, FakeSession& session,
                                             IEmulationDocument* document,
                                             IEmulationApplication* app) {
    if (!IsEmulationName(name)) {
        return nullptr;
    }
    session.emulation = std::string(name);
    return std::make_unique<TermEmulator>(document, session.Services(), app);
}

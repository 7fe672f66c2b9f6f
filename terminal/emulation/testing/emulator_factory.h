// Makes interpreters by emulation name for tests, tools, benchmarks and fuzz targets.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/testing/fake_session.h"

// The names of the emulations the tables serve, as the "Emulation" option spells them:
// "VT100", "VT102", "VT220", "ANSI", "SCOANSI", "Linux", "Xterm", "WYSE50", "WYSE60".
// (VT52 is a mode that CSI ? 2 l enters, not an emulation name.)
std::span<const std::string_view> EmulationNames();

// True for one of EmulationNames().
bool IsEmulationName(std::string_view name);

// Sets the session's "Emulation" option to the name and makes an interpreter on it; the
// document and application may be null. Null for a name that is not an emulation name.
std::unique_ptr<TermEmulator> CreateEmulator(std::string_view name, FakeSession& session,
                                             IEmulationDocument* document = nullptr,
                                             IEmulationApplication* app = nullptr);

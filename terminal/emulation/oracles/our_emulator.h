// Our emulator in the oracles' rendering form, so that its screen compares row by row
// with the reference emulators'.
#pragma once

#include <string_view>

#include "terminal/emulation/oracles/oracle_screen.h"

namespace oracles {

// A fresh test session of the emulation, size and encoding ("utf-8" or "ansi") fed the
// bytes in one run. An unknown emulation or encoding gives no rows.
OracleScreen RenderWithOurEmulator(std::string_view emulation, int rows, int cols,
                                   std::string_view encoding, std::string_view bytes);

}  // namespace oracles

// The program's ANSI colour table: the 16 colours (0x00BBGGRR) that every session's palette
// takes as its entries 0-15 when it is reset. The program copies them once at start-up from
// the global option "ANSI Color RGB"; until then, and in a process that never sets them,
// the table holds that option's defaults. Read from every window thread.
#pragma once

#include <array>

#include "platform/types.h"

using AnsiColors = std::array<platform::DWORD, 16>;

void SetAnsiColorTable(const AnsiColors& colors);
AnsiColors GetAnsiColorTable();

// Makes termcap emulations for tests, tools and the fuzz target: an interpreter whose
// session emulates one entry of a termcap database, and what it makes of a byte stream.
#pragma once

#include <memory>
#include <string_view>

#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/termcap.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"

// Gives the session the termcap database with the entry as its only selected entry and its
// emulation, and makes an interpreter on it; the document and application may be null.
std::unique_ptr<TermEmulator> CreateTermcapEmulator(Termcap& termcap, std::string_view entry,
                                                    FakeSession& session,
                                                    IEmulationDocument* document = nullptr,
                                                    IEmulationApplication* app = nullptr);

// A fresh session of rows x cols emulating the entry, fed the bytes in one run. Not valid
// when the database has no such entry.
RenderedScreen RenderTermcapStream(Termcap& termcap, std::string_view entry, int rows, int cols,
                                   TestEncoding encoding, std::string_view bytes);

// A small database with the entry "sample": byte and decimal cursor addressing, the moves,
// erases, insertions and deletions, renditions, line drawing, tabs, the bell, printing and
// reset, and keys.
std::string_view SampleTermcapText();

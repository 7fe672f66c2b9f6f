// The fixture format of emulator tests: an emulation of a given size is fed chunks of
// bytes (one run each) and the result is checked against a list of expectations, one
// short line each, so that a table of cases stays readable:
//
//   cursor R C          the cursor row and column (the column count past the last column)
//   row R TEXT          the row's text (UTF-8, trailing blanks removed; may be empty)
//   attr R C HEX        a cell's attribute byte         fg R C N / bg R C N  its colours
//   wrapped R 0|1       a row's wrapped flag             size R N  a row's line size
//   scrollback N        scrollback lines in use          region T B  the scrolling region
//   colors F B          the screen's current colours     rendition HEX  the interpreter's
//   replies HEX         every reply, as hex bytes without separators (empty: none)
//   unconsumed HEX      the received bytes left unread (empty: none)
//   mode NAME 0|1       insert, origin, wrap, newline, cursorkeys, keypad, reverse, cursor
//   mouse N             the mouse tracking mode
//   bells N / sleeps N  beeps sounded, visual-bell pauses
//   events A|B|...      the session's print and log calls ("print 0a", "log TEXT", ...)
//   switches N,...      the document's column switches
//   key CODE HEX        the key sequence of a key function code
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/emulation/testing/fake_session.h"

struct EmulatorCase {
    std::string_view name;
    std::string_view emulation = "VT100";
    int rows = 24;
    int cols = 80;
    int scrollback = 0;
    TestEncoding encoding = TestEncoding::Ansi;
    // Adjusts the session (options, encoding is given by settings) before the interpreter
    // is made.
    std::function<void(FakeSession&)> setup = {};
    // Each chunk is received and run separately.
    std::vector<std::string> input = {};
    std::vector<std::string> expect = {};
    // The result must not depend on how the bytes are split into runs; the runner then
    // also checks the case fed one byte per run.
    bool splitInvariant = true;
};

// Test output names a case by its name.
inline void PrintTo(const EmulatorCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs a case, whole or (byteByByte) one byte per run; returns "" when every expectation
// holds, else one line per failed expectation followed by the rendered screen.
std::string RunEmulatorCase(const EmulatorCase& c, bool byteByByte = false);

// The text repeated `count` times, for long inputs of cases.
std::string Repeat(std::string_view text, int count);

// A whole 80-column line of digits.
inline const std::string k80 = Repeat("0123456789", 8);

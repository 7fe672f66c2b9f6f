// Reads the emulator's case files (tests/cases/*.txt): cases of the fixture format kept as
// plain text, one case per block, so that a case reads and reviews as data. The test runner
// and the fuzz corpus's seed writer share this reader. The format, one directive a line:
//
//   # TEXT              a comment (a line whose first non-blank character is '#')
//   case NAME           starts a case; the name is unique in its file
//   emulation NAME      the "Emulation" option (VT100 unless given)
//   size ROWS COLUMNS   the screen (24 80 unless given)
//   scrollback LINES    the scrollback lines (0 unless given)
//   encoding NAME       ANSI (the default) or UTF-8
//   set NAME = VALUE    a session option by its name ("SCO Line Wrap = on", "Answerback =
//                       hello"), or the session's state "Input Paused", "Auto Print" or
//                       "Logging Text"; switches take on or off
//   push BYTES          bytes received from the host and run at once; each push is one run
//   expect TEXT         one expectation of the fixture format (emulator_fixture.h)
//   whole-only          the result depends on how the bytes fall into runs (the bell budget
//                       of a run): the case is not also run one byte per run
//
// Leading blanks are ignored; a line may not end in a blank. BYTES, the text of an
// expectation and a text VALUE take escapes: \e ESC, \a \b \t \n \v \f \r, \\ a backslash,
// \xHH any byte (exactly two hexadecimal digits; \x20 for a space that ends a line), and
// \{N*TEXT} for TEXT repeated N times (TEXT up to the next '}', with escapes but no repeat).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/emulation/testing/emulator_fixture.h"

// A session option or state that a case may set, by its name.
struct CaseSetting {
    std::string_view name;
    bool EmulationOptions::*option = nullptr;  // a switch among the options
    bool FakeSession::*state = nullptr;        // a switch of the session's state
    std::string FakeSession::*text = nullptr;  // a text option
};

// The setting of that name, or null.
const CaseSetting* FindCaseSetting(std::string_view name);

struct CaseFileCase {
    int line = 0;  // of its "case" line
    std::string name = {};
    std::string emulation = "VT100";
    int rows = 24;
    int cols = 80;
    int scrollback = 0;
    TestEncoding encoding = TestEncoding::Ansi;
    std::vector<std::pair<const CaseSetting*, std::string>> settings = {};
    std::vector<std::string> pushes = {};
    std::vector<std::string> expectations = {};
    bool wholeOnly = false;
};

struct CaseFileError {
    int line = 0;
    std::string message;
};

struct CaseFile {
    std::vector<CaseFileCase> cases;
    std::vector<CaseFileError> errors;  // empty for a well-formed file
};

// Reads the text of a case file. A malformed line is an error with its line number; a case
// with an error is left out of `cases`.
CaseFile ParseCaseFile(std::string_view text);

// Decodes the escapes of BYTES; false with a message for a malformed escape.
bool DecodeCaseBytes(std::string_view text, std::string& bytes, std::string& error);

// The case in the fixture form; it refers to `c`, which must outlive it.
EmulatorCase ToEmulatorCase(const CaseFileCase& c);

// The visible screen of a reference emulator in the same form as our own rendering: one
// UTF-8 line per row with trailing blanks removed, line-drawing glyphs as Unicode box
// characters, and the 0-based cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace oracles {

struct OracleScreen {
    std::vector<std::string> lines;
    int cursorRow = 0;
    int cursorCol = 0;
};

// Removes trailing spaces (the only blank the renderings produce).
void TrimTrailingBlanks(std::string& line);

// The text form: the rows, then "cursor: ROW COL".
std::string FormatOracleScreen(const OracleScreen& screen);

}  // namespace oracles

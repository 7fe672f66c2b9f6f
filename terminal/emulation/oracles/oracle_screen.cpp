// The common rendering form of the reference emulators.
#include "terminal/emulation/oracles/oracle_screen.h"

namespace oracles {

// Brings screens into a comparable text form by cutting trailing spaces and printing rows with the
// cursor.
void TrimTrailingBlanks(std::string& line) {
    const std::size_t end = line.find_last_not_of(' ');
    // A line of spaces only, or an empty one, has no last character to keep and is erased from 0.
    line.erase(end == std::string::npos ? 0 : end + 1);
}

std::string FormatOracleScreen(const OracleScreen& screen) {
    std::string text;
    for (const std::string& line : screen.lines) {
        text += line;
        text += '\n';
    }
    text += "cursor: " + std::to_string(screen.cursorRow) + ' ' + std::to_string(screen.cursorCol) +
            '\n';
    return text;
}

}  // namespace oracles

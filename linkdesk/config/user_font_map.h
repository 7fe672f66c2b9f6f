// User font maps: a text file that names, line by line, the character shown for each byte
// value (0, 1, 2, ... up to 255) in place of the font's own, read for a session whose
// "User Font Map" names it.
//
// Each non-empty line gives the next entry as a hexadecimal number after optional white
// space ("41", "0x263A"); a line that does not begin with a number leaves its entry 0 and
// still uses it up. Entries after the last line are 0, and lines after the 256th non-empty
// one are not read. A number wider than 16 bits keeps its low 16 bits.
#pragma once

#include <array>
#include <string_view>

using UserFontMap = std::array<char16_t, 256>;

// Builds a map from the lines of a file, one call per line (without its line end).
class UserFontMapReader {
public:
    // Takes one line; false once the map is full and no further line is wanted.
    bool AddLine(std::string_view line);
    const UserFontMap& GetMap() const { return map_; }

private:
    UserFontMap map_{};
    std::size_t next_ = 0;
};

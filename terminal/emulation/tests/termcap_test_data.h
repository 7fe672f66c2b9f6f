// The termcap test data of tests/termcap (made by its make_data.sh from ncurses): the
// vt52, vt100, xterm and linux entries, the bytes of tput's cursor addressing and a vt52
// screen stream.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/strings.h"
#include "platform/text.h"

inline std::filesystem::path TermcapDataFolder() {
    return ONDREL_TERMCAP_DATA_DIR;
}

// A file system path as the foundation's files take it.
inline YUnicodeString NativePath(const std::filesystem::path& path) {
    YUnicodeString text;
    text.Append(path.c_str(), -1, platform::CP_UTF8);
    return text;
}

// The whole file; empty when it cannot be read.
inline std::string ReadTermcapDataFile(const std::string& name) {
    std::ifstream in(TermcapDataFolder() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

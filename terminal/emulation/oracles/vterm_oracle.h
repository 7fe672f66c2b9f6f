// libvterm as a reference emulator: feeds a byte stream to a libvterm screen of a given
// size and renders what it shows.
#pragma once

#include <string>
#include <string_view>

#include "terminal/emulation/oracles/oracle_screen.h"

struct VTerm;

namespace oracles {

class VtermOracle {
public:
    // utf8: the stream is UTF-8; otherwise single bytes (libvterm's 8-bit mode).
    VtermOracle(int rows, int cols, bool utf8);
    ~VtermOracle();
    VtermOracle(const VtermOracle&) = delete;
    VtermOracle& operator=(const VtermOracle&) = delete;

    void Feed(std::string_view bytes);
    OracleScreen Render() const;
    // Everything libvterm answered the host so far.
    const std::string& Replies() const { return replies_; }

private:
    VTerm* vterm_;
    std::string replies_;
    int rows_;
    int cols_;
};

OracleScreen RenderWithVterm(int rows, int cols, bool utf8, std::string_view bytes);

}  // namespace oracles

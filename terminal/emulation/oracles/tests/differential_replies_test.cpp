// The interpreter's status, cursor and mode reports against libvterm's.
#include <gtest/gtest.h>

#include <string>

#include "terminal/emulation/oracles/vterm_oracle.h"
#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// libvterm answers the status and cursor reports in the same form. (In origin mode
// libvterm 0.1.4 reports the row from the top of the screen; DEC terminals and xterm, and
// we, from the top of the scrolling region.)
TEST(DifferentialReplies, CursorReportsAgreeWithLibvterm) {
    const std::string streams[] = {
        "\033[6n",       "\033[12;34H\033[6n",         "abc\r\n\tx\033[6n",
        k80 + "\033[6n", "\033[6;20r\033[3;7H\033[6n", "\033[5n",
    };
    for (const std::string& stream : streams) {
        SCOPED_TRACE(HexBytes(stream));
        oracles::VtermOracle vterm(24, 80, true);
        vterm.Feed(stream);
        EXPECT_EQ(RenderStream("Xterm", 24, 80, TestEncoding::Utf8, stream).replies,
                  vterm.Replies());
    }
}

// DECRQM of the DEC private modes that both know, each reset and set: the same DECRPM.
// (libvterm 0.1.4 answers no ANSI mode and reports the alternate screen as unknown; xterm
// and we answer both.)
TEST(DifferentialReplies, ModeReportsAgreeWithLibvterm) {
    const std::string modes[] = {"?1", "?5", "?6", "?7", "?25", "?1000", "?1002"};
    for (const std::string& mode : modes) {
        const std::string stream = "\033[" + mode + "$p\033[" + mode + "h\033[" + mode + "$p";
        SCOPED_TRACE(stream.substr(1));
        oracles::VtermOracle vterm(24, 80, true);
        vterm.Feed(stream);
        EXPECT_EQ(RenderStream("Xterm", 24, 80, TestEncoding::Utf8, stream).replies,
                  vterm.Replies());
    }
}

}  // namespace

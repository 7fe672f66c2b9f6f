// The Zmodem start pattern search, pass by pass.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "terminal/session/zmodem_start_detector.h"

namespace {

struct ZmodemScanCase {
    const char* name;
    // Each pass: the bytes appended before it, and how many of the unread bytes the pass
    // leaves unread afterwards (the interpreter's incomplete sequence).
    struct Pass {
        std::string appended;
        std::size_t leftUnread;
    };
    std::vector<Pass> passes;
    // The pass (0-based) that finds the pattern and the offset it reports; -1: none.
    int matchPass;
    std::size_t matchOffset;
};

std::span<const platform::BYTE> ZmodemBytes(const std::string& text) {
    return {reinterpret_cast<const platform::BYTE*>(text.data()), text.size()};
}

}  // namespace

TEST(ZmodemStartDetectorTest, FindsThePatternOnceWhereverThePassesSplitIt) {
    const std::string start =
        "**\x18"
        "B";
    const ZmodemScanCase cases[] = {
        {"one pass", {{"ab" + start + "cd", 0}}, 0, 2},
        {"split across passes",
         {{"ab**", 0},
          {"\x18"
           "B",
           0}},
         1,
         0},
        {"a third asterisk is retried",
         {{"***\x18"
           "B",
           0}},
         0,
         1},
        {"a broken pattern",
         {{"**x\x18"
           "B",
           0}},
         -1,
         0},
        {"starts again behind a match", {{start + "x" + start, 0}}, 0, 0},
        // The asterisk left unread by the first pass is the same byte when the second
        // pass sees it again: with the ZDLE that follows it is no pattern.
        {"left-unread bytes are not counted twice",
         {{"a*", 1},
          {"\x18"
           "B",
           0}},
         -1,
         0},
        {"left-unread bytes keep their place",
         {{"a*", 1},
          {"*\x18"
           "B",
           0}},
         1,
         0},
    };
    for (const ZmodemScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZmodemStartDetector detector;
        std::string unread;
        int foundPass = -1;
        std::size_t foundOffset = 0;
        for (std::size_t pass = 0; pass < c.passes.size() && foundPass < 0; ++pass) {
            unread += c.passes[pass].appended;
            const std::optional<std::size_t> match = detector.Scan(ZmodemBytes(unread));
            if (match) {
                foundPass = static_cast<int>(pass);
                foundOffset = *match;
                break;
            }
            unread.erase(0, unread.size() - c.passes[pass].leftUnread);
            detector.SetScannedUnread(unread.size());
        }
        EXPECT_EQ(foundPass, c.matchPass);
        if (c.matchPass >= 0) {
            EXPECT_EQ(foundOffset, c.matchOffset);
        }
    }
}

// The transformers under the interpreter: received text reaches the screen whole, in runs
// and byte by byte alike (the fixture runs each case both ways), with characters beyond
// the basic plane taking their two cells and nothing after a bad byte lost.
#include <gtest/gtest.h>

#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/session/encoding/transformer_by_name.h"

namespace {

void ReceiveUtf8(FakeSession& session) {
    session.SetTransformer(CreateTransformerByName("UTF-8"));
}

}  // namespace

TEST(EmulatorReceive, Utf8TextReachesTheScreen) {
    const EmulatorCase cases[] = {
        {.name = "WideEmojiBetweenLetters",
         .setup = ReceiveUtf8,
         .input = {"a\xF0\x9F\x98\x80"
                   "b\xC3\xA9\xE2\x82\xAC"},
         .expect = {"row 0 a??b\xC3\xA9\xE2\x82\xAC", "cursor 0 6"}},
        {.name = "BadBytesDoNotStall",
         .setup = ReceiveUtf8,
         .input = {"x\x80y\xE2\x82z\xF0\x9F\x98\r\nnext"},
         .expect = {"row 0 x?yz", "row 1 next", "cursor 1 4"}},
        {.name = "CharactersSplitBetweenRuns",
         .setup = ReceiveUtf8,
         .input = {"\xF0\x9F", "\x98\x80\xC3", "\xA9!"},
         .expect = {"row 0 ??\xC3\xA9!", "cursor 0 4"}},
    };
    for (const EmulatorCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(RunEmulatorCase(test), "");
        EXPECT_EQ(RunEmulatorCase(test, true), "");
    }
}

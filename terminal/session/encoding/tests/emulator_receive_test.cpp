// The transformers under the interpreter: received text reaches the screen whole, in runs
// and byte by byte alike (the fixture runs each case both ways), with characters beyond
// the basic plane taking their two cells and nothing after a bad byte lost.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "terminal/emulation/testing/emulator_fixture.h"
#include "terminal/session/encoding/transformer_by_name.h"

namespace {

void ReceiveUtf8(FakeSession& session) {
    session.SetTransformer(CreateTransformerByName("UTF-8"));
}

// The default session where the ANSI code page is UTF-8's (a UTF-8 locale).
void ReceiveDefaultInUtf8Locale(FakeSession& session) {
    auto transformer = CreateTransformerByName("Default");
    transformer->SetCodePage(platform::CP_UTF8);
    session.SetTransformer(std::move(transformer));
}

}  // namespace

TEST(EmulatorReceive, Utf8TextReachesTheScreen) {
    const EmulatorCase cases[] = {
        {.name = "WideEmojiBetweenLetters",
         .setup = ReceiveUtf8,
         .input = {"a\xF0\x9F\x98\x80"
                   "b\xC3\xA9\xE2\x82\xAC"},
         .expect = {"row 0 a\xF0\x9F\x98\x80"
                    "b\xC3\xA9\xE2\x82\xAC",
                    "cursor 0 6"}},
        {.name = "BadBytesDoNotStall",
         .setup = ReceiveUtf8,
         .input = {"x\x80y\xE2\x82z\xF0\x9F\x98\r\nnext"},
         .expect = {"row 0 x?yz", "row 1 next", "cursor 1 4"}},
        {.name = "CharactersSplitBetweenRuns",
         .setup = ReceiveUtf8,
         .input = {"\xF0\x9F", "\x98\x80\xC3", "\xA9!"},
         .expect = {"row 0 \xF0\x9F\x98\x80\xC3\xA9!", "cursor 0 4"}},
        // A program's frames (box drawing) show as line drawing and other characters as
        // themselves, each in one cell however its bytes arrive.
        {.name = "DefaultSessionReadsUtf8InAUtf8Locale",
         .setup = ReceiveDefaultInUtf8Locale,
         .input = {"\xE2\x94\x8C\xE2\x94", "\x80\xCE\xBB\xC3", "\xA9|\xE2\x94\x90"},
         .expect = {"row 0 \xE2\x94\x8C\xE2\x94\x80\xCE\xBB\xC3\xA9|\xE2\x94\x90", "cursor 0 6"}},
    };
    for (const EmulatorCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(RunEmulatorCase(test), "");
        EXPECT_EQ(RunEmulatorCase(test, true), "");
    }
}

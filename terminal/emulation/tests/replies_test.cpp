// The interpreter's answers to the host: device attributes (7- and 8-bit), status and
// cursor reports, terminal parameters, the answerback and the Wyse identification and
// cursor read-back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/tests/emulator_cases.h"

namespace {

// "replies" expectations are hexadecimal: ESC [ is 1b5b, the 8-bit CSI 9b.
TEST(RepliesTest, DeviceAttributes) {
    const EmulatorCase cases[] = {
        {.name = "VT220 DA",
         .emulation = "VT220",
         .input = {"\033[c"},
         .expect = {"replies 1b5b3f36323b313b323b363b373b383b3963"}},
        {.name = "VT220 DA after ESC SP G is 8-bit, after ESC SP F 7-bit again",
         .emulation = "Xterm",
         .input = {"\033 G\033[0c", "\033 F\033Z"},
         .expect = {"replies 9b3f36323b313b323b363b373b383b3963"
                    "1b5b3f36323b313b323b363b373b383b3963"}},
        {.name = "DECSCL 62;1 keeps replies 7-bit, 62;2 makes them 8-bit",
         .emulation = "VT220",
         .input = {"\033[62;1\"p\033[c\033[62;2\"p\033[>c"},
         .expect = {"replies 1b5b3f36323b313b323b363b373b383b3963"
                    "9b3e313b31303b3063"}},
        {.name = "VT100 CSI c and ESC Z",
         .emulation = "VT100",
         .input = {"\033[c\033Z"},
         .expect = {"replies 1b5b3f313b32631b5b3f313b3263"}},
        {.name = "VT100 CSI 1 c answers nothing",
         .emulation = "VT102",
         .input = {"\033[1c"},
         .expect = {"replies "}},
        {.name = "VT52 identify",
         .emulation = "VT220",
         .input = {"\033[?2l\033Z"},
         .expect = {"replies 1b5b3f313b3263"}},
        {.name = "DA2",
         .emulation = "VT220",
         .input = {"\033[>0c\033[>c"},
         .expect = {"replies 1b5b3e313b31303b30631b5b3e313b31303b3063"}},
        {.name = "CSI > 1 m is ignored",
         .emulation = "Xterm",
         .input = {"\033[>1mok"},
         .expect = {"replies ", "row 0 ok"}},
        {.name = "ANSI has no device attributes",
         .emulation = "ANSI",
         .input = {"\033[c"},
         .expect = {"replies "}},
    };
    CheckEmulatorCases(cases);
}

TEST(RepliesTest, StatusAndCursorReports) {
    const EmulatorCase cases[] = {
        {.name = "DSR 5",
         .emulation = "VT100",
         .input = {"\033[5n"},
         .expect = {"replies 1b5b306e"}},
        {.name = "CPR at home",
         .emulation = "VT100",
         .input = {"\033[6n"},
         .expect = {"replies 1b5b313b3152"}},
        {.name = "CPR after addressing",
         .emulation = "Xterm",
         .input = {"\033[12;34H\033[6n"},
         .expect = {"replies 1b5b31323b333452"}},
        {.name = "CPR in origin mode is relative to the region",
         .emulation = "VT220",
         .input = {"\033[6;20r\033[?6h\033[6n\033[3;7H\033[6n"},
         .expect = {"replies 1b5b313b31521b5b333b3752"}},
        {.name = "CPR outside origin mode is absolute",
         .emulation = "VT220",
         .input = {"\033[6;20r\033[6;1H\033[6n"},
         .expect = {"replies 1b5b363b3152"}},
        {.name = "CPR with a pending wrap names the last column",
         .emulation = "VT100",
         .input = {k80 + "\033[6n"},
         .expect = {"replies 1b5b313b383052"}},
        {.name = "8-bit CPR",
         .emulation = "VT220",
         .input = {"\033 G\033[6n"},
         .expect = {"replies 9b313b3152"}},
        {.name = "DSR 26",
         .emulation = "VT220",
         .input = {"\033[26n"},
         .expect = {"replies 1b5b303b333b306e"}},
        {.name = "unknown DSR is ignored",
         .emulation = "VT220",
         .input = {"\033[7n\033[?7n"},
         .expect = {"replies "}},
        {.name = "DSR ? 6, 15, 25, 26",
         .emulation = "VT220",
         .input = {"\033[?6n\033[?15n\033[?25n\033[?26n"},
         .expect = {"replies 1b5b313b3152"
                    "1b5b3f31306e"
                    "1b5b3f32316e"
                    "1b5b3f32373b313b303b306e"}},
        {.name = "VT100 DSR ? 15 without a default printer",
         .emulation = "VT100",
         .input = {"\033[?15n"},
         .expect = {"replies 1b5b3f31336e"}},
        {.name = "VT100 DSR ? 15 with a second parameter is ignored",
         .emulation = "VT100",
         .input = {"\033[?15;1n"},
         .expect = {"replies "}},
    };
    CheckEmulatorCases(cases);
}

TEST(RepliesTest, TerminalParametersOnlyForRequestsZeroAndOne) {
    const EmulatorCase cases[] = {
        {.name = "CSI x",
         .emulation = "VT100",
         .input = {"\033[x"},
         .expect = {"replies 1b5b323b313b313b3132303b3132303b313b3078"}},
        {.name = "CSI 1 x",
         .emulation = "VT102",
         .input = {"\033[1x"},
         .expect = {"replies 1b5b333b313b313b3132303b3132303b313b3078"}},
        {.name = "CSI 2 x and CSI 200 x answer nothing",
         .emulation = "VT100",
         .input = {"\033[2x\033[200x"},
         .expect = {"replies "}},
    };
    CheckEmulatorCases(cases);
}

TEST(RepliesTest, AnswerbackAndWyse) {
    const auto answerback = [](FakeSession& session) {
        session.options.useAnswerback = true;
        session.answerback = "hello";
    };
    const EmulatorCase cases[] = {
        {.name = "ENQ sends the answerback",
         .emulation = "VT220",
         .setup = answerback,
         .input = {"\x05"},
         .expect = {"replies 68656c6c6f"}},
        {.name = "ENQ with Use Answerback off sends nothing",
         .emulation = "VT100",
         .setup = [](FakeSession& session) { session.answerback = "hello"; },
         .input = {"\x05"},
         .expect = {"replies "}},
        {.name = "Wyse ESC c < sends the answerback",
         .emulation = "WYSE60",
         .setup = answerback,
         .input = {"\033c<"},
         .expect = {"replies 68656c6c6f"}},
        {.name = "Wyse 50 identification",
         .emulation = "WYSE50",
         .input = {"\033 "},
         .expect = {"replies 35300d"}},
        {.name = "Wyse 60 identification",
         .emulation = "WYSE60",
         .input = {"\033 "},
         .expect = {"replies 36300d"}},
        {.name = "Wyse cursor read-back",
         .emulation = "WYSE60",
         .input = {"\033=\"*\033?"},
         .expect = {"replies 222a0d"}},
        {.name = "Wyse cursor read-back clamps its bytes",
         .emulation = "WYSE50",
         .rows = 300,
         .cols = 300,
         .input = {"\033a260R250C\033?"},
         .expect = {"cursor 259 249", "replies ffff0d"}},
    };
    CheckEmulatorCases(cases);
}

TEST(RepliesTest, Vt100PrinterStatusFollowsTheDefaultPrinter) {
    for (const bool printer : {true, false}) {
        FakeSession session;
        FakeApplication app;
        app.hasDefaultPrinter = printer;
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT100", session, nullptr, &app);
        session.Feed("\033[?15n");
        emulator->Run();
        EXPECT_EQ(session.replies, printer ? "\033[?10n" : "\033[?13n");
    }
}

}  // namespace

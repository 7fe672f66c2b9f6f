// The interpreter reaches each part of its session through that part's own interface: with
// the reply path, the titles and the cursor look played by objects of their own, every
// request lands in the part that owns it and nothing reaches the rest of the session.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/recording_roles.h"

namespace {

struct PartsCase {
    const char* name;
    const char* emulation;
    std::string input;
    std::string replies;             // what the reply path receives
    std::vector<std::string> calls;  // what the titles and the cursor look receive
};

class SessionPartsTest : public ::testing::TestWithParam<PartsCase> {
protected:
    SessionPartsTest() {
        session_.emulation = GetParam().emulation;
        session_.options.useAnswerback = true;
        session_.answerback = "answer";
    }

    FakeSession session_;
    RecordingHostLink link_;
    RecordingTitles titles_;
    // The session's own parts, except the three that objects of their own play.
    const TermSessionServices services_{.screen = session_.GetScreen(),
                                        .link = link_,
                                        .pause = session_,
                                        .settings = session_,
                                        .log = session_,
                                        .printing = session_,
                                        .titles = titles_,
                                        .cursor = titles_,
                                        .hostCommands = session_,
                                        .downloads = session_,
                                        .termcap = session_,
                                        .keymaps = session_,
                                        .sendStrings = session_};
};

TEST_P(SessionPartsTest, EachRequestReachesThePartThatOwnsIt) {
    TermEmulator emulator(nullptr, services_);
    session_.Feed(GetParam().input);
    emulator.RunReceived(session_);
    EXPECT_EQ(link_.replies, GetParam().replies);
    EXPECT_EQ(titles_.calls, GetParam().calls);
    // The session's own face heard none of it.
    EXPECT_TRUE(session_.replies.empty());
    EXPECT_TRUE(session_.calls.empty());
    EXPECT_EQ(session_.cursorStyle, -1);
}

const PartsCase kPartsCases[] = {
    {"Title", "Xterm", "\033]2;hello\a", "", {"title hello"}},
    {"Palette", "Xterm", "\033]4;1;rgb:ff/00/00\a", "", {"palette 1 0000ff"}},
    {"PaletteReset", "Linux", "\033]R", "", {"reset palette"}},
    {"CursorPosition", "VT100", "\033[3;4H\033[6n", "\033[3;4R", {}},
    {"Answerback", "VT100", "\x05", "answer", {}},
    {"WyseCursorLook", "WYSE60", "\033`3", "", {"blink 1", "style 2"}},
};

INSTANTIATE_TEST_SUITE_P(Parts, SessionPartsTest, ::testing::ValuesIn(kPartsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

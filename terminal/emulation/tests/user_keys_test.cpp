// User-defined keys (DECUDK): the clear of F1-F12 in the four modifier sets, the key
// numbers and groups, hexadecimal pairs split over runs, and the strings CAN and SUB
// cancel. Every change lands in the session's run-time key map.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

constexpr int VK_F1 = 0x70;
constexpr int kShift = 0x400;
constexpr int kAlt = 0x800;

std::string Defined(int keyIndex, std::string_view value) {
    return "key " + std::to_string(keyIndex) + " code 1|key " + std::to_string(keyIndex) +
           " value " + std::string(value);
}

class UserKeysTest : public ::testing::Test {
protected:
    void SetUp() override { emulator_ = CreateEmulator("VT220", session_); }

    void Receive(std::string_view bytes) {
        session_.Feed(bytes);
        emulator_->RunReceived(session_);
    }

    // The key map changes joined by '|'.
    std::string Changes(std::size_t from = 0) const {
        std::string out;
        for (std::size_t i = from; i < session_.keymap.changes.size(); ++i) {
            out += (out.empty() ? "" : "|") + session_.keymap.changes[i];
        }
        return out;
    }

    FakeSession session_;
    std::unique_ptr<TermEmulator> emulator_;
};

TEST_F(UserKeysTest, ClearThenShiftF6) {
    Receive("\x1bP0;1|17/6C73\x1b\\ok");
    const std::vector<std::string>& changes = session_.keymap.changes;
    ASSERT_EQ(changes.size(), 48u + 2u);
    std::set<std::string> cleared(changes.begin(), changes.begin() + 48);
    for (int modifiers : {0, kShift, kAlt, kShift | kAlt}) {
        for (int key = 0; key < 12; ++key) {
            EXPECT_EQ(cleared.count("key " + std::to_string((VK_F1 + key) | modifiers) + " code 0"),
                      1u);
        }
    }
    EXPECT_EQ(Changes(48), Defined((VK_F1 + 5) | kShift, "ls"));
    EXPECT_EQ(RenderLine(session_.GetScreen(), 0), "ok");
}

TEST_F(UserKeysTest, F11WithoutClearing) {
    Receive("\x1bP1;1;1|23/41\x1b\\");
    EXPECT_EQ(Changes(), Defined(VK_F1 + 10, "A"));
}

// Key numbers and groups through the table, the ';' between definitions and the 8-bit ST.
TEST_F(UserKeysTest, NumbersAndGroups) {
    const struct {
        const char* input;
        std::string changes;
    } kCases[] = {
        {"\x1bP1;1;1|11/61;12/62\x9c", Defined(VK_F1, "a") + "|" + Defined(VK_F1 + 1, "b")},
        {"\x1bP1;1;2|11/61\x9c", Defined(VK_F1 | kShift, "a")},
        {"\x1bP1;1;3|21/61\x9c", Defined((VK_F1 + 9) | kAlt, "a")},
        {"\x1bP1;1;4|24/61\x9c", Defined((VK_F1 + 11) | kShift | kAlt, "a")},
        {"\x1bP1;1;1|25/61\x9c", Defined((VK_F1 + 2) | kAlt, "a")},
        {"\x1bP1;1;0|36/61\x9c", Defined((VK_F1 + 11) | kShift | kAlt, "a")},
        {"\x1bP1;1;3|25/61\x9c", ""},  // the Alt layer has no Alt group
        {"\x1bP1;1;1|16/61;22/61;10/61;37/61\x9c", ""},
        {"\x1bP1;1;5|11/61\x9c", ""},
        {"\x1bP1;1;1|11/4G41\x9c", Defined(VK_F1, "A")},  // a malformed pair is dropped
        {"\x1bP1;1;1|11/414\x9c", Defined(VK_F1, "A")},   // so is a lone digit before ST
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        FakeSession session;
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT220", session);
        session.Feed(c.input);
        emulator->RunReceived(session);
        std::string out;
        for (const std::string& change : session.keymap.changes) {
            out += (out.empty() ? "" : "|") + change;
        }
        EXPECT_EQ(out, c.changes);
        EXPECT_EQ(session.Unconsumed(), "");
    }
}

// The first digit of a pair is kept by the string's state, not left unread.
TEST_F(UserKeysTest, PairSplitAcrossRuns) {
    Receive("\x1bP1;1;1|23/4");
    EXPECT_EQ(Changes(), "");
    EXPECT_EQ(session_.Unconsumed(), "");
    Receive("1\x1b\\");
    EXPECT_EQ(Changes(), Defined(VK_F1 + 10, "A"));
}

TEST_F(UserKeysTest, CanAndSubCancelTheString) {
    for (const char* cancel : {"\x18", "\x1a"}) {
        SCOPED_TRACE(cancel[0] == 0x18 ? "CAN" : "SUB");
        FakeSession session;
        std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT220", session);
        session.Feed(std::string("\x1bP1;1;1|23/41;24/4") + cancel + "ok\x1b\\");
        emulator->RunReceived(session);
        EXPECT_EQ(session.keymap.changes.size(), 2u);  // 23 only: 24 never ended
        EXPECT_EQ(RenderLine(session.GetScreen(), 0), "ok");
    }
}

}  // namespace

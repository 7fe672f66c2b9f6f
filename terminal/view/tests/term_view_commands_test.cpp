// The view's commands as the frame routes them: copy and select all to the clipboard,
// paste and paste as quotation into the shown session (never into a locked or disconnected
// one), close, print and reconnect through the document, and the one-second tick of the
// sessions whose options ask for idle checks.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/primary_selection.h"
#include "platform/window/message_clock.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/view/tests/view_fixture.h"

namespace {

class TermViewCommandsTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        OpenView(document_);
    }
    // A command as a menu item sends it to the frame: refused when its update rule
    // disables it.
    void Command(platform::UINT id) {
        platform::SendMessageW(frameWindow_, platform::WM_COMMAND, id, 0);
        Pump();
    }
    void Focus() {
        platform::SetFocus(view_->GetSafeHwnd());
        Pump();
    }
};

TEST_F(TermViewCommandsTest, SelectAllWithCopyOnSelectPutsTheScreenOnTheClipboard) {
    FakeTermStream& stream = ShowNewSession();
    stream.Receive("first line\r\nsecond line");
    Idle();
    Focus();
    ASSERT_TRUE(platform::SetClipboardText(u"before"));
    GetGlobalConfig()->Set(opt::global::CopyOnSelect, 1);
    Command(IDM_FRAME_EDIT_SELECT_ALL);
    const std::optional<std::u16string> text = platform::GetClipboardText();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find(u"first line\r\nsecond line"), std::u16string::npos);
}

TEST_F(TermViewCommandsTest, CopyWithoutASelectionIsRefused) {
    ShowNewSession();
    Focus();
    ASSERT_TRUE(platform::SetClipboardText(u"kept"));
    Command(IDM_FRAME_EDIT_COPY);
    EXPECT_EQ(platform::GetClipboardText(), std::optional<std::u16string>(u"kept"));
}

TEST_F(TermViewCommandsTest, PasteSendsTheClipboardAndQuotationPrefixesEveryLine) {
    FakeTermStream& stream = ShowNewSession();
    Focus();
    ASSERT_TRUE(platform::SetClipboardText(u"one\r\ntwo"));
    Command(IDM_FRAME_EDIT_PASTE);
    for (int i = 0; i < 4; ++i) {
        Idle();
    }
    EXPECT_EQ(stream.written, "one\rtwo");
    stream.written.clear();
    Command(IDM_FRAME_EDIT_PASTE_QUOTED);
    for (int i = 0; i < 4; ++i) {
        Idle();
    }
    EXPECT_EQ(stream.written, "> one\r> two");
}

// Text from Linux programs ends its lines with LF alone: each line end goes out as the
// Enter key's CR. A middle click pastes the primary selection (what was selected last,
// here or in another program) unless "Paste On Middle Button" asks for the clipboard.
TEST_F(TermViewCommandsTest, LinuxLineEndsAndTheMiddleButtonPasteThePrimarySelection) {
    FakeTermStream& stream = ShowNewSession();
    Focus();
    const auto pasted = [&](auto paste) {
        stream.written.clear();
        paste();
        for (int i = 0; i < 4; ++i) {
            Idle();
        }
        return stream.written;
    };
    const auto middleClick = [&] {
        platform::SendMessageW(view_->GetSafeHwnd(), platform::WM_MBUTTONDOWN, platform::MK_MBUTTON,
                               platform::MAKELPARAM(20, 10));
    };
    ASSERT_TRUE(platform::SetClipboardText(u"one\ntwo\n\nthree"));
    EXPECT_EQ(pasted([&] { Command(IDM_FRAME_EDIT_PASTE); }), "one\rtwo\r\rthree");
    platform::SetPrimarySelectionText(u"picked\nline");
    EXPECT_EQ(pasted(middleClick), "picked\rline");
    GetGlobalConfig()->Set(opt::global::PasteOnMiddleButton, 1);
    EXPECT_EQ(pasted(middleClick), "one\rtwo\r\rthree");
}

TEST_F(TermViewCommandsTest, NothingIsPastedIntoALockedOrDisconnectedSession) {
    FakeTermStream& stream = ShowNewSession();
    // The connection outlives its session's disconnect here.
    const YUnknownPointer<FakeTermStream> kept(&stream);
    ASSERT_TRUE(platform::SetClipboardText(u"secret"));
    session_->Window().Lock(u"pw");
    view_->Pointer().Paste(*session_.Get(), u"");
    Idle();
    EXPECT_EQ(stream.written, "");
    session_->Window().Unlock(u"pw");
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
    view_->Pointer().Paste(*session_.Get(), u"");
    Idle();
    EXPECT_EQ(stream.written, "");
    EXPECT_TRUE(host_.Matching("report").empty());
}

TEST_F(TermViewCommandsTest, CloseAsksTheDocumentUnlessCloseIsDisabledForAConnectedSession) {
    ShowNewSession();
    GetGlobalConfig()->Set(opt::global::DisableClose, 1);
    Command(IDM_FRAME_TAB_CLOSE);
    EXPECT_TRUE(document_.calls.empty());
    GetGlobalConfig()->Set(opt::global::DisableClose, 0);
    Command(IDM_FRAME_TAB_CLOSE);
    EXPECT_EQ(document_.calls, std::vector<std::string>{"close 0"});
    // Beside another tab it closes as the tab's own Close: asked about and disconnected.
    document_.sessions.insert(document_.sessions.begin(), nullptr);
    document_.calls.clear();
    Command(IDM_FRAME_TAB_CLOSE);
    EXPECT_EQ(document_.calls, std::vector<std::string>{"close-tab 1"});
}

TEST_F(TermViewCommandsTest, ReconnectFollowsTheDocumentAndPrintGoesToIt) {
    ShowNewSession();
    document_.canReconnect = false;
    Command(IDM_FRAME_FILE_RECONNECT);
    Command(IDM_FRAME_FILE_PRINT_SCREEN);
    EXPECT_EQ(document_.calls, std::vector<std::string>{"print 0"});
}

TEST_F(TermViewCommandsTest, SessionsWithIdleChecksGetTheOneSecondTickUntilTheyDropThem) {
    platform::VirtualClock clock;
    FakeTermStream& stream = ShowNewSession();
    session_->GetSessionConfigObject()->Set(opt::IdleNoOpCheck, true);
    session_->GetSessionConfigObject()->Set(opt::IdleNoOpTimeout, 10);
    view_->ApplySessionOptions(*session_.Get());
    EXPECT_EQ(document_.calls, (std::vector<std::string>{"apply 0", "save"}));
    for (int second = 0; second < 11; ++second) {
        clock.Advance(TermView::kTimedSessionsMilliseconds);
        Pump();
    }
    EXPECT_EQ(std::count(stream.calls.begin(), stream.calls.end(), "keepalive"), 1);

    session_->GetSessionConfigObject()->Set(opt::IdleNoOpCheck, false);
    view_->ApplySessionOptions(*session_.Get());
    EXPECT_FALSE(view_->IsTimedSession(*session_.Get()));
    session_->GetSessionConfigObject()->Set(opt::IdleNoOpCheck, true);
    for (int second = 0; second < 22; ++second) {
        clock.Advance(TermView::kTimedSessionsMilliseconds);
        Pump();
    }
    EXPECT_EQ(std::count(stream.calls.begin(), stream.calls.end(), "keepalive"), 1);
}

TEST_F(TermViewCommandsTest, ALaunchedCommandIsSplitIntoItsArgumentsAndAFailureIsShown) {
    ShowNewSession();
    EXPECT_TRUE(view_->LaunchCommand(*session_.Get(), u"editor \"my file.txt\" ; rm -rf x"));
    EXPECT_EQ(host_.Matching("launch-program"),
              std::vector<std::string>{"launch-program editor my file.txt ; rm -rf x"});
    EXPECT_FALSE(view_->LaunchCommand(*session_.Get(), u""));
    EXPECT_EQ(host_.Matching("report"), std::vector<std::string>{"report E1000044"});
}

}  // namespace

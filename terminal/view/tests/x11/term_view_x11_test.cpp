// The view in a window on an X server: what it copies another client (xclip) reads from the
// CLIPBOARD selection, what that client places is pasted into the session, the primary
// selection goes both ways, an echo is on the server as soon as its receive pass ends and
// hands it no more than its own cells, and the view's picture of coloured text matches the
// reviewed one.
#include <string>

#include "platform/framework/clipboard.h"
#include "platform/framework/primary_selection.h"

#include "linkdesk/config/global_config.h"
#include "platform/window/message_clock.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"
#include "terminal/view/tests/view_fixture.h"
// Xlib's macros (None, Bool, Status) come after the project's headers.
#include "platform/x11/testing/x11_test_support.h"
#include "platform/x11/testing/xclip_peer.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

namespace x11test = platform::x11test;

class TermViewX11Test : public ViewFixture {
protected:
    void SetUp() override {
        recordPaints_ = false;
        ViewFixture::SetUp();
    }
    void Command(platform::UINT id) {
        platform::SendMessageW(frameWindow_, platform::WM_COMMAND, id, 0);
        Pump();
    }
    void ShowFocused() {
        OpenView(document_);
        platform::SetFocus(view_->GetSafeHwnd());
        Pump();
    }
};

TEST_F(TermViewX11Test, CopiedTextIsReadByAnotherClientAndItsTextIsPasted) {
    ONDREL_REQUIRE_XSERVER();
    if (!x11test::HasXclip()) {
        GTEST_SKIP() << "xclip (Debian package xclip) is not installed";
    }
    ShowFocused();
    FakeTermStream& stream = ShowNewSession();
    platform::SetFocus(view_->GetSafeHwnd());
    stream.Receive("copied through the selection");
    Idle();
    GetGlobalConfig()->Set(opt::global::CopyOnSelect, 0);
    Command(IDM_FRAME_EDIT_SELECT_ALL);
    Command(IDM_FRAME_EDIT_COPY);
    const x11test::ClipPeer reader = x11test::RunXclip({"-selection", "clipboard", "-o"}, "", true);
    EXPECT_NE(reader.output.find("copied through the selection"), std::string::npos);

    x11test::ClipPeer writer =
        x11test::RunXclip({"-selection", "clipboard", "-i", "-quiet"}, "pasted from xclip", false);
    ASSERT_TRUE(writer.started);
    // Once the other client owns the selection, a paste sends its text.
    ASSERT_TRUE(x11test::PumpUntil([] {
        const std::optional<std::u16string> text = platform::GetClipboardText();
        return text.has_value() && *text == u"pasted from xclip";
    }));
    stream.written.clear();
    Command(IDM_FRAME_EDIT_PASTE);
    Idle();
    EXPECT_EQ(stream.written, "pasted from xclip");
    x11test::StopClipPeer(writer);
}

// The primary selection is shared with other X clients: text selected in the view is read
// by another client from PRIMARY with LF line ends, and a middle click pastes what another
// client selected, each line ending as the Enter key does.
TEST_F(TermViewX11Test, TheMiddleButtonPastesAnotherClientsPrimarySelection) {
    ONDREL_REQUIRE_XSERVER();
    if (!x11test::HasXclip()) {
        GTEST_SKIP() << "xclip (Debian package xclip) is not installed";
    }
    ShowFocused();
    FakeTermStream& stream = ShowNewSession();
    platform::SetFocus(view_->GetSafeHwnd());
    platform::SetPrimarySelectionText(u"selected\r\nrows");
    EXPECT_EQ(x11test::RunXclip({"-selection", "primary", "-o"}, "", true).output,
              "selected\nrows");

    x11test::ClipPeer writer =
        x11test::RunXclip({"-selection", "primary", "-i", "-quiet"}, "ls -l\necho done\n", false);
    ASSERT_TRUE(writer.started);
    ASSERT_TRUE(x11test::PumpUntil(
        [] { return platform::GetPrimarySelectionText() == u"ls -l\necho done\n"; }));
    stream.written.clear();
    platform::SendMessageW(view_->GetSafeHwnd(), platform::WM_MBUTTONDOWN, platform::MK_MBUTTON,
                           platform::MAKELPARAM(20, 10));
    for (int i = 0; i < 4; ++i) {
        Idle();
    }
    EXPECT_EQ(stream.written, "ls -l\recho done\r");
    x11test::StopClipPeer(writer);
}

// An echo that comes alone is handed to the server as its receive pass ends, not when the
// thread next waits for messages (it may have other work first).
TEST_F(TermViewX11Test, ALoneEchoIsOnTheServerWhenItsPassEnds) {
    ONDREL_REQUIRE_XSERVER();
    platform::VirtualClock clock;
    ShowFocused();
    FakeTermStream& stream = ShowNewSession();
    Idle();
    Pump();
    clock.Advance(1000);
    const unsigned long long uploaded = platform::X11UploadedBytes(frameWindow_);
    stream.Receive("k");
    view_->BeginReceivedOutput();
    Idle();
    view_->EndReceivedOutput();
    EXPECT_GT(platform::X11UploadedBytes(frameWindow_), uploaded);
}

// An echo changes its cell and the cursor's next one, side by side: the server is handed
// those two cells, not the rows or the window around them.
TEST_F(TermViewX11Test, AnEchoHandsTheServerOnlyItsCellAndTheCursors) {
    ONDREL_REQUIRE_XSERVER();
    platform::VirtualClock clock;
    ShowFocused();
    FakeTermStream& stream = ShowNewSession();
    stream.Receive("$ ");
    Idle();
    Pump();
    // What the prompt changed is on the server before the echo comes.
    platform::X11PresentNow(frameWindow_);
    clock.Advance(1000);
    const unsigned long long uploaded = platform::X11UploadedBytes(frameWindow_);
    view_->BeginReceivedOutput();
    stream.Receive("k");
    Idle();
    view_->EndReceivedOutput();
    Pump();
    WindowTermSurface& surface = view_->Surface();
    const unsigned long long cell =
        static_cast<unsigned long long>(surface.GetFontMetric(TERM_METRIC_WIDTH_NORMAL)) *
        surface.GetFontMetric(TERM_METRIC_LINE_HEIGHT) * 4;
    EXPECT_EQ(platform::X11UploadedBytes(frameWindow_) - uploaded, 2 * cell);
}

TEST_F(TermViewX11Test, ColouredTextLooksAsReviewed) {
    ONDREL_REQUIRE_XSERVER();
    ShowFocused();
    FakeTermStream& stream =
        ShowNewSession([](SessionConfig& config) { config.Set(opt::AnsiColor, true); });
    stream.Receive(
        "\x1b[1mbold\x1b[0m \x1b[4munderlined\x1b[0m \x1b[7mreverse\x1b[0m\r\n"
        "\x1b[31mred \x1b[32mgreen \x1b[34mblue \x1b[43;30mblack on yellow\x1b[0m\r\n"
        "plain text after the colours");
    Idle();
    const std::string name = "term_view_text.png";
    EXPECT_LE(x11test::CompareWithReviewedImage(frameWindow_,
                                                std::string(ONDREL_VIEW_X11_FIXTURES) + "/" + name,
                                                ::testing::TempDir() + name, 8),
              8);
}

}  // namespace

// The clipboard shared with another X client (xclip): text the process places is read by
// it, text it places is read by the process, small and large (in pieces) alike; data of a
// registered format goes both ways under a target of the format's name, byte for byte.
// Text goes out with LF line ends; the primary selection goes both ways too.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/clipboard.h"
#include "platform/framework/primary_selection.h"
#include "platform/text.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
#include "platform/x11/testing/xclip_peer.h"

namespace platform {
namespace {

using x11test::ClipPeer;
using x11test::HasXclip;
using x11test::RunXclip;
using x11test::StopClipPeer;

// Text of `size` bytes with non-Latin characters and line ends in it.
std::string ClipText(std::size_t size) {
    const std::string line = "line \xD0\x9C\xD0\xB8\xD1\x80 \xC3\xA9t\xC3\xA9 0123456789\n";
    std::string text;
    while (text.size() + line.size() <= size) {
        text += line;
    }
    return text;
}

TEST(X11ClipboardTest, TextRoundTripsWithAnotherClient) {
    ONDREL_REQUIRE_XSERVER();
    if (!HasXclip()) {
        GTEST_SKIP() << "xclip (Debian package xclip) is not installed";
    }
    struct ClipCase {
        const char* name;
        std::size_t size;
    };
    // The large text is more than one request can carry, so it goes in pieces both ways.
    for (const ClipCase& test : {ClipCase{"small", 60}, ClipCase{"large", 3 * 1024 * 1024}}) {
        SCOPED_TRACE(test.name);
        const std::string text = ClipText(test.size);

        ASSERT_TRUE(SetClipboardText(ToUtf16(text, CP_UTF8)));
        const ClipPeer reader = RunXclip({"-selection", "clipboard", "-o"}, "", true);
        EXPECT_EQ(reader.output.size(), text.size());
        EXPECT_TRUE(reader.output == text);

        const std::string foreign = "from xclip: " + text;
        ClipPeer writer = RunXclip({"-selection", "clipboard", "-i", "-quiet"}, foreign, false);
        ASSERT_TRUE(writer.started);
        Display* peer = x11test::Server().peer;
        const Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
        const bool taken = x11test::PumpUntil([&] {
            const Window owner = XGetSelectionOwner(peer, clipboard);
            return owner != None && GetClipboardText().has_value() &&
                   *GetClipboardText() == ToUtf16(foreign, CP_UTF8);
        });
        EXPECT_TRUE(taken);
        StopClipPeer(writer);
    }
}

// Other programs on X11 end lines with LF alone: text the process places with CR LF (a
// copied selection) reaches them so, on the clipboard and as the primary selection. The
// primary selection is the process's own until another client selects text, and then that
// client's.
TEST(X11ClipboardTest, LineEndsAndThePrimarySelection) {
    ONDREL_REQUIRE_XSERVER();
    if (!HasXclip()) {
        GTEST_SKIP() << "xclip (Debian package xclip) is not installed";
    }
    ASSERT_TRUE(SetClipboardText(u"one\r\ntwo\r\n"));
    EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}, "", true).output, "one\ntwo\n");

    SetPrimarySelectionText(u"picked\r\nlines \u00E9");
    EXPECT_EQ(RunXclip({"-selection", "primary", "-o"}, "", true).output, "picked\nlines \xC3\xA9");
    EXPECT_EQ(GetPrimarySelectionText(), u"picked\r\nlines \u00E9");
    // The clipboard keeps its own text.
    EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}, "", true).output, "one\ntwo\n");

    ClipPeer writer = RunXclip({"-selection", "primary", "-i", "-quiet"}, "from xclip\n", false);
    ASSERT_TRUE(writer.started);
    Display* peer = x11test::Server().peer;
    EXPECT_TRUE(x11test::PumpUntil([&] {
        return XGetSelectionOwner(peer, XA_PRIMARY) != None &&
               GetPrimarySelectionText() == u"from xclip\n";
    }));
    StopClipPeer(writer);
}

// A client that asks for the clipboard and goes away before the answer makes the answer
// fail on the server; the process goes on (and keeps serving others).
TEST(X11ClipboardTest, RequesterThatVanishesDoesNotEndTheProcess) {
    ONDREL_REQUIRE_XSERVER();
    ASSERT_TRUE(SetClipboardText(u"kept"));
    Display* peer = x11test::Server().peer;
    const Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(peer, "UTF8_STRING", False);
    for (int i = 0; i < 5; ++i) {
        const Window requester =
            XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(peer, clipboard, utf8, utf8, requester, CurrentTime);
        XDestroyWindow(peer, requester);
    }
    XSync(peer, False);
    if (!HasXclip()) {
        GTEST_SKIP() << "xclip (Debian package xclip) is not installed";
    }
    EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}, "", true).output, "kept");
}

// The bytes of the clipboard's block of the format, read as a receiver would.
std::optional<std::string> ClipboardBytes(UINT format) {
    if (!OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    if (const HGLOBAL data = GetClipboardData(format)) {
        const auto* start = static_cast<const char*>(GlobalLock(data));
        bytes = std::string(start, GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

TEST(X11ClipboardTest, RegisteredFormatsGoBothWaysAsTheyAre) {
    ONDREL_REQUIRE_XSERVER();
    if (!HasXclip()) {
        GTEST_SKIP() << "xclip (Debian package xclip) is not installed";
    }
    const UINT format = RegisterClipboardFormatW(u"OndrelTestBlock");
    const std::string block =
        std::string("\x01\x00\x02", 3) + "binary" + std::string("\x00\xff", 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(format, GlobalFromBytes(block.data(), block.size())), nullptr);
    CloseClipboard();
    EXPECT_EQ(RunXclip({"-selection", "clipboard", "-t", "OndrelTestBlock", "-o"}, "", true).output,
              block);
    // No text was placed, so none is offered.
    EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}, "", true).output, "");

    // Another client's data of the format is taken as it is (its readers judge it); a target
    // the process never registered is not taken, and what the process held before is gone.
    const std::string foreign = "from elsewhere" + std::string("\x00\x07", 2);
    for (const std::string target : {"OndrelTestBlock", "OndrelUnknownBlock"}) {
        SCOPED_TRACE(target);
        ClipPeer writer =
            RunXclip({"-selection", "clipboard", "-t", target, "-i", "-quiet"}, foreign, false);
        ASSERT_TRUE(writer.started);
        const bool known = target == "OndrelTestBlock";
        EXPECT_TRUE(x11test::PumpUntil([&] {
            return known ? ClipboardBytes(format) == foreign : !IsClipboardFormatAvailable(format);
        }));
        StopClipPeer(writer);
    }
}

}  // namespace
}  // namespace platform

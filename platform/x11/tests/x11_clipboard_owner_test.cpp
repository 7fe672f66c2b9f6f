// Who owns the clipboard, as the paste command's state sees it: another client taking the
// clipboard (again and again, with new text or with nothing the process knows) changes what
// is available at once, a clipboard left without an owner keeps what the process took last,
// and looking at the clipboard on every idle turn asks the server nothing while the owner
// stays.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/framework/clipboard.h"
#include "platform/framework/primary_selection.h"
#include "platform/scoped_descriptor.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_reply_counter.h"
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// Another client of the display, on a connection and a thread of its own: it takes the
// clipboard offering a text (UTF8_STRING) or offering nothing (it refuses every target),
// and serves requests until it is destroyed.
class ClipboardOwnerPeer {
public:
    ClipboardOwnerPeer()
        : display_(XOpenDisplay(x11test::Server().displayName.c_str())),
          stop_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        server_ = std::thread([this] { Serve(); });
    }
    ~ClipboardOwnerPeer() {
        const std::uint64_t one = 1;
        (void)!write(stop_.Get(), &one, sizeof one);
        server_.join();
        XCloseDisplay(display_);
    }

    // Takes the clipboard, or the primary selection, (again, when it holds it already)
    // offering `text`, or nothing.
    void Take(std::optional<std::string> text, bool primary = false) {
        {
            std::lock_guard guard(lock_);
            offered_ = std::move(text);
        }
        XSetSelectionOwner(display_, primary ? XA_PRIMARY : clipboard_, window_, CurrentTime);
        XSync(display_, False);
    }
    // Leaves the clipboard without an owner.
    void GiveUpClipboard() {
        XSetSelectionOwner(display_, clipboard_, None, CurrentTime);
        XSync(display_, False);
    }

private:
    void Serve() {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest) {
                    Answer(event.xselectionrequest);
                }
            }
            pollfd watched[2] = {{stop_.Get(), POLLIN, 0}, {ConnectionNumber(display_), POLLIN, 0}};
            if (poll(watched, 2, -1) > 0 && (watched[0].revents & POLLIN) != 0) {
                return;
            }
        }
    }

    void Answer(const XSelectionRequestEvent& request) {
        std::optional<std::string> text;
        {
            std::lock_guard guard(lock_);
            text = offered_;
        }
        bool answered = false;
        if (text && request.target == utf8_) {
            XChangeProperty(display_, request.requestor, request.property, utf8_, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text->data()),
                            static_cast<int>(text->size()));
            answered = true;
        } else if (text && request.target == targets_) {
            const Atom offered[] = {targets_, utf8_};
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 2);
            answered = true;
        }
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = answered ? request.property : None;
        reply.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Display* display_;
    ScopedDescriptor stop_;
    ::Window window_ = 0;
    Atom clipboard_ = None;
    Atom targets_ = None;
    Atom utf8_ = None;
    std::mutex lock_;
    std::optional<std::string> offered_;
    std::thread server_;
};

// What the paste command's state reads: text is available, and which.
std::optional<std::u16string> PastableText() {
    if (!IsClipboardFormatAvailable(CF_TEXT)) {
        return std::nullopt;
    }
    return GetClipboardText();
}

TEST(X11ClipboardOwnerTest, TheAnswerFollowsWhoeverTookTheClipboardLast) {
    ONDREL_REQUIRE_XSERVER();
    ClipboardOwnerPeer peer;
    ASSERT_TRUE(SetClipboardText(u"the process's own"));
    ASSERT_EQ(PastableText(), u"the process's own");

    struct Taking {
        const char* name;
        std::optional<std::string> offered;  // nothing: the peer refuses every target
    };
    // The same owner taking the clipboard again brings new contents each time.
    const Taking takings[] = {
        {"takes it with text", "first"},
        {"takes it again with other text", "second"},
        {"takes it again offering nothing the process knows", std::nullopt},
        {"takes it again with text", "third"},
    };
    for (const Taking& taking : takings) {
        SCOPED_TRACE(taking.name);
        peer.Take(taking.offered);
        const std::optional<std::u16string> expected =
            taking.offered ? std::optional(ToUtf16(*taking.offered, CP_UTF8)) : std::nullopt;
        EXPECT_TRUE(x11test::PumpUntil([&] { return PastableText() == expected; }));
    }

    // A clipboard left without an owner keeps what the process took last. The reports of
    // both selections come in order, so once the peer's primary selection is seen, so is
    // the clipboard given up.
    peer.GiveUpClipboard();
    peer.Take("picked", true);
    ASSERT_TRUE(x11test::PumpUntil([] { return GetPrimarySelectionText() == u"picked"; }));
    EXPECT_EQ(PastableText(), u"third");

    // The process takes it back.
    ASSERT_TRUE(SetClipboardText(u"the process's again"));
    EXPECT_EQ(PastableText(), u"the process's again");
}

// One turn of the thread's message loop: it waits (its windows shown meanwhile), and then
// dispatches what came.
void WaitTurn() {
    WaitMessage();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

// Whether a turn of the loop awaited no reply (the window's first frames are shown by then).
bool QuietTurn() {
    const std::uint64_t before = x11test::RepliesAwaited();
    WaitTurn();
    return x11test::RepliesAwaited() == before;
}

TEST(X11ClipboardOwnerTest, IdleTurnsAwaitNoReplyWhoeverOwnsTheClipboard) {
    ONDREL_REQUIRE_XSERVER();
    const HWND window =
        x11test::MakeRecordingWindow(u"idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(window)); }));
    // A thread timer ends each wait.
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, nullptr);
    ClipboardOwnerPeer peer;
    struct Owner {
        const char* name;
        std::function<void()> take;
        std::u16string text;
    };
    const Owner owners[] = {
        {"another client", [&] { peer.Take("theirs"); }, u"theirs"},
        {"the process", [] { SetClipboardText(u"ours"); }, u"ours"},
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        owner.take();
        ASSERT_TRUE(x11test::PumpUntil([&] { return PastableText() == owner.text; }));
        ASSERT_TRUE(x11test::PumpUntil(&QuietTurn));
        // The program's idle turns: the paste command's state is updated, then the thread
        // waits. A window manager may still ask something of the window meanwhile, which
        // the thread answers with a request of its own: a round of turns with no reply
        // awaited at all shows that the clipboard's state needed none.
        constexpr int kRounds = 5;
        constexpr int kTurns = 20;
        std::uint64_t fewestAwaited = UINT64_MAX;
        for (int round = 0; round < kRounds && fewestAwaited > 0; ++round) {
            const std::uint64_t before = x11test::RepliesAwaited();
            for (int turn = 0; turn < kTurns; ++turn) {
                EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
                WaitTurn();
            }
            fewestAwaited = std::min(fewestAwaited, x11test::RepliesAwaited() - before);
        }
        EXPECT_EQ(fewestAwaited, 0U);
    }
    KillTimer(nullptr, timer);
    DestroyWindow(window);
}

}  // namespace
}  // namespace platform

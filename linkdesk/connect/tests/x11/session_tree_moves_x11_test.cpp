// Moving sessions in the connect dialog on an X server, driven through the server as a
// person would: cut, copy and paste with the keys and the context menu; drags with the
// mouse over the user's and the alphabetical order (before, after and into items), a folder
// that opens under a resting mouse and a tree that scrolls at its edge while the drag
// waits; drags that another X client starts or announces, which the dialog refuses; blocks
// that another X client places on the clipboard, pasted by the path they name when they are
// sound and refused when not; and Find with the keys. Each is checked in the tree and in the
// configuration folder.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../connect_test_support.h"
#include "connect_x11_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/folder_tree_block.h"
#include "platform/controls/tree_view.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;
using connect_x11::ClickOnServer;
using connect_x11::ItemOnScreen;
using connect_x11::PumpDialogUntil;
using connect_x11::WaitUntilShown;

namespace {

class SessionMovesOnX11Test : public ConnectDialogTest {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        ConnectDialogTest::SetUp();
        AddFolder(u"Lab");
        AddFolder(u"Lab\\Old");
        AddFolder(u"Production");
        for (int i = 0; i < 30; ++i) {
            const std::string digits = std::to_string(100 + i);
            AddSession(u"Lab\\Old\\host" + std::u16string(digits.begin(), digits.end()), u"Telnet",
                       u"old.example");
        }
        AddSession(u"Production\\web", u"Telnet", u"web.example", u"None", u"front end");
        AddSession(u"alpha", u"Telnet", u"alpha.example");
        AddSession(u"beta", u"Telnet", u"beta.example");
        AddSession(u"gamma", u"Telnet", u"gamma.example");
    }
    // Runs the dialog, shown on the server, in the order asked for.
    void Act(bool alphabetical, const std::function<void(ConnectDialog&)>& act) {
        Config().SetSortAlphabetical(alphabetical);
        ConnectDialog dialog(u"Connect", Config(), false, false);
        Run(dialog, [&](ConnectDialog& live) {
            WaitUntilShown(live.GetSafeHwnd());
            act(live);
        });
    }
};

void PressWithControl(unsigned long keysym) {
    x11test::PressKeysym(XK_Control_L, true);
    x11test::PressKeysym(keysym, true);
    x11test::PressKeysym(keysym, false);
    x11test::PressKeysym(XK_Control_L, false);
}

TEST_F(SessionMovesOnX11Test, CutCopyAndPasteWithTheKeysAndTheContextMenu) {
    Act(false, [&](ConnectDialog& live) {
        ClickOnServer(live, u"gamma");
        PressWithControl(XK_x);
        ClickOnServer(live, u"alpha");
        PressWithControl(XK_v);
        // The pasted session follows the one it was pasted on, and is selected.
        EXPECT_TRUE(PumpDialogUntil([&] {
            return StoredOrder(u"") == "Lab Production | alpha gamma beta";
        })) << StoredOrder(u"");
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"gamma"});
        // Copied with the keys, pasted into a folder from its context menu.
        PressWithControl(XK_c);
        prompts.menuAnswers = {ID_CONNECT_PASTE};
        const POINT folder = ItemOnScreen(live, u"Production");
        x11test::MovePointer(folder.x, folder.y);
        x11test::PressButton(3, true);
        x11test::PressButton(3, false);
        EXPECT_TRUE(
            PumpDialogUntil([&] { return FindItem(live, u"Production\\gamma") != nullptr; }));
    });
    EXPECT_EQ(prompts.menus.size(), 1u);
    EXPECT_EQ(StoredOrder(u"Production"), "| web gamma");
    EXPECT_EQ(StoredHost(u"Production\\gamma"), "gamma.example");
}

// Presses on the item, moves it a little to start the drag, and moves to the point.
void StartDragTo(ConnectDialog& dialog, const std::u16string& from, POINT to) {
    const POINT start = ItemOnScreen(dialog, from);
    x11test::MovePointer(start.x, start.y);
    x11test::PressButton(1, true);
    x11test::MovePointer(start.x + 12, start.y + 2);
    x11test::MovePointer(to.x, to.y);
}

// The screen point of the item's lower band (drops after it) or its upper one (before it).
POINT BandOnScreen(ConnectDialog& dialog, const std::u16string& path, bool lower) {
    const HTREEITEM item = FindItem(dialog, path);
    const HWND tree = dialog.GetSessionTree().Tree().GetSafeHwnd();
    RECT rect{};
    std::memcpy(&rect, &item, sizeof(item));
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    POINT point{(rect.left + rect.right) / 2, lower ? rect.bottom - 1 : rect.top + 1};
    ClientToScreen(tree, &point);
    return point;
}

TEST_F(SessionMovesOnX11Test, DragsDropBeforeAfterAndIntoItems) {
    Act(false, [&](ConnectDialog& live) {
        // After beta, then before alpha, in the user's order.
        StartDragTo(live, u"alpha", BandOnScreen(live, u"beta", true));
        x11test::PressButton(1, false);
        ASSERT_TRUE(PumpDialogUntil([&] {
            return StoredOrder(u"") == "Lab Production | beta alpha gamma";
        })) << StoredOrder(u"");
        StartDragTo(live, u"gamma", BandOnScreen(live, u"beta", false));
        x11test::PressButton(1, false);
        ASSERT_TRUE(PumpDialogUntil([&] {
            return StoredOrder(u"") == "Lab Production | gamma beta alpha";
        })) << StoredOrder(u"");
        // Into a folder, with Ctrl: a copy.
        StartDragTo(live, u"beta", ItemOnScreen(live, u"Production"));
        x11test::PressKeysym(XK_Control_L, true);
        x11test::MovePointer(ItemOnScreen(live, u"Production").x + 1,
                             ItemOnScreen(live, u"Production").y);
        x11test::PressButton(1, false);
        x11test::PressKeysym(XK_Control_L, false);
        ASSERT_TRUE(PumpDialogUntil([&] { return StoredOrder(u"Production") == "| web beta"; }))
            << StoredOrder(u"Production");
        // A folder onto its own subfolder: refused, nothing moves.
        StartDragTo(live, u"Lab", ItemOnScreen(live, u"Lab\\Old"));
        x11test::PressButton(1, false);
        // The server's events come in order: once this click arrived, so did that drop.
        ClickOnServer(live, u"alpha");
    });
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(StoredOrder(u""), "Lab Production | gamma beta alpha");
    EXPECT_EQ(StoredOrder(u"Lab"), "Old |");
    Act(true, [&](ConnectDialog& live) {
        // The alphabetical order: dropped on a session, the item goes into its folder.
        live.GetSessionTree().Expand(FindItem(live, u"Production"));
        StartDragTo(live, u"alpha", ItemOnScreen(live, u"Production\\web"));
        x11test::PressButton(1, false);
        ASSERT_TRUE(
            PumpDialogUntil([&] { return FindItem(live, u"Production\\alpha") != nullptr; }));
        EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{"Production\\alpha"});
    });
    EXPECT_FALSE(SessionDatabase::Exists(u"alpha"));
    EXPECT_TRUE(SessionDatabase::Exists(u"Production\\alpha"));
}

// A second client of the server that moves the pointer and presses its buttons from a
// thread of its own while the dialog's thread runs the drag, asking the tree (across
// threads) whether to go on.
class PointerHand {
public:
    PointerHand() : display_(XOpenDisplay(x11test::Server().displayName.c_str())) {}
    ~PointerHand() {
        if (thread_.joinable()) {
            thread_.join();
        }
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    // Runs the steps on the hand's thread.
    void Run(std::function<void(PointerHand&)> steps) {
        thread_ = std::thread([this, steps = std::move(steps)] {
            steps(*this);
            done_ = true;
        });
    }
    bool Done() const { return done_; }
    void Move(POINT point) {
        XTestFakeMotionEvent(display_, -1, point.x, point.y, CurrentTime);
        XFlush(display_);
    }
    void Key(unsigned long keysym) {
        const KeyCode code = XKeysymToKeycode(display_, keysym);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
        XFlush(display_);
    }
    // Waits (at most ten seconds) until the condition holds.
    static bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    Display* display_;
    std::thread thread_;
    std::atomic<bool> done_{false};
};

// The tree's state asked from another thread.
UINT ItemStateFromAfar(HWND tree, HTREEITEM item, UINT mask) {
    return static_cast<UINT>(
        SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}
HTREEITEM FirstVisibleFromAfar(HWND tree) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
}

TEST_F(SessionMovesOnX11Test, AFolderOpensUnderARestingMouseAndTheEdgeScrolls) {
    for (const bool alphabetical : {false, true}) {
        SCOPED_TRACE(alphabetical ? "alphabetical" : "user order");
        SessionDatabase(false).IsExpanded(u"Lab", false);
        SessionDatabase(false).IsExpanded(u"Lab\\Old", false);
        Act(alphabetical, [&](ConnectDialog& live) {
            const HWND tree = live.GetSessionTree().Tree().GetSafeHwnd();
            const HTREEITEM lab = FindItem(live, u"Lab");
            const HTREEITEM old = FindItem(live, u"Lab\\Old");
            const POINT onLab = ItemOnScreen(live, u"Lab");
            const POINT start = ItemOnScreen(live, u"beta");
            const int rowHeight = static_cast<int>(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0));
            RECT client{};
            GetClientRect(tree, &client);
            POINT bottom{client.right / 2, client.bottom - 4};
            ClientToScreen(tree, &bottom);
            bool opened = false;
            bool scrolled = false;
            PointerHand hand;
            hand.Run([&](PointerHand& self) {
                self.Move(start);
                self.Button(true);
                self.Move(POINT{start.x + 12, start.y + 2});
                self.Move(onLab);
                opened = PointerHand::WaitFor(
                    [&] { return ItemStateFromAfar(tree, lab, TVIS_EXPANDED) != 0; });
                // Lab\Old is the row under Lab now; resting on it opens it too, and its
                // sessions fill the tree past its bottom edge.
                self.Move(POINT{onLab.x + 10, onLab.y + rowHeight});
                PointerHand::WaitFor(
                    [&] { return ItemStateFromAfar(tree, old, TVIS_EXPANDED) != 0; });
                const HTREEITEM first = FirstVisibleFromAfar(tree);
                self.Move(bottom);
                scrolled =
                    PointerHand::WaitFor([&] { return FirstVisibleFromAfar(tree) != first; });
                // Escape ends the drag without a drop.
                self.Key(XK_Escape);
                self.Button(false);
            });
            EXPECT_TRUE(PumpDialogUntil([&] { return hand.Done(); }, std::chrono::seconds(30)));
            EXPECT_TRUE(opened);
            EXPECT_TRUE(scrolled);
        });
    }
    EXPECT_EQ(StoredOrder(u""), "Lab Production | alpha beta gamma");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(SessionMovesOnX11Test, DragsOfAnotherClientAreRefused) {
    Act(false, [&](ConnectDialog& live) {
        Display* peer = x11test::Server().peer;
        // A drag announced by another client in the drag-and-drop protocol of X: the dialog
        // does not take drops from other clients, whatever type they offer.
        const ::Window dialogWindow = X11WindowOf(live.GetSafeHwnd());
        const ::Window source =
            XCreateSimpleWindow(peer, DefaultRootWindow(peer), 700, 500, 80, 60, 0, 0, 0);
        XMapWindow(peer, source);
        const POINT onAlpha = ItemOnScreen(live, u"alpha");
        const Atom folderTree = XInternAtom(peer, "FolderTree", False);
        const auto send = [&](const char* name, long l1, long l2, long l3) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = dialogWindow;
            event.xclient.message_type = XInternAtom(peer, name, False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(source);
            event.xclient.data.l[1] = l1;
            event.xclient.data.l[2] = l2;
            event.xclient.data.l[3] = l3;
            XSendEvent(peer, dialogWindow, False, NoEventMask, &event);
        };
        send("XdndEnter", 5L << 24, static_cast<long>(folderTree), 0);
        send("XdndPosition", 0, (static_cast<long>(onAlpha.x) << 16) | onAlpha.y, CurrentTime);
        send("XdndDrop", 0, CurrentTime, 0);
        XSync(peer, False);
        // A drag the other client runs with its own pointer grab, released over the tree.
        const POINT inSource{720, 520};
        x11test::MovePointer(inSource.x, inSource.y);
        x11test::PressButton(1, true);
        XGrabPointer(peer, source, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
        XSync(peer, False);
        x11test::MovePointer(onAlpha.x, onAlpha.y);
        x11test::PressButton(1, false);
        XUngrabPointer(peer, CurrentTime);
        XDestroyWindow(peer, source);
        XSync(peer, False);
        // The dialog goes on as before: a drag of its own still moves (the server's events
        // come in order, so everything above has arrived when it has).
        StartDragTo(live, u"gamma", BandOnScreen(live, u"alpha", false));
        x11test::PressButton(1, false);
        EXPECT_TRUE(PumpDialogUntil([&] {
            return StoredOrder(u"") == "Lab Production | gamma alpha beta";
        })) << StoredOrder(u"");
    });
    EXPECT_TRUE(prompts.boxes.empty());
}

// Another X client that owns the clipboard and offers bytes under "FolderTree", served from
// a thread and a connection of its own.
class ForeignClipboardOwner {
public:
    ForeignClipboardOwner() : display_(XOpenDisplay(x11test::Server().displayName.c_str())) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        folderTree_ = XInternAtom(display_, "FolderTree", False);
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XSync(display_, False);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ForeignClipboardOwner() {
        stop_ = true;
        thread_.join();
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    void Offer(const std::string& bytes) {
        std::lock_guard guard(lock_);
        bytes_ = bytes;
    }

private:
    void Serve() {
        while (!stop_) {
            if (XPending(display_) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type != SelectionRequest) {
                continue;
            }
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.property = request.property;
            reply.xselection.time = request.time;
            if (request.target == targets_) {
                const Atom offered[] = {targets_, folderTree_};
                XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                                2);
            } else if (request.target == folderTree_) {
                std::lock_guard guard(lock_);
                XChangeProperty(display_, request.requestor, request.property, folderTree_, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(bytes_.data()),
                                static_cast<int>(bytes_.size()));
            } else {
                reply.xselection.property = None;
            }
            XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
            XFlush(display_);
        }
    }

    Display* display_;
    ::Window window_;
    Atom clipboard_, targets_, folderTree_;
    std::mutex lock_;
    std::string bytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string BlockBytes(const std::u16string& path, bool move, std::size_t size) {
    FolderTreeBlock block{};
    block.treeItem = 0x1234;  // a handle of another program's tree
    std::copy(path.begin(), path.end(), block.path);
    block.move = move ? 1 : 0;
    return std::string(reinterpret_cast<const char*>(&block), size);
}

TEST_F(SessionMovesOnX11Test, BlocksOfAnotherClientArePastedByPathOrRefused) {
    Act(false, [&](ConnectDialog& live) {
        ClickOnServer(live, u"alpha");
        PressWithControl(XK_c);
        ASSERT_TRUE(
            PumpDialogUntil([&] { return IsToolbarButtonEnabled(live, ID_CONNECT_EDIT_PASTE); }));
        ForeignClipboardOwner owner;
        ClickOnServer(live, u"Production");
        // Short, and naming a path with "..": no block of this program; nothing is pasted.
        for (const std::string& bytes :
             {BlockBytes(u"beta", true, 600), BlockBytes(u"Lab\\..\\beta", true, 1048)}) {
            owner.Offer(bytes);
            PressWithControl(XK_v);
            ClickOnServer(live, u"Production");
        }
        // A sound block moves what it names, found by its path.
        owner.Offer(BlockBytes(u"beta", true, sizeof(FolderTreeBlock)));
        PressWithControl(XK_v);
        EXPECT_TRUE(
            PumpDialogUntil([&] { return FindItem(live, u"Production\\beta") != nullptr; }));
    });
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(StoredOrder(u"Production"), "| web beta");
    EXPECT_EQ(StoredOrder(u""), "Lab Production | alpha gamma");
}

TEST_F(SessionMovesOnX11Test, FindWithTheKeysWalksIntoFoldersAndWraps) {
    prompts.dialogs[IDD_FIND_SESSION] = [](HWND dialog) -> std::optional<int> {
        SetDialogItemText(dialog, IDC_FIND_TEXT, u"front");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        return std::nullopt;
    };
    Act(true, [&](ConnectDialog& live) {
        ClickOnServer(live, u"alpha");
        PressWithControl(XK_f);
        ASSERT_TRUE(PumpDialogUntil(
            [&] { return SelectedPaths(live) == std::vector<std::string>{"Production\\web"}; }));
        // Renamed, the match is found again from the top by F3.
        x11test::PressKeysym(XK_F2, true);
        x11test::PressKeysym(XK_F2, false);
        ASSERT_TRUE(PumpDialogUntil(
            [&] { return GetFocus() != live.GetSessionTree().Tree().GetSafeHwnd(); }));
        TypeIntoFocus(u"frontend");
        x11test::PressKeysym(XK_F3, true);
        x11test::PressKeysym(XK_F3, false);
        EXPECT_TRUE(PumpDialogUntil([&] {
            return SelectedPaths(live) == std::vector<std::string>{"Production\\frontend"};
        }));
    });
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(prompts.dialogsShown, std::vector<UINT>{IDD_FIND_SESSION});
}

}  // namespace

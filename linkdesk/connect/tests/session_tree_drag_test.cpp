// Dragging in the live connect dialog with injected mouse and keys: drops before, after and
// into items in the user's and the alphabetical order checked in the tree and on disk, the
// keys' effects, folders refused over themselves, the root that does not drag, a drag that
// carries no sound block, and the folder that opens under a resting mouse and the tree that
// scrolls near its edge, on the virtual clock.
#include <gtest/gtest.h>

#include <cstring>

#include "connect_test_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/folder_tree_block.h"
#include "linkdesk/connect/session_tree_drag.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/data_object_source.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"

using namespace platform;

namespace {

using Part = SessionTreeDrag::Part;

// A point on the item's row: in its upper or lower band, or in its middle.
POINT PointOn(ConnectDialog& dialog, const std::u16string& path, Part part) {
    // A missing item is reported with its path, but the function goes on, because EXPECT_NE does
    // not stop it.
    const HTREEITEM item = FindItem(dialog, path);
    EXPECT_NE(item, nullptr) << ConnectText(path);
    RECT rect{};
    // TVM_GETITEMRECT reads the item's handle from the first bytes of the rectangle it is about to
    // fill, so the handle has to be copied in before the message goes out. TRUE asks for the
    // label's rectangle instead of the whole row, which puts x in the middle of the text.
    std::memcpy(&rect, &item, sizeof(item));
    dialog.GetSessionTree().Tree().SendMessage(TVM_GETITEMRECT, TRUE,
                                               reinterpret_cast<LPARAM>(&rect));
    const int x = (rect.left + rect.right) / 2;
    switch (part) {
        case Part::Above:
            // One pixel inside the edge. The rectangle's bottom is exclusive, so bottom - 1 is the
            // last pixel that still belongs to this row; at bottom the point would fall on the row
            // below.
            return POINT{x, rect.top + 1};
        case Part::Below:
            return POINT{x, rect.bottom - 1};
        default:
            return POINT{x, (rect.top + rect.bottom) / 2};
    }
}

// At most one key is held in a drag.
enum Keys { kPlain, kCtrl, kAlt, kShift };

// Drags the item at `from` to the point with the keys held over the target, and drops it.
void DragTo(ConnectDialog& dialog, const std::u16string& from, const std::u16string& to, Part part,
            Keys keys = kPlain) {
    const HWND tree = dialog.GetSessionTree().Tree().GetSafeHwnd();
    const POINT start = PointOn(dialog, from, Part::On);
    const POINT end = PointOn(dialog, to, part);
    // The press is made without a key, whatever key the case asks for, so a drag with Ctrl or
    // Shift does not begin as a Ctrl or Shift click on the source.
    InjectMouseInput(tree, WM_LBUTTONDOWN, start.x, start.y);
    // 20 pixels sideways keep the pointer at the height of the source row, so the movement that
    // starts the drag happens there and not over the target.
    InjectMouseInput(tree, WM_MOUSEMOVE, start.x + 20, start.y);
    InjectMouseInput(tree, WM_MOUSEMOVE, end.x, end.y);
    const int key = keys == kCtrl ? VK_CONTROL : keys == kAlt ? VK_MENU : VK_SHIFT;
    if (keys != kPlain) {
        InjectKeyInput(GetCurrentThreadId(), key, true);
        // The pointer is already at the target when the key goes down. Moving it again to the same
        // point gives the drag a mouse message that arrives with the key held.
        InjectMouseInput(tree, WM_MOUSEMOVE, end.x, end.y);
    }
    InjectMouseInput(tree, WM_LBUTTONUP, end.x, end.y);
    if (keys != kPlain) {
        // The key is let go only after the button, so that it still counts when the item is
        // dropped.
        InjectKeyInput(GetCurrentThreadId(), key, false);
    }
    PumpConnectMessages();
}

class SessionTreeDragTest : public SessionMovesTest {
protected:
    void SetUp() override {
        SessionMovesTest::SetUp();
        // The drop cases rely on what this makes: the root holds folders F and G and sessions a, b
        // and c, F holds the folder Sub and the session x, and G holds a session a.
        MakeSessions(false);
    }
};

struct DropCase {
    const char* what;
    bool alphabetical;
    const char16_t* from;
    const char16_t* to;
    Part part;
    Keys keys;
    const char16_t* folder;  // whose order is checked, shown and stored
    // Folders stand before the bar and sessions after it: "Sub | x b" is one folder and two
    // sessions, and a leading bar means that there are no folders.
    std::string order;
    std::string selected;  // after the drop ("" when nothing was dropped)
};

// Each order follows from the starting one. Dragging c onto the middle of b takes c out of "a b c"
// and puts it back before b, giving "a c b"; b dropped on F goes to the end of F's sessions,
// giving "Sub | x b". Where a drop is refused, the order is the unchanged one of the folder that
// would have received the item.
const DropCase kDropCases[] = {
    {"a session below a session", false, u"a", u"b", Part::Below, kPlain, u"", "F G | b a c", "a"},
    {"a session above a session", false, u"c", u"a", Part::Above, kPlain, u"", "F G | c a b", "c"},
    {"a session on a session's middle goes before it", false, u"c", u"b", Part::On, kPlain, u"",
     "F G | a c b", "c"},
    {"a session into a folder", false, u"b", u"F", Part::On, kPlain, u"F", "Sub | x b", "F\\b"},
    {"a session copied with Ctrl", false, u"a", u"c", Part::Below, kCtrl, u"", "F G | a b c a (1)",
     "a (1)"},
    {"a session moved with Alt", false, u"a", u"F\\x", Part::Below, kAlt, u"F", "Sub | x a",
     "F\\a"},
    {"Shift takes nothing", false, u"a", u"c", Part::Below, kShift, u"", "F G | a b c", ""},
    {"a folder below a folder", false, u"F", u"G", Part::Below, kPlain, u"", "G F | a b c", "F"},
    {"a folder above a folder", false, u"G", u"F", Part::Above, kPlain, u"", "G F | a b c", "G"},
    {"a folder into a folder", false, u"G", u"F", Part::On, kPlain, u"F", "Sub G | x", "F\\G"},
    {"a folder over a session goes after the folders", false, u"F\\Sub", u"b", Part::On, kPlain,
     u"", "F G Sub | a b c", "Sub"},
    {"a folder into itself is refused", false, u"F", u"F", Part::On, kPlain, u"F", "Sub | x", ""},
    {"a folder into its subfolder is refused", false, u"F", u"F\\Sub", Part::On, kPlain, u"F",
     "Sub | x", ""},
    {"a session onto itself stays", false, u"b", u"b", Part::Below, kPlain, u"", "F G | a b c", ""},
    {"alphabetical: a session into a folder", true, u"c", u"G\\a", Part::Below, kPlain, u"G",
     "| a c", "G\\c"},
    {"alphabetical: a same-named session is not replaced", true, u"a", u"G", Part::On, kPlain, u"G",
     "| a", ""},
    {"alphabetical: a folder into its subfolder is refused", true, u"F", u"F\\x", Part::On, kPlain,
     u"F", "Sub | x", ""},
};

class DropTest : public SessionTreeDragTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, PlacesTheItemInTheTreeAndOnDisk) {
    const DropCase& c = GetParam();
    // The generated tests are numbered, so this text is what tells which row failed.
    SCOPED_TRACE(c.what);
    Act(c.alphabetical, [&](ConnectDialog& live) {
        DragTo(live, c.from, c.to, c.part, c.keys);
        EXPECT_EQ(ShownOrder(live, c.folder), c.order);
        // Rows that drop nothing leave the selection unchecked.
        if (!c.selected.empty()) {
            EXPECT_EQ(SelectedPaths(live), std::vector<std::string>{c.selected});
        }
    });
    // Rows in alphabetical order are checked in the tree alone; the stored order is compared only
    // where the user arranges the items.
    if (!c.alphabetical) {
        EXPECT_EQ(StoredOrder(c.folder), c.order);
    }
}

// Every row runs as a test of its own with its own SetUp, so the rows need not follow one another
// in any order.
INSTANTIATE_TEST_SUITE_P(Cases, DropTest, ::testing::ValuesIn(kDropCases));

TEST_F(SessionTreeDragTest, TheRootDoesNotDrag) {
    Act(false, [&](ConnectDialog& live) {
        DragTo(live, u"", u"F", Part::On);
        EXPECT_EQ(ShownOrder(live, u""), "F G | a b c");
    });
    EXPECT_EQ(StoredOrder(u""), "F G | a b c");
}

// A data object with the bytes under "FolderTree", as another program's drag would carry.
class ForeignDrag {
public:
    ForeignDrag(const void* bytes, std::size_t size) {
        source_.CacheGlobalData(FolderTreeFormat(), GlobalFromBytes(bytes, size));
        data_.Attach(source_.GetDataObject(), false);
    }
    OleDataObject* Data() { return &data_; }

private:
    // Declared before data_ and so destroyed after it: the attached object's source outlives the
    // object that refers to it.
    OleDataSource source_;
    OleDataObject data_;
};

TEST_F(SessionTreeDragTest, ADragWithoutASoundBlockIsRefused) {
    // The zeroes matter: the copy below brings no terminator, and the zero after the last
    // character ends the path.
    FolderTreeBlock block{};
    const std::u16string path = u"b";
    std::copy(path.begin(), path.end(), block.path);
    block.move = 1;
    Act(false, [&](ConnectDialog& live) {
        SessionTreeDrag& drag = live.GetSessionTreeDrag();
        const POINT onFolder = PointOn(live, u"F", Part::On);
        // Only the first 500 bytes are handed over. Entering, moving and dropping must each refuse
        // the block, not just the first call.
        ForeignDrag shortBlock(&block, 500);
        EXPECT_EQ(drag.DragEnter(shortBlock.Data(), MK_LBUTTON, onFolder), DROPEFFECT_NONE);
        EXPECT_EQ(drag.DragOver(MK_LBUTTON, onFolder), DROPEFFECT_NONE);
        EXPECT_FALSE(drag.Drop(shortBlock.Data(), DROPEFFECT_MOVE, onFolder));
        // A block naming an entry gone is refused too; a sound one is taken by its path.
        FolderTreeBlock gone = block;
        // The path "b" becomes "z", which no entry has. Size and flags stay as in the sound block,
        // so the refusal can only come from the path.
        gone.path[0] = u'z';
        ForeignDrag stale(&gone, sizeof(gone));
        EXPECT_EQ(drag.DragEnter(stale.Data(), MK_LBUTTON, onFolder), DROPEFFECT_NONE);
        ForeignDrag sound(&block, sizeof(block));
        // The same block in full length. Entering offers a copy although move is set, and the drop
        // is then made as a move.
        EXPECT_EQ(drag.DragEnter(sound.Data(), MK_LBUTTON, onFolder), DROPEFFECT_COPY);
        EXPECT_TRUE(drag.Drop(sound.Data(), DROPEFFECT_MOVE, onFolder));
        EXPECT_EQ(ShownOrder(live, u"F"), "Sub | x b");
    });
    // Refusals are silent: no message box may appear for a bad block.
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(StoredOrder(u"F"), "Sub | x b");
}

TEST_F(SessionTreeDragTest, ARestingMouseOpensAFolderAndTheEdgesScroll) {
    for (int i = 0; i < 40; ++i) {
        // Counting from 100 gives every name three digits, s100 to s139, so sorting by text and by
        // number agree. Forty rows also give the opened folder enough length for the tree to
        // scroll.
        const std::string digits = std::to_string(100 + i);
        AddSession(u"F\\Sub\\s" + std::u16string(digits.begin(), digits.end()), u"Telnet", u"h");
    }
    for (const bool alphabetical : {false, true}) {
        SCOPED_TRACE(alphabetical ? "alphabetical" : "user order");
        const UINT delay = alphabetical ? SessionTreeDrag::kExpandDelayAlphabetical
                                        : SessionTreeDrag::kExpandDelayUserOrder;
        VirtualClock clock;
        FolderTreeBlock block{};
        block.path[0] = u'a';
        block.move = 1;
        // The result is not used. The call is there to have the folder closed at the start, since
        // the first pass opens it and the second needs it closed again.
        SessionDatabase(false).IsExpanded(u"F\\Sub", false);
        Act(alphabetical, [&](ConnectDialog& live) {
            SessionTree& tree = live.GetSessionTree();
            SessionTreeDrag& drag = live.GetSessionTreeDrag();
            const HTREEITEM sub = FindItem(live, u"F\\Sub");
            // A failed ASSERT leaves only this lambda; the loop goes on with the next order.
            ASSERT_FALSE(tree.IsExpanded(sub));
            ForeignDrag carried(&block, sizeof(block));
            const POINT onSub = PointOn(live, u"F\\Sub", Part::On);
            drag.DragEnter(carried.Data(), MK_LBUTTON, onSub);
            drag.DragOver(MK_LBUTTON, onSub);
            // One millisecond short of the delay the folder must still be closed, and the next one
            // must open it, which pins the delay exactly. Messages are pumped after each step so
            // that a timer that is due gets handled.
            clock.Advance(delay - 1);
            PumpConnectMessages();
            EXPECT_FALSE(tree.IsExpanded(sub));
            clock.Advance(1);
            PumpConnectMessages();
            EXPECT_TRUE(tree.IsExpanded(sub));
            // Near the bottom the tree scrolls a line each time it is asked; near the top back.
            RECT client{};
            GetClientRect(tree.Tree().GetSafeHwnd(), &client);
            const HTREEITEM first = tree.Tree().GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
            drag.DragScroll(POINT{20, client.bottom - 3});
            const HTREEITEM second = tree.Tree().GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
            EXPECT_EQ(second, tree.Tree().GetNextItem(first, TVGN_NEXTVISIBLE));
            // In the middle of the tree the same call must leave the first visible row alone.
            drag.DragScroll(POINT{20, client.bottom / 2});
            EXPECT_EQ(tree.Tree().GetNextItem(nullptr, TVGN_FIRSTVISIBLE), second);
            drag.DragScroll(POINT{20, 3});
            EXPECT_EQ(tree.Tree().GetNextItem(nullptr, TVGN_FIRSTVISIBLE), first);
            // Ends the drag while the carried data and the dialog still exist.
            drag.DragLeave();
        });
    }
}

TEST_F(SessionTreeDragTest, NoTipShowsWhileADragIsOverTheTree) {
    Config().SetShowDetailsOnConnectDialog(true);
    FolderTreeBlock block{};
    block.path[0] = u'a';
    block.move = 1;
    Act(false, [&](ConnectDialog& live) {
        const auto tip = [&](const std::u16string& path) { return ItemTip(live, path); };
        // Shows that b has a tip to begin with; otherwise the empty one during the drag would
        // prove nothing.
        ASSERT_FALSE(tip(u"b").empty());
        SessionTreeDrag& drag = live.GetSessionTreeDrag();
        ForeignDrag carried(&block, sizeof(block));
        const POINT onB = PointOn(live, u"b", Part::On);
        drag.DragEnter(carried.Data(), MK_LBUTTON, onB);
        drag.DragOver(MK_LBUTTON, onB);
        EXPECT_EQ(tip(u"b"), u"");
        // Leaving without a drop must bring the tip back.
        drag.DragLeave();
        EXPECT_FALSE(tip(u"b").empty());
    });
}

}  // namespace

// The layout of a tree of windows read at once: the same as the calls per window tell.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "platform/window/window_tree_layout.h"
#include "window_test_support.h"

namespace platform {
namespace {

// What the calls per window tell of `window` and its descendants, parent before child and
// the children top first, as a tree's layout gives them.
void AddAsCallsTell(HWND window, std::vector<WindowLayout>& tree) {
    // The index is kept instead of a reference, because the recursive calls below push more
    // entries and may move the vector's storage.
    const std::size_t index = tree.size();
    WindowLayout layout;
    layout.window = window;
    GetWindowRect(window, &layout.windowRect);
    RECT client{};
    GetClientRect(window, &client);
    // GetClientRect gives only a size, its corner being 0,0, so the corner is mapped to the screen
    // and the size added to it. A 300 by 200 client area whose corner maps to 45,60 becomes {45,
    // 60, 345, 260}.
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    layout.clientRect = RECT{corner.x, corner.y, corner.x + client.right, corner.y + client.bottom};
    layout.style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    layout.exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    tree.push_back(layout);
    // GW_CHILD starts at the topmost child and GW_HWNDNEXT goes down from there. Recursing before
    // the next sibling keeps each subtree in one unbroken run.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        AddAsCallsTell(child, tree);
    }
    // Whatever was pushed after this entry lies below it, so the count is known only once the loop
    // ends. For an entry at index 2 with the tree grown to 6 entries this gives 6 - 2 - 1 = 3.
    tree[index].descendants = tree.size() - index - 1;
}

// Compares two layouts entry by entry, so a different order fails as well as a different value.
// The size check comes first and returns on a mismatch, which keeps the loop from indexing past
// the end of `told`.
void ExpectSameLayouts(const std::vector<WindowLayout>& read,
                       const std::vector<WindowLayout>& told) {
    const auto sameRect = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    ASSERT_EQ(read.size(), told.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].window, told[i].window);
        EXPECT_TRUE(sameRect(read[i].windowRect, told[i].windowRect));
        EXPECT_TRUE(sameRect(read[i].clientRect, told[i].clientRect));
        EXPECT_EQ(read[i].style, told[i].style);
        EXPECT_EQ(read[i].exStyle, told[i].exStyle);
        EXPECT_EQ(read[i].descendants, told[i].descendants);
    }
}

// Frames of every kind (caption, borders, client edge, scroll bars) shift the client areas
// that the children lie in; hidden and see-through children are in the tree as they are.
TEST(WindowTreeLayoutTest, AgreesWithTheCallsPerWindow) {
    HWND top = test::MakeRecordingWindow("top", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MoveWindow(top, 40, 30, 500, 400, FALSE);
    // Makes a child and places it by its edges in the parent's client area: {0, 300, 480, 340}
    // becomes a window of 480 by 40 at 0,300. The extended style is set before the move, so the
    // final placement is done with the whole frame in force.
    auto make = [](HWND parent, DWORD style, DWORD exStyle, RECT placed) {
        HWND window = test::MakeRecordingWindow("child", parent, WS_CHILD | style);
        SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(exStyle));
        MoveWindow(window, placed.left, placed.top, placed.right - placed.left,
                   placed.bottom - placed.top, FALSE);
        return window;
    };
    // The windows nest three deep below `top`, so an error in one frame's offset would show in the
    // rectangles of the windows inside it. Each new child goes on top of its siblings, which makes
    // the order read back the reverse of the order made here.
    HWND view = make(top, WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, {0, 0, 300, 200});
    HWND bar = make(top, WS_VISIBLE | WS_BORDER, 0, {0, 300, 480, 340});
    HWND pane = make(bar, WS_VISIBLE | WS_DLGFRAME, 0, {200, 2, 300, 30});
    make(pane, WS_VISIBLE, WS_EX_TRANSPARENT, {5, 5, 20, 20});
    make(bar, 0, 0, {10, 2, 60, 30});
    make(top, WS_VISIBLE | WS_THICKFRAME, 0, {320, 10, 460, 200});
    (void)view;

    std::vector<WindowLayout> told;
    AddAsCallsTell(top, told);
    // The top window, its three children, the bar's two and the pane's one. The fixed count keeps
    // the comparison from passing when both ways leave out the same window.
    ASSERT_EQ(told.size(), 7u);
    std::vector<WindowLayout> read;
    ASSERT_TRUE(GetWindowTreeLayout(top, &read));
    ExpectSameLayouts(read, told);

    // A subtree alone, and a window alone.
    std::vector<WindowLayout> barTold;
    AddAsCallsTell(bar, barTold);
    // `read` still holds the seven entries of the whole tree, so the size check also shows that
    // the call replaces the contents and does not append to them.
    ASSERT_TRUE(GetWindowTreeLayout(bar, &read));
    ExpectSameLayouts(read, barTold);
    WindowLayout one;
    ASSERT_TRUE(GetWindowLayout(pane, &one));
    // The bar's children, top first: the hidden one (made last), then the pane.
    ASSERT_EQ(barTold[2].window, pane);
    // A window read alone reports no descendants, while the pane's entry in the bar's tree counts
    // its one child. That count is set to 0 so that the other fields can be compared.
    barTold[2].descendants = 0;
    ExpectSameLayouts({one}, {barTold[2]});

    // The children of an entry, top first.
    std::vector<std::size_t> children;
    // Only direct children are to be visited. The entries run top, thick-framed child, bar, the
    // bar's three descendants, view, so the children are at 1, 2 and 6; the step over the bar's
    // subtree is 2 + 3 + 1 = 6.
    ForEachChildInLayout(told, 0, [&children](std::size_t child) { children.push_back(child); });
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(told[children[0]].window, GetWindow(top, GW_CHILD));
    EXPECT_EQ(told[children[2]].window, view);

    DestroyWindow(top);
    PumpUntilIdle();
    // Both outputs still hold data from the successful reads above, so these checks show that a
    // failed call clears them and leaves no stale layout behind.
    EXPECT_FALSE(GetWindowTreeLayout(top, &read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(GetWindowLayout(top, &one));
    EXPECT_EQ(one.window, nullptr);
    // The log is shared between tests, so the lines recorded here are dropped before the next one
    // reads it.
    test::MessageLog::Get().Clear();
}

// Every change of where a window lies changes the layout generation; reading, painting and
// changes that leave the layout as it was do not.
TEST(WindowTreeLayoutTest, TheGenerationChangesWithEveryChangeOfTheLayout) {
    HWND top = test::MakeRecordingWindow("top", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = test::MakeRecordingWindow("child", top, WS_CHILD | WS_VISIBLE);
    HWND other = test::MakeRecordingWindow("other", top, WS_CHILD | WS_VISIBLE);
    HWND elsewhere = test::MakeRecordingWindow("elsewhere", nullptr, WS_OVERLAPPEDWINDOW);
    // Handles the messages left from making the windows now, so that their effects cannot be
    // counted against the first case.
    PumpUntilIdle();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool changes;
    };
    RECT rect{};
    POINT point{0, 0};
    HWND made = nullptr;
    // The cases run in this order and build on each other: "shown" is a change only because
    // "hidden" came before, and "a child destroyed" needs the window that "a child made" stored.
    // The cases expecting no change use `other`, which no earlier case moves, hides, restyles or
    // disables; "moved where it lies" relies on it having been made at 10,20 with a size of 300 by
    // 200.
    const std::vector<Case> cases = {
        {"moved", [&] { MoveWindow(child, 5, 6, 300, 200, FALSE); }, true},
        {"sized", [&] { SetWindowPos(child, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER); },
         true},
        {"put at the bottom",
         [&] { SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, true},
        {"frame changed",
         [&] {
             // Position, size and order are all kept, so SWP_FRAMECHANGED alone has to change the
             // generation.
             SetWindowPos(child, nullptr, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
         },
         true},
        {"hidden", [&] { ShowWindow(child, SW_HIDE); }, true},
        {"shown", [&] { ShowWindow(child, SW_SHOW); }, true},
        {"maximised", [&] { ShowWindow(top, SW_SHOWMAXIMIZED); }, true},
        {"restored", [&] { ShowWindow(top, SW_RESTORE); }, true},
        {"restyled", [&] { SetWindowLongW(child, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_BORDER); },
         true},
        {"extended style",
         [&] { SetWindowLongW(child, GWL_EXSTYLE, static_cast<LONG>(WS_EX_CLIENTEDGE)); }, true},
        {"disabled", [&] { EnableWindow(child, FALSE); }, true},
        {"scroll bar shown", [&] { ShowScrollBar(child, SB_VERT, TRUE); }, true},
        {"given another parent", [&] { SetParent(child, other); }, true},
        {"a child made",
         [&] { made = test::MakeRecordingWindow("made", other, WS_CHILD | WS_VISIBLE); }, true},
        {"a child destroyed", [&] { DestroyWindow(made); }, true},
        {"read",
         [&] {
             // The results are not looked at; what counts is that none of these calls, the tree
             // read included, changes the generation.
             GetWindowRect(child, &rect);
             GetClientRect(child, &rect);
             ClientToScreen(child, &point);
             std::vector<WindowLayout> tree;
             GetWindowTreeLayout(top, &tree);
         },
         false},
        {"moved where it lies", [&] { MoveWindow(other, 10, 20, 300, 200, FALSE); }, false},
        {"shown again", [&] { ShowWindow(other, SW_SHOW); }, false},
        {"the same style",
         [&] { SetWindowLongW(other, GWL_STYLE, GetWindowLongW(other, GWL_STYLE)); }, false},
        {"enabled again", [&] { EnableWindow(other, TRUE); }, false},
        {"painted",
         [&] {
             InvalidateRect(top, nullptr, TRUE);
             // Pumping inside the case makes the painting happen before the generation is
             // compared; otherwise only the invalidation would be tested.
             PumpUntilIdle();
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Read afresh for each case, so a change is charged to the case that made it. The check is
        // for a different value, not for one more, since a single call may raise the generation
        // several times.
        const std::uint64_t before = WindowLayoutGeneration();
        test.change();
        EXPECT_EQ(WindowLayoutGeneration() != before, test.changes);
    }
    // A tree's layout tells the generation it was read in.
    std::vector<WindowLayout> tree;
    std::uint64_t generation = 0;
    // The generation is an optional third argument, left out in the other test. Nothing may change
    // a window between this call and the comparison, or the two numbers would differ.
    ASSERT_TRUE(GetWindowTreeLayout(top, &tree, &generation));
    EXPECT_EQ(generation, WindowLayoutGeneration());
    DestroyWindow(elsewhere);
    DestroyWindow(top);
    PumpUntilIdle();
    test::MessageLog::Get().Clear();
}

}  // namespace
}  // namespace platform

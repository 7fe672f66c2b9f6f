// The view state a session keeps while its tab is hidden: the selection follows the lines
// the screen scrolled meanwhile and is lost to line moves it cannot follow.
#include <gtest/gtest.h>

#include "terminal/emulation/display/session_view_state.h"
#include "terminal/emulation/screen/term_screen.h"

namespace {

constexpr int kStateCellHeight = 16;

TEST(SessionViewStateTest, SelectionFollowsScrollsUpToTheWholeRing) {
    TermScreen screen(5, 20, 132, 10, false, false);
    SessionViewState state;
    state.SetSelectionRange({1, 4 * kStateCellHeight}, {9, 4 * kStateCellHeight},
                            TERM_SELECT_STREAM);
    state.NoteScreenCounters(screen);
    screen.ScrollUp(3);
    state.FollowScreen(screen, kStateCellHeight);
    EXPECT_EQ(state.GetSelectionEnd(), (TermPoint{9, 1 * kStateCellHeight}));

    // Counted again from the last follow; far more than the ring holds moves it by the
    // ring only, whatever the count.
    for (int i = 0; i < 4; ++i) {
        screen.ScrollUp(2'000'000'000);
    }
    state.FollowScreen(screen, kStateCellHeight);
    EXPECT_EQ(state.GetSelectionEnd(), (TermPoint{9, (1 - 15) * kStateCellHeight}));
    EXPECT_EQ(state.GetSelectionMode(), TERM_SELECT_STREAM);
}

TEST(SessionViewStateTest, LineMovesLoseTheSelection) {
    TermScreen screen(5, 20, 132, 10, false, false);
    SessionViewState state;
    state.SetSelectionRange({1, 16}, {9, 16}, TERM_SELECT_BLOCK);
    state.NoteScreenCounters(screen);
    screen.ScrollDown();
    state.FollowScreen(screen, kStateCellHeight);
    EXPECT_EQ(state.GetSelectionMode(), TERM_SELECT_NONE);
    EXPECT_EQ(state.GetSelectionEnd(), TermPoint{});
}

}  // namespace

// The tab order, the most-recently-used order and the walk through it.
#include <gtest/gtest.h>

#include <vector>

#include "terminal/document/mru_list_iterator.h"

namespace {

// Position 0 is the tab touched last, so comparing the whole vector checks the sequence and the
// length together.
std::vector<int> MruOrder(const MruList<int>& list) {
    std::vector<int> order;
    for (int i = 0; i < list.GetMruCount(); ++i) {
        order.push_back(list.GetMruAt(i));
    }
    return order;
}

TEST(MruListTest, TouchingMovesToTheFrontAndUntouchedSelectionsLeaveTheOrder) {
    MruList<int> list;
    for (int tab : {10, 20, 30}) {
        list.Add(tab);
    }
    // Tabs are touched as 10, 30, 20, unlike the order they were added in, so the expected 20, 30,
    // 10 can only come from the touches.
    list.SetActive(0, true);
    list.SetActive(2, true);
    list.SetActive(1, true);
    EXPECT_EQ(MruOrder(list), (std::vector<int>{20, 30, 10}));
    list.SetActive(1, true);  // already in front: nothing moves
    list.SetActive(0, false);
    EXPECT_EQ(list.GetActive(), 0);
    EXPECT_EQ(MruOrder(list), (std::vector<int>{20, 30, 10}));

    list.SetAt(2, 35);  // replaced in both orders
    EXPECT_EQ(MruOrder(list), (std::vector<int>{20, 35, 10}));
    // The argument is a tab index, not an MRU position: index 1 is 20, while MRU position 1 holds
    // 35. It runs before RemoveAt, after which index 1 would name 35.
    list.RemoveFromMru(1);
    list.RemoveAt(1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(MruOrder(list), (std::vector<int>{35, 10}));
    EXPECT_EQ(list.IndexOf(35), 1);
    EXPECT_EQ(list.IndexOf(20), -1);
}

TEST(MruListTest, TheIteratorWrapsBothWays) {
    MruList<int> list;
    for (int tab : {1, 2, 3}) {
        list.Add(tab);
        list.SetActive(list.GetCount() - 1, true);
    }
    // MRU order: 3, 2, 1.
    MruListIterator<int> forward(list);
    // The walk starts on the front entry, 3, so the first step already leaves it.
    EXPECT_EQ(forward.Next(), 2);
    EXPECT_EQ(forward.Next(), 1);
    EXPECT_EQ(forward.Next(), 3);
    MruListIterator<int> backward(list);
    EXPECT_EQ(backward.Previous(), 1);
    EXPECT_EQ(backward.Previous(), 2);
    EXPECT_EQ(backward.Previous(), 3);
}

TEST(MruListTest, TheIteratorStaysInsideAnOrderThatShrankWhileCycling) {
    MruList<int> list;
    for (int tab : {1, 2, 3}) {
        list.Add(tab);
        list.SetActive(list.GetCount() - 1, true);
    }
    MruListIterator<int> cycle(list);
    cycle.Next();
    cycle.Next();  // index 2
    // Tab 1 goes, leaving 3, 2; the iterator's index 2 is now one past the end.
    list.RemoveFromMru(0);
    list.RemoveAt(0);
    EXPECT_EQ(cycle.Previous(), 2);  // from past the end to the last entry
    EXPECT_EQ(cycle.Next(), 3);
}

}  // namespace

// Tests of YList: the ring's order, iteration with removal of the current item, value
// removal and the checks on an empty list.
#include "foundation/list.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs YList through adding, walking, removing and misuse, with Walk and Fill as shared helpers.
// Walk copies the list out through a fresh iterator and also checks that Next succeeds until AtEnd
// is true and fails after that, so comparing its result with an expected vector tests the iterator
// too. Unlink takes an item out of the ring and leaves deleting it to the caller, whereas
// RemoveHead hands back the value.
std::vector<int> Walk(YList<int>& list) {
    std::vector<int> values;
    YList<int>::Iterator it(list);
    int value = 0;
    while (!it.AtEnd()) {
        EXPECT_TRUE(it.Next(value));
        values.push_back(value);
    }
    EXPECT_FALSE(it.Next(value));
    return values;
}

void Fill(YList<int>& list, const std::vector<int>& values) {
    for (int value : values) {
        list.AddTail(value);
    }
}

TEST(YList, AddsAtBothEndsAndWalksInOrder) {
    YList<int> list;
    EXPECT_TRUE(Walk(list).empty());
    Fill(list, {1, 2, 3});
    list.AddHead(0);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetHead(), 0);
    EXPECT_EQ(Walk(list), (std::vector<int>{0, 1, 2, 3}));

    EXPECT_EQ(list.RemoveHead(), 0);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 3}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(YList, OneItemRingEmptiesCleanly) {
    YList<std::string> list;
    YList<std::string>::Item* item = list.AddHead("only");
    // A single item closes the ring on itself, so both of its links point back to it.
    EXPECT_EQ(item->next, item);
    EXPECT_EQ(item->previous, item);
    EXPECT_EQ(list.RemoveHead(), "only");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    // Adding again after the ring has emptied shows that the removed item is no longer taken for
    // the head.
    list.AddTail("again");
    EXPECT_EQ(list.GetHead(), "again");
}

TEST(YList, EmptyListMisuseThrowsLogicError) {
    YList<int> list;
    const YList<int>& constList = list;
    EXPECT_THROW(list.GetHead(), std::logic_error);
    EXPECT_THROW(constList.GetHead(), std::logic_error);
    EXPECT_THROW(list.RemoveHead(), std::logic_error);
    EXPECT_THROW(list.Unlink(nullptr), std::logic_error);
    YList<int>::Iterator it(list);
    // On an empty list the iterator has no item to step back from.
    EXPECT_THROW(it.StepBack(), std::logic_error);
    EXPECT_EQ(list.GetCount(), 0);
}

// Removing the current item after StepBack continues the walk with the item after it.
TEST(YList, RemovesTheCurrentItemWhileWalking) {
    struct Case {
        std::vector<int> values;
        std::set<int> toRemove;
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1}, {2, 3}},    // the head
        {{1, 2, 3}, {2}, {1, 3}},    // a middle item
        {{1, 2, 3}, {3}, {1, 2}},    // the tail
        {{1, 2, 3}, {1, 2}, {3}},    // the head twice in a row
        {{1, 2, 3}, {1, 2, 3}, {}},  // everything
        {{7}, {7}, {}},              // a one-item list
        {{1, 2, 3, 4}, {2, 4}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "removing " << c.toRemove.size() << " of "
                                        << c.values.size() << ", first " << *c.toRemove.begin());
        YList<int> list;
        Fill(list, c.values);
        std::vector<int> visited;
        YList<int>::Iterator it(list);
        int value = 0;
        while (it.Next(value)) {
            visited.push_back(value);
            if (c.toRemove.count(value) != 0) {
                // Fetched before StepBack, because afterwards the iterator no longer stands on
                // this item.
                YList<int>::Item* item = it.GetCurrent();
                // Must come before Unlink and delete, or the iterator would be left on an item
                // outside the ring. When 2 is removed from {1, 2, 3}, the iterator steps back to
                // 1, and the following Next yields 3.
                it.StepBack();
                list.Unlink(item);
                delete item;
            }
        }
        EXPECT_TRUE(it.AtEnd());
        // Removal must neither skip nor repeat a value, so the walk still sees the full original
        // sequence.
        EXPECT_EQ(visited, c.values);
        EXPECT_EQ(Walk(list), c.remaining);
        EXPECT_EQ(list.GetCount(), static_cast<int>(c.remaining.size()));
        // GetHead throws on an empty list, so the rows that remove everything skip this check.
        if (!list.IsEmpty()) {
            EXPECT_EQ(list.GetHead(), c.remaining.front());
        }
    }
}

TEST(YList, RemoveValueRemovesEveryEqualEntry) {
    YList<int> list;
    Fill(list, {1, 2, 1, 3, 1});
    EXPECT_EQ(list.RemoveValue(9), 0);
    // The three 1s sit at the head, in the middle and at the tail, so one call covers each
    // position.
    EXPECT_EQ(list.RemoveValue(1), 3);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.RemoveValue(2), 1);
    EXPECT_EQ(list.RemoveValue(3), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.RemoveValue(3), 0);
}

// The value given may be the value of an item that the call removes.
TEST(YList, RemoveValueOfItsOwnHead) {
    YList<std::string> list;
    for (const char* text : {"a", "b", "a", "c"}) {
        list.AddTail(text);
    }
    // If the argument refers into the head item, deleting that item too early would leave the
    // second "a" compared with a destroyed string.
    EXPECT_EQ(list.RemoveValue(list.GetHead()), 2);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.RemoveHead(), "b");
    EXPECT_EQ(list.RemoveHead(), "c");
}

TEST(YList, UnlinkedItemBelongsToTheCaller) {
    YList<int> list;
    Fill(list, {1, 2});
    YList<int>::Item* tail = list.AddTail(3);
    list.Unlink(tail);
    EXPECT_EQ(tail->value, 3);
    delete tail;
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2}));
    // The ring must have been closed again at 2 when the tail was unlinked; otherwise 4 would be
    // hung on the deleted item.
    list.AddTail(4);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 4}));
}

}  // namespace

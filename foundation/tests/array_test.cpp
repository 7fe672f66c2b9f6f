// Tests of YArray: its growth rules, bounds checks, overflow checks and the handling of
// class elements.
#include "foundation/array.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/tests/tracked.h"

namespace {

// Checks YArray through its public calls: how the capacity grows under the multiplier and addend
// given to the constructor, which indices and runs are refused, and how elements are built, moved
// and destroyed. The growth tests compare capacities with worked numbers, so those numbers pin
// down the formula. The typed tests run the same operations with int and with Tracked.
// Tracked::live is one counter shared by the tests, so it has to be back at zero when a test ends.
struct GrowthCase {
    int initial;
    int multiplier;
    int addend;
    int capacityAtStart;
    // One entry per Add, so the length of the list sets how many elements the case adds.
    std::vector<int> capacityAfterEachAdd;
};

// Add on a full array asks for (capacity + 1) * multiplier + addend slots. Multiplier 2 and addend
// 0 give 2, then (2 + 1) * 2 = 6, then (6 + 1) * 2 = 14; 1 and 4 give 5, then 10. The constructor
// uses initial * multiplier + addend, so 3 and 2 start at 6, but an initial size of 0 allocates
// nothing even with an addend of 4.
TEST(YArrayGrowth, AddFollowsTheGrowthRule) {
    const GrowthCase cases[] = {
        {0, 2, 0, 0, {2, 2, 6, 6, 6, 6, 14}},
        {3, 2, 0, 6, {6, 6, 6, 6, 6, 6, 14}},
        {0, 1, 4, 0, {5, 5, 5, 5, 5, 10}},
        // Rules that would give less than the need give exactly the need.
        {0, 0, 0, 0, {1, 2, 3}},
        {0, -3, -1, 0, {1, 2, 3}},
        {2, 0, 0, 2, {2, 2, 3}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.initial << ", " << c.multiplier << ", " << c.addend << ")");
        YArray<int> array(c.initial, c.multiplier, c.addend);
        EXPECT_EQ(array.GetCapacity(), c.capacityAtStart);
        // The data pointer is null exactly when the capacity is 0.
        EXPECT_EQ(array.GetData() == nullptr, c.capacityAtStart == 0);
        std::vector<int> capacities;
        for (std::size_t i = 0; i < c.capacityAfterEachAdd.size(); ++i) {
            // Add returns the new element's index. Storing i * 10 lets the loop below notice a
            // value that growth lost or moved.
            EXPECT_EQ(array.Add(static_cast<int>(i) * 10), static_cast<int>(i));
            capacities.push_back(array.GetCapacity());
        }
        EXPECT_EQ(capacities, c.capacityAfterEachAdd);
        for (int i = 0; i < array.GetSize(); ++i) {
            EXPECT_EQ(array[i], i * 10);
        }
    }
}

// InsertAt multiplies the capacity itself, where Add multiplies capacity + 1. The first call gets
// 0 * 2 = 0, which is raised to the 3 slots it needs.
TEST(YArrayGrowth, InsertAtGrowsFromTheCapacityAndRaisesToTheNeed) {
    YArray<int> array(0, 2, 0);
    array.InsertAt(0, 7, 3);
    EXPECT_EQ(array.GetCapacity(), 3);
    EXPECT_EQ(array.GetSize(), 3);

    array.InsertAt(1, 8);  // 3 * 2
    EXPECT_EQ(array.GetCapacity(), 6);

    array.InsertAt(4, 9, 10);  // 6 * 2 is below 14
    EXPECT_EQ(array.GetCapacity(), 14);
    // Inserting 8 at index 1 gives 7, 8, 7, 7; index 4 is then the end, so the ten nines follow.
    const std::vector<int> expected = {7, 8, 7, 7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(array.GetSize(), static_cast<int>(expected.size()));
    for (int i = 0; i < array.GetSize(); ++i) {
        EXPECT_EQ(array[i], expected[i]) << "at " << i;
    }
}

TEST(YArrayGrowth, CapacityBeyondIntThrowsInsteadOfWrapping) {
    EXPECT_THROW(YArray<char>(2, INT_MAX, 0), std::length_error);

    struct Rule {
        int multiplier;
        int addend;
    };
    // An initial size of 0 lets the constructor accept these rules, so the overflow comes at the
    // first Add, for example 1 * INT_MAX + 2. The failed Add must leave the array empty and
    // without capacity.
    for (const Rule rule : {Rule{INT_MAX, 2}, Rule{2, INT_MAX}, Rule{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << rule.multiplier << " " << rule.addend);
        YArray<char> array(0, rule.multiplier, rule.addend);
        EXPECT_THROW(array.Add('x'), std::length_error);
        EXPECT_EQ(array.GetSize(), 0);
        EXPECT_EQ(array.GetCapacity(), 0);
    }

    YArray<char> array(0, 2, 0);
    array.Add('x');
    // Here the need itself overflows, whatever the rule gives: 1 element held plus INT_MAX new
    // ones.
    EXPECT_THROW(array.InsertAt(1, 'y', INT_MAX), std::length_error);
    EXPECT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array[0], 'x');
}

TEST(YArrayBounds, ElementAccessOutsideTheCountThrows) {
    YArray<int> array(4, 2, 0);  // capacity beyond the count must not widen the bounds
    array.Add(1);
    array.Add(2);
    const YArray<int>& constArray = array;
    // The capacity is 4 * 2 = 8, so 2 and 3 lie inside the block but past the count of 2.
    for (int index : {-1, 2, 3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(array.ElementAt(index), YArray<int>::OutOfRange);
        EXPECT_THROW(array[index], YArray<int>::OutOfRange);
        EXPECT_THROW(constArray.ElementAt(index), YArray<int>::OutOfRange);
        EXPECT_THROW(constArray[index], YArray<int>::OutOfRange);
    }
    EXPECT_EQ(array[1], 2);

    YArray<int> empty;
    EXPECT_THROW(empty[0], YArray<int>::OutOfRange);
}

TEST(YArrayBounds, RunsOutsideTheArrayThrowAndChangeNothing) {
    struct Run {
        int index;
        int n;
    };
    YArray<int> array;
    for (int value : {1, 2, 3}) {
        array.Add(value);
    }
    // With three elements, {2, 2} ends one past the last element. {1, INT_MAX} would wrap to a
    // negative end if index and count were simply added as ints.
    for (const Run run :
         {Run{-1, 1}, Run{0, -1}, Run{2, 2}, Run{3, 1}, Run{0, 4}, Run{1, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << "RemoveAt(" << run.index << ", " << run.n << ")");
        EXPECT_THROW(array.RemoveAt(run.index, run.n), YArray<int>::OutOfRange);
    }
    // Index 3 is missing from this list because inserting at the end is allowed; 4 is the first
    // index too far.
    for (const Run run : {Run{-1, 1}, Run{4, 1}, Run{0, -1}, Run{INT_MIN, 1}}) {
        SCOPED_TRACE(testing::Message() << "InsertAt(" << run.index << ", " << run.n << ")");
        EXPECT_THROW(array.InsertAt(run.index, 9, run.n), YArray<int>::OutOfRange);
    }
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[0] * 100 + array[1] * 10 + array[2], 123);

    // The edges themselves are valid.
    array.RemoveAt(3, 0);
    // Inserting at the count appends, which makes four elements for the next call to remove in one
    // run.
    array.InsertAt(3, 4);
    array.RemoveAt(0, 4);
    EXPECT_TRUE(array.IsEmpty());
}

// The same operations over a plain element type and a class element type.
template <class T>
class YArrayElements : public testing::Test {
protected:
    // Runs after the test body, when its local arrays are gone, so a count other than zero means a
    // slot was destroyed too seldom or too often.
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }

    static std::vector<int> Values(const YArray<T>& array) {
        std::vector<int> values;
        for (int i = 0; i < array.GetSize(); ++i) {
            values.push_back(AsInt(array[i]));
        }
        return values;
    }

    // The overload is chosen by the element type, which lets Values serve both instantiations.
    static int AsInt(int value) { return value; }
    static int AsInt(const Tracked& value) { return value.value; }
};
using ElementTypes = testing::Types<int, Tracked>;
TYPED_TEST_SUITE(YArrayElements, ElementTypes);

TYPED_TEST(YArrayElements, InsertAndRemoveKeepTheOrder) {
    YArray<TypeParam> array(0, 2, 0);
    for (int value = 1; value <= 5; ++value) {
        array.Add(TypeParam{value});
    }
    array.InsertAt(2, TypeParam{9}, 2);  // grows from 6 to 12
    EXPECT_EQ(this->Values(array), (std::vector<int>{1, 2, 9, 9, 3, 4, 5}));
    array.RemoveAt(1, 3);
    EXPECT_EQ(this->Values(array), (std::vector<int>{1, 3, 4, 5}));
    array.InsertAt(0, TypeParam{0});  // in place
    array.InsertAt(array.GetSize(), TypeParam{6});
    EXPECT_EQ(this->Values(array), (std::vector<int>{0, 1, 3, 4, 5, 6}));
    // The last element goes first; removing index 0 before it would shift it to index 4.
    array.RemoveAt(5);
    array.RemoveAt(0);
    EXPECT_EQ(this->Values(array), (std::vector<int>{1, 3, 4, 5}));
    // RemoveAll also gives up the block, unlike RemoveAt, so the Add below has to start again from
    // no capacity.
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetData(), nullptr);
    array.Add(TypeParam{8});
    EXPECT_EQ(this->Values(array), (std::vector<int>{8}));
}

// Adding or inserting an element of the array itself must read it before its block is
// freed or its slot is overwritten.
TYPED_TEST(YArrayElements, ValuesTakenFromTheArrayItself) {
    YArray<TypeParam> array(0, 2, 0);
    array.Add(TypeParam{1});
    array.Add(TypeParam{2});
    array.Add(array[0]);  // grows from 2 to 6
    EXPECT_EQ(this->Values(array), (std::vector<int>{1, 2, 1}));

    // Leaves four elements in six slots, so the next insert does not grow, and puts a value in
    // slot 3 that differs from its neighbour. Read after the move, that slot would hold 1 instead
    // of 3.
    array.Add(TypeParam{3});

    array.InsertAt(0, array[3], 1);  // in place: the move overwrites the value's slot
    EXPECT_EQ(this->Values(array), (std::vector<int>{3, 1, 2, 1, 3}));

    array.InsertAt(1, array[4], 3);  // grows
    EXPECT_EQ(this->Values(array), (std::vector<int>{3, 3, 3, 3, 1, 2, 1, 3}));
}

TEST(YArrayClassElements, EverySlotIsConstructedAndDestroyed) {
    {
        YArray<Tracked> array(0, 2, 0);
        array.Add(Tracked(1));
        EXPECT_EQ(Tracked::live, 2);  // both slots of the block
        array.Add(Tracked(2));
        array.Add(Tracked(3));
        // The third Add grew the block from 2 to 6 slots; the old two are destroyed and all six
        // new ones are constructed, used or not.
        EXPECT_EQ(Tracked::live, 6);
        array.RemoveAt(0, 2);
        // The block stays after RemoveAt, and its unused slots must still hold constructed
        // elements.
        EXPECT_EQ(Tracked::live, 6);
        array.RemoveAll();
        EXPECT_EQ(Tracked::live, 0);
        // From capacity 0 the rule gives 0, raised to the need of 3, so exactly three slots exist.
        array.InsertAt(0, Tracked(4), 3);
        EXPECT_EQ(Tracked::live, 3);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(YArrayClassElements, RemovedElementsReleaseWhatTheyHold) {
    auto shared = std::make_shared<int>(5);
    YArray<std::shared_ptr<int>> array;
    array.Add(shared);
    array.Add(shared);
    array.Add(nullptr);
    // The local pointer and the two elements.
    EXPECT_EQ(shared.use_count(), 3);
    array.RemoveAt(0, 2);
    // Moving the null element down is not enough: slots past the new count must drop their
    // references too, or objects would live on until the block is freed.
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(array[0], nullptr);
}

}  // namespace

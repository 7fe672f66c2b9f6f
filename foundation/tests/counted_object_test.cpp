// Tests of YUnknown and YUnknownPointer: reference counts, QueryInterface and the
// ownership rules of the counted reference.
#include "foundation/counted_object.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/tests/tracked.h"

namespace {

// Follows one heap object through its reference count: it starts at one, AddRef and Release return
// the resulting count, and the Release that reaches zero ends it through DeleteThis. Greeter
// carries a Tracked member, so Tracked::live shows whether the object still exists, and TearDown
// fails a test that leaves one behind. The later tests hand the same object to YUnknownPointer,
// which either takes over an existing reference or adds its own.
class IGreeter : public platform::IUnknown {
public:
    virtual int Greet() = 0;

protected:
    // Protected and non-virtual: code holding an IGreeter* cannot delete it and has to go through
    // Release.
    ~IGreeter() = default;
};

class Greeter : public YUnknown<IGreeter> {
public:
    int Greet() override { return 42; }

    Tracked tracked;  // counts the live objects
};

constexpr platform::IID kSomeInterface = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

class YUnknownTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(YUnknownTest, LastReleaseDeletesTheObject) {
    Greeter* greeter = new Greeter;
    EXPECT_EQ(greeter->AddRef(), 2u);
    EXPECT_EQ(greeter->AddRef(), 3u);
    EXPECT_EQ(greeter->Release(), 2u);
    EXPECT_EQ(greeter->Release(), 1u);
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(greeter->Release(), 0u);
}

TEST_F(YUnknownTest, QueryInterfaceOffersNothingAndLeavesTheOutputAlone) {
    Greeter* greeter = new Greeter;
    int marker = 0;
    // A non-null start value makes any write to the output visible, even a write of null.
    void* object = &marker;
    EXPECT_EQ(greeter->QueryInterface(kSomeInterface, &object), platform::E_NOINTERFACE);
    EXPECT_EQ(object, &marker);
    EXPECT_EQ(greeter->Release(), 0u);
}

TEST_F(YUnknownTest, CountsAreNeverCopied) {
    Greeter* original = new Greeter;
    original->AddRef();
    // The original holds two references here. Had the count been copied too, copy->Release() would
    // return 1 and the copy would leak.
    Greeter* copy = new Greeter(*original);
    EXPECT_EQ(copy->Release(), 0u);  // a copy starts with one reference

    Greeter* other = new Greeter;
    *other = *original;
    EXPECT_EQ(other->Release(), 0u);  // assignment kept other's count
    EXPECT_EQ(original->Release(), 1u);
    EXPECT_EQ(original->Release(), 0u);
}

TEST_F(YUnknownTest, DeleteThisDecidesHowTheObjectEnds) {
    struct Recycled : YUnknown<> {
        int* endings;
        explicit Recycled(int* counter) : endings(counter) {}
        // Replaces the deletion, which would be wrong for an object on the stack.
        void DeleteThis() override { ++*endings; }
    };
    int endings = 0;
    Recycled object(&endings);
    object.AddRef();
    object.Release();
    EXPECT_EQ(endings, 0);
    EXPECT_EQ(object.Release(), 0u);
    EXPECT_EQ(endings, 1);
}

TEST_F(YUnknownTest, CountIsThreadSafe) {
    Greeter* greeter = new Greeter;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread pairs its calls and the creating reference stays, so the count cannot reach
        // zero in here. A single lost update among the 80000 pairs would make the AddRef after the
        // joins return something other than 2.
        threads.emplace_back([greeter] {
            for (int i = 0; i < 20000; ++i) {
                greeter->AddRef();
                greeter->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(greeter->AddRef(), 2u);
    greeter->Release();
    EXPECT_EQ(greeter->Release(), 0u);
}

TEST_F(YUnknownTest, AttachedObjectEndsWithThePointer) {
    {
        // With true the pointer takes over the reference that new created. Adding another would
        // leave the count at one after the scope.
        YUnknownPointer<IGreeter> pointer(new Greeter, true);
        ASSERT_TRUE(pointer.IsValid());
        EXPECT_EQ(pointer->Greet(), 42);
        EXPECT_EQ(Tracked::live, 1);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(YUnknownTest, PointerTakesItsOwnReference) {
    Greeter* greeter = new Greeter;
    {
        YUnknownPointer<Greeter> first(greeter);
        YUnknownPointer<Greeter> copy(first);
        YUnknownPointer<Greeter> assigned;
        EXPECT_FALSE(assigned.IsValid());
        assigned = copy;
        YUnknownPointer<Greeter>& same = assigned;
        assigned = same;  // self-assignment keeps the count
        // One reference from new, one for each of the three pointers, and this one make five.
        EXPECT_EQ(greeter->AddRef(), 5u);
        greeter->Release();
    }
    EXPECT_EQ(greeter->Release(), 0u);
}

TEST_F(YUnknownTest, ReassigningReleasesTheOldObject) {
    YUnknownPointer<Greeter> pointer(new Greeter, true);
    pointer = new Greeter;  // assignment adds a reference: the new object has two
    EXPECT_EQ(Tracked::live, 1);
    // Drops the creating reference, so the pointer now holds the only one.
    pointer->Release();

    // An object kept alive only by the pointer survives being assigned to it.
    pointer = pointer.Get();
    EXPECT_EQ(pointer->Greet(), 42);

    // Attach releases the old object and takes the new one without adding a reference, so
    // assigning nullptr below ends it.
    pointer.Attach(new Greeter);
    EXPECT_EQ(Tracked::live, 1);
    pointer = nullptr;
    EXPECT_FALSE(pointer.IsValid());
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(YUnknownTest, OutParameterReceivesANewReference) {
    YUnknownPointer<IGreeter> pointer(new Greeter, true);
    // Releases the held object and exposes the emptied slot. Whatever is stored there belongs to
    // the pointer, whose destructor releases it.
    IGreeter** address = pointer.ReleaseAndGetAddress();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(*address, nullptr);
    *address = new Greeter;
    EXPECT_EQ(pointer->Greet(), 42);
}

}  // namespace

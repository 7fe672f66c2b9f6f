// Message-map lookups: the first matching entry of a class's map and its bases' maps, each
// answer searched once per thread and kept.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/cmd_target.h"

namespace platform {
namespace {

// Counts the searches that go past a class's own table into its base's.
int baseSearches = 0;

// The map of Lower names this function as its base, so a search that leaves Lower's table has to
// pass through here and raises the counter. The counter is a plain int: OnFreshThread joins its
// thread before the test reads it, so two threads never touch it at once.
const MessageMap* CountedBase() {
    ++baseSearches;
    return CmdTarget::ThisMessageMap();
}

// Does nothing, since the tests compare the addresses of entries and do not dispatch to a handler.
LRESULT Ignore(CmdTarget&, HandlerCall&) {
    return 0;
}

constexpr UINT kEditChange = 0x0300;

class Lower : public CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The cases below name these entries by index, so a new entry belongs at the end or the
    // indices there must follow. WM_SIZE stands here as both a message and a thread message, which
    // makes a kept answer wrong if it ignores the kind. Id 105 matches entries 1 and 2, and the
    // earlier one must win.
    static constexpr MessageMapEntry kEntries[] = {
        {MapEntryKind::Message, WM_SIZE, 0, 0, 0, &Ignore},
        {MapEntryKind::Command, WM_COMMAND, 0, 100, 109, &Ignore},
        {MapEntryKind::Command, WM_COMMAND, 0, 105, 105, &Ignore},  // behind the range
        {MapEntryKind::UpdateCommand, 0, 0, 105, 105, &Ignore},
        {MapEntryKind::ThreadMessage, WM_SIZE, 0, 0, 0, &Ignore},
        {MapEntryKind::ReflectedNotify, WM_NOTIFY, 7, 0, 0, &Ignore},
    };
};

const MessageMap* Lower::ThisMessageMap() {
    // Filled in by hand, where Upper uses MessageMap::Of, because the base link has to be
    // CountedBase for the searches to be counted.
    static const MessageMap map{&CountedBase, kEntries, std::size(kEntries)};
    return &map;
}

class Upper : public Lower {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Both commands overlap Lower's range 100 to 109. Id 107 with code 0 must stop here, while id
    // 105 with code 0 must pass the kEditChange entry and go on to Lower.
    static constexpr MessageMapEntry kEntries[] = {
        {MapEntryKind::Message, WM_PAINT, 0, 0, 0, &Ignore},
        {MapEntryKind::Command, WM_COMMAND, 0, 107, 107, &Ignore},
        {MapEntryKind::Command, WM_COMMAND, kEditChange, 105, 105, &Ignore},
    };
};

const MessageMap* Upper::ThisMessageMap() {
    static const MessageMap map = MessageMap::Of<Lower>(kEntries);
    return &map;
}

struct LookupCase {
    std::string name;
    // A reference, so the target must outlive the case; the fixture holds both.
    const CmdTarget& target;
    MapEntryKind kind;
    UINT message;
    UINT code;
    UINT id;
    // The expected entry is compared by address, because two entries with equal contents would
    // still be different answers; nullptr means that nothing matches.
    const MessageMapEntry* found;
};

// Runs `work` on a thread of its own, whose cache starts empty.
void OnFreshThread(const std::function<void()>& work) {
    std::thread thread(work);
    // Joining before the return lets `work` capture locals of the test by reference, and lets the
    // test look at what the thread's destructors wrote.
    thread.join();
}

class MessageMapLookupTest : public ::testing::Test {
protected:
    // Declared before `cases`, whose initializer binds references to both objects and entry
    // addresses; members are initialized in the order of declaration.
    Lower lower;
    Upper upper;
    const std::vector<LookupCase> cases = {
        {"a message of the base", upper, MapEntryKind::Message, WM_SIZE, 0, 0, &Lower::kEntries[0]},
        {"a thread message of the same number", upper, MapEntryKind::ThreadMessage, WM_SIZE, 0, 0,
         &Lower::kEntries[4]},
        {"a reflected message nobody takes", upper, MapEntryKind::ReflectedMessage, WM_SIZE, 0, 0,
         nullptr},
        {"the base's range before its single id", upper, MapEntryKind::Command, 0, 0, 105,
         &Lower::kEntries[1]},
        {"the class's id before the base's range", upper, MapEntryKind::Command, 0, 0, 107,
         &Upper::kEntries[1]},
        {"a control notification code", upper, MapEntryKind::Command, 0, kEditChange, 105,
         &Upper::kEntries[2]},
        {"past the end of the range", upper, MapEntryKind::Command, 0, 0, 110, nullptr},
        {"an update of one id", upper, MapEntryKind::UpdateCommand, 0, 0, 105, &Lower::kEntries[3]},
        {"an update of another id", upper, MapEntryKind::UpdateCommand, 0, 0, 106, nullptr},
        {"a reflected notification", upper, MapEntryKind::ReflectedNotify, 0, 7, 0,
         &Lower::kEntries[5]},
        {"the base class alone does not see the derived id", lower, MapEntryKind::Command, 0, 0,
         107, &Lower::kEntries[1]},
        {"nor the derived message", lower, MapEntryKind::Message, WM_PAINT, 0, 0, nullptr},
    };

    void ExpectAnswers() const {
        for (const LookupCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The same call serves the searched and the kept answers, so a case passes only if
            // both ways end at the same entry.
            EXPECT_EQ(c.target.FindEntry(c.kind, c.message, c.code, c.id), c.found);
        }
    }
};

TEST_F(MessageMapLookupTest, KeptAnswersEqualTheSearchOfTheChain) {
    OnFreshThread([&] {
        ExpectAnswers();  // searched
        ExpectAnswers();  // kept
    });
    // Another thread searches for itself.
    OnFreshThread([&] { ExpectAnswers(); });
}

TEST_F(MessageMapLookupTest, EachLookupSearchesTheChainOnlyOncePerThread) {
    int firstRound = 0;
    OnFreshThread([&] {
        // Earlier tests have already raised the counter, so the count starts from zero here.
        baseSearches = 0;
        ExpectAnswers();
        firstRound = baseSearches;
        for (int round = 0; round < 10; ++round) {
            // Ten more rounds may add nothing to the count. This covers the misses too: a nullptr
            // answer that was not kept would be searched again and go through CountedBase each
            // time.
            ExpectAnswers();
        }
    });
    // Without this check the next line would also pass with 0 equal to 0, if no lookup ever left
    // Lower's table.
    EXPECT_GT(firstRound, 0);
    EXPECT_EQ(baseSearches, firstRound);
}

TEST_F(MessageMapLookupTest, AnswersStayRightAfterMoreLookupsThanTheCacheHolds) {
    OnFreshThread([&] {
        // The second round asks again for ids whose answers later ids may have pushed out, so a
        // slot taken over by another id must not answer for the old one.
        for (int round = 0; round < 2; ++round) {
            for (UINT id = 0; id < 20000; ++id) {
                // Id 105 has the sole UpdateCommand entry in either table; the other 19999 ids
                // must give nullptr.
                const MessageMapEntry* expected = id == 105 ? &Lower::kEntries[3] : nullptr;
                // The assertion leaves the lambda at the first wrong id, which keeps one fault
                // from being reported thousands of times.
                ASSERT_EQ(upper.FindEntry(MapEntryKind::UpdateCommand, 0, 0, id), expected) << id;
            }
        }
        // This round brings the answers back after the flood of ids; the next one must then find
        // them all kept, hence the count of zero.
        ExpectAnswers();
        baseSearches = 0;
        ExpectAnswers();
        EXPECT_EQ(baseSearches, 0);
    });
}

// An object of the thread whose destructor runs after the thread's kept answers are gone.
struct LateLookup {
    const Upper* target = nullptr;
    const MessageMapEntry** found = nullptr;

    ~LateLookup() {
        // The pointers are set after construction, so the destructor does nothing for an object
        // that was never given a target.
        if (target != nullptr) {
            *found = target->FindEntry(MapEntryKind::Message, WM_SIZE, 0, 0);
        }
    }
};

TEST_F(MessageMapLookupTest, LookupsFromTheDestructorsOfAnEndingThreadStillAnswer) {
    const MessageMapEntry* found = nullptr;
    OnFreshThread([&] {
        // Made before the thread's first lookup, so destroyed after what that lookup made.
        thread_local LateLookup late;
        late.target = &upper;
        // `found` lives on the test's own stack and is still there when the destructor writes to
        // it, because OnFreshThread waits for the thread to end.
        late.found = &found;
        ExpectAnswers();
    });
    // The entry is Lower's although the target is an Upper, so the late lookup has walked the
    // chain as well.
    EXPECT_EQ(found, &Lower::kEntries[0]);
}

}  // namespace
}  // namespace platform

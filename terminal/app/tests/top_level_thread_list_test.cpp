// The program's list of window threads: the last thread to leave ends the program, a
// thread given up before it ran does not, and the exit waits for every thread that ran.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/framework/win_thread.h"
#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/app/top_level_thread_list.h"

namespace {

// A window thread that ends as soon as it runs (its window could not be made) and leaves
// the list then.
class ListedThread final : public platform::WinThread {
public:
    explicit ListedThread(TopLevelThreadList& list) : list_(list) { autoDelete = false; }
    bool InitInstance() override { return false; }
    int ExitInstance() override {
        ended = true;
        list_.Remove(this);
        return 0;
    }
    std::atomic<bool> ended{false};

private:
    TopLevelThreadList& list_;
};

bool QuitPosted() {
    platform::MSG message{};
    return platform::PeekMessageW(&message, nullptr, platform::WM_QUIT, platform::WM_QUIT,
                                  platform::PM_REMOVE) != 0;
}

TEST(TopLevelThreadListTest, TheLastThreadToLeaveEndsTheProgramAndTheExitWaitsForAll) {
    platform::MSG ignored{};
    platform::PeekMessageW(&ignored, nullptr, 0, 0, platform::PM_NOREMOVE);  // our queue
    TopLevelThreadList list(platform::GetCurrentThreadId());
    auto first = std::make_unique<ListedThread>(list);
    auto second = std::make_unique<ListedThread>(list);
    auto givenUp = std::make_unique<ListedThread>(list);
    for (ListedThread* thread : {first.get(), second.get(), givenUp.get()}) {
        ASSERT_TRUE(thread->CreateThread(platform::CREATE_SUSPENDED));
        list.Add(thread);
    }
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find(second->GetThreadId()), second.get());

    // A thread given up before it ran leaves without ending the program.
    list.Discard(givenUp.get());
    first->ResumeThread();
    platform::WaitForSingleObject(first->GetThreadHandle(), platform::INFINITE);
    EXPECT_FALSE(QuitPosted()) << "a window is still open";
    EXPECT_EQ(list.GetCount(), 1);

    second->ResumeThread();
    list.JoinAll();
    EXPECT_TRUE(second->ended);
    EXPECT_TRUE(QuitPosted()) << "the last window closed";
    EXPECT_EQ(list.GetCount(), 0);

    givenUp->ResumeThread();
    platform::WaitForSingleObject(givenUp->GetThreadHandle(), platform::INFINITE);
    EXPECT_FALSE(QuitPosted()) << "a thread that was given up is no window";
}

}  // namespace

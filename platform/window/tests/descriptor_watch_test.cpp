// Descriptor watches: the message posted once a watched pipe holds bytes (to a look that does
// not wait, and to a thread that waits without a display), once per watch; a watch that ends
// with its window or on request; one added while its thread waits; one moved with its window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/descriptor_watch.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::EnsureClass;
using test::LoopThread;
using test::MakeRecordingWindow;
using test::MessageLog;

constexpr UINT kReadable = WM_USER + 7;

// A pipe whose ends close with the fixture; and a recording window of the test's thread.
class DescriptorWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Get().Clear();
        ASSERT_EQ(::pipe(ends_), 0);
        window_ = MakeRecordingWindow("w");
    }
    void TearDown() override {
        DestroyWindow(window_);
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int ReadEnd() const { return ends_[0]; }
    void WriteByte() { ASSERT_EQ(::write(ends_[1], "x", 1), 1); }
    void ReadByte() {
        char byte = 0;
        ASSERT_EQ(::read(ends_[0], &byte, 1), 1);
    }
    // The descriptors of the readable messages the calling thread can take now.
    std::vector<WPARAM> TakeReadable() {
        std::vector<WPARAM> taken;
        MSG message{};
        while (PeekMessageW(&message, nullptr, kReadable, kReadable, PM_REMOVE)) {
            EXPECT_EQ(message.hwnd, window_);
            taken.push_back(message.wParam);
        }
        return taken;
    }

    int ends_[2] = {-1, -1};
    HWND window_ = nullptr;
};

TEST_F(DescriptorWatchTest, PostsOnceWhenTheDescriptorHoldsBytes) {
    ASSERT_TRUE(WatchDescriptor(window_, ReadEnd(), kReadable));
    EXPECT_TRUE(TakeReadable().empty());
    WriteByte();
    EXPECT_EQ(TakeReadable(), std::vector<WPARAM>{static_cast<WPARAM>(ReadEnd())});
    // The watch ended: the byte still waits, but only a new watch hears of it.
    EXPECT_TRUE(TakeReadable().empty());
    ASSERT_TRUE(WatchDescriptor(window_, ReadEnd(), kReadable));
    EXPECT_EQ(TakeReadable().size(), 1u);
    ReadByte();
    ASSERT_TRUE(WatchDescriptor(window_, ReadEnd(), kReadable));
    EXPECT_TRUE(TakeReadable().empty());
}

TEST_F(DescriptorWatchTest, AWaitWithoutADisplayEndsWhenTheDescriptorHoldsBytes) {
    ASSERT_TRUE(WatchDescriptor(window_, ReadEnd(), kReadable));
    std::thread writer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        WriteByte();
    });
    MSG message{};
    ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
    writer.join();
    EXPECT_EQ(message.hwnd, window_);
    EXPECT_EQ(message.message, kReadable);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(ReadEnd()));
}

TEST_F(DescriptorWatchTest, AWatchEndsOnRequestAndWithItsWindow) {
    ASSERT_TRUE(WatchDescriptor(window_, ReadEnd(), kReadable));
    UnwatchDescriptor(window_, ReadEnd());
    WriteByte();
    EXPECT_TRUE(TakeReadable().empty());

    HWND going = MakeRecordingWindow("going");
    ASSERT_TRUE(WatchDescriptor(going, ReadEnd(), kReadable));
    DestroyWindow(going);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, kReadable, kReadable, PM_REMOVE));
    EXPECT_FALSE(WatchDescriptor(going, ReadEnd(), kReadable));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A window whose user data is a promise, kept when it hears of a readable descriptor.
LRESULT PromisingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kReadable) {
        reinterpret_cast<std::promise<WPARAM>*>(GetWindowLongPtrW(window, GWLP_USERDATA))
            ->set_value(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(DescriptorWatchTest, AWaitingThreadLooksAtAWatchAddedMeanwhile) {
    std::promise<WPARAM> heard;
    EnsureClass(u"Descriptor Watch Test Window", PromisingProc);
    HWND listener = nullptr;
    LoopThread loop([&] {
        listener = CreateWindowExW(0, u"Descriptor Watch Test Window", u"", 0, 0, 0, 0, 0,
                                   HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(listener, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&heard));
    });
    // The loop's thread waits without a display, and so far with nothing to watch.
    ASSERT_TRUE(WaitForThreadIdle(loop.Id(), 5000));
    ASSERT_TRUE(WatchDescriptor(listener, ReadEnd(), kReadable));
    WriteByte();
    auto heardOf = heard.get_future();
    ASSERT_EQ(heardOf.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(heardOf.get(), static_cast<WPARAM>(ReadEnd()));
    loop.Run([&] { DestroyWindow(listener); });
}

TEST_F(DescriptorWatchTest, AWatchMovesWithItsWindow) {
    LoopThread target;
    MessageLog::Get().Take();  // the window's creation
    ASSERT_TRUE(WatchDescriptor(window_, ReadEnd(), kReadable));
    ASSERT_TRUE(MoveWindowToThread(window_, target.Id()));
    WriteByte();
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (lines.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lines = MessageLog::Get().Take();
    }
    EXPECT_EQ(lines, std::vector<std::string>{"w WM_USER+7"});
    EXPECT_TRUE(TakeReadable().empty());  // not posted to this thread
    target.Run([&] { DestroyWindow(window_); });
}

}  // namespace
}  // namespace platform

// The application and its user-interface threads: start-up, the idle contract, thread
// messages, pre-translation, and shutdown with every thread joined.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "framework_test_support.h"
#include "platform/errors.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/handles.h"
#include "platform/synch.h"
#include "platform/threads.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

// Runs real user-interface threads through start, idling, messages and shutdown, and checks the
// order of what they did. The classes below add a line to this one log at each step, often from
// other threads. A test therefore first waits until the thread is idle or has ended, and only then
// takes the lines and compares them. Lines not taken would turn up in the next comparison, so each
// test takes the log once more at its end.
test::EventLog loopLog;

constexpr UINT kPing = WM_APP + 10;

// Shows the two stages a key passes: PreTranslateMessage sees it before dispatch, and what that
// lets through reaches OnKeyDown by the message map.
class KeyWindow : public Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    bool PreTranslateMessage(MSG* message) override {
        // VK_F1 is 112, so this matches 113, F2. F3, 114, is let through and logged as "keydown
        // 114".
        if (message->message == WM_KEYDOWN && message->wParam == (VK_F1 + 1)) {
            loopLog.Add("pretranslate F2");
            // True means the message is dealt with: it is not dispatched, and OnKeyDown logs
            // nothing for F2.
            return true;
        }
        return false;
    }
    LRESULT OnKeyDown(WPARAM key, LPARAM) {
        loopLog.Add("keydown " + std::to_string(key));
        return 0;
    }
    // The window is made with new and no one else owns it, so it deletes itself here, as the last
    // step of its destruction. It must not be used afterwards.
    void PostNcDestroy() override { delete this; }
};

// Both the entries and the map are static because the returned pointer is used after this call.
// Messages not listed go on to the map of Wnd.
const MessageMap* KeyWindow::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&KeyWindow::OnKeyDown>(WM_KEYDOWN),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

// A thread with one focused window that logs its idle calls, its thread message and its exit, so
// that a test can read the loop's order from the log.
class IdleThread : public WinThread {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    bool InitInstance() override {
        auto* window = new KeyWindow;
        if (!window->CreateEx(0, nullptr, u"keys", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 100, 100},
                              nullptr, 0)) {
            return false;  // the window object has deleted itself
        }
        // Makes the loop end when this window is closed, which the tests use to stop the thread.
        SetMainWnd(window);
        // InjectKeyInput names a thread and not a window, so the keys need a focus window to go
        // to.
        SetFocus(window->GetSafeHwnd());
        return true;
    }
    bool OnIdle(LONG count) override {
        WinThread::OnIdle(count);
        loopLog.Add("idle " + std::to_string(count));
        // True asks for another idle call. Counts 0 and 1 give true and 2 gives false, so one idle
        // round logs "idle 0", "idle 1" and "idle 2".
        return count < 2;
    }
    int ExitInstance() override {
        loopLog.Add("exit");
        // The added 40 shows that the thread's exit code comes from this override: the base gives
        // 0 after a normal close, so the test expects 40.
        return WinThread::ExitInstance() + 40;
    }
    void OnPing(WPARAM value, LPARAM) { loopLog.Add("ping " + std::to_string(value)); }
};

const MessageMap* IdleThread::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapThreadMessage<&IdleThread::OnPing>(kPing),
    };
    static const MessageMap map = MessageMap::Of<WinThread>(entries);
    return &map;
}

TEST(UserInterfaceThreadTest, IdleProcessingPreTranslationAndThreadMessages) {
    const std::vector<std::string> idle = {"idle 0", "idle 1", "idle 2"};
    auto thread = std::make_unique<IdleThread>();
    // The test owns the object and still needs its handle after the thread has ended, so the
    // thread must not delete it.
    thread->autoDelete = false;
    ASSERT_TRUE(thread->CreateThread());
    const DWORD id = thread->GetThreadId();
    ASSERT_TRUE(WaitForThreadIdle(id, 5000));
    EXPECT_EQ(loopLog.Take(), idle);

    const struct {
        std::function<void()> act;
        std::vector<std::string> seen;
    } steps[] = {
        {[&] { PostThreadMessageW(id, kPing, 3, 0); }, {"ping 3"}},
        {[&] { InjectKeyInput(id, (VK_F1 + 1), true); }, {"pretranslate F2"}},
        {[&] { InjectKeyInput(id, (VK_F1 + 2), true); }, {"keydown 114"}},
    };
    // Each message wakes the loop, and once it is handled the idle count starts again at 0. Every
    // step therefore logs its own line followed by the full idle round.
    for (const auto& step : steps) {
        step.act();
        ASSERT_TRUE(WaitForThreadIdle(id, 5000));
        std::vector<std::string> expected = step.seen;
        expected.insert(expected.end(), idle.begin(), idle.end());
        EXPECT_EQ(loopLog.Take(), expected);
    }

    // Closing the main window ends the loop; ExitInstance gives the exit code.
    PostMessageW(thread->GetMainWnd()->GetSafeHwnd(), WM_CLOSE, 0, 0);
    // The exit code is final only once the thread has ended, so the wait comes before
    // GetExitCodeThread.
    ASSERT_EQ(WaitForSingleObject(thread->GetThreadHandle(), 5000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeThread(thread->GetThreadHandle(), &exitCode);
    EXPECT_EQ(exitCode, 40u);
    EXPECT_EQ(loopLog.Take(), std::vector<std::string>{"exit"});
}

constexpr UINT kNotice = WM_APP + 11;

LRESULT NoticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kNotice) {
        // Compares the thread that owns the window with the one running this procedure; they match
        // only if the notice followed the window to its new thread.
        const bool own = GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
        loopLog.Add(std::string("notice on the window's thread: ") + (own ? "yes" : "no"));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A thread created suspended has its queue at once: a thread message posted to it and a
// window moved to it, with the notice that waits for that window, reach it once it runs.
// One given up before it ran ends without running.
TEST(UserInterfaceThreadTest, AHeldThreadTakesMessagesAndWindowsBeforeItRuns) {
    WNDCLASSW noticeClass{};
    noticeClass.lpfnWndProc = &NoticeProcedure;
    noticeClass.lpszClassName = u"HeldThreadNotice";
    // A class stays registered for the life of the process, so a repeated run of the test finds it
    // already there.
    if (RegisterClassW(&noticeClass) == 0) {
        ASSERT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    }
    const HWND window = CreateWindowExW(0, u"HeldThreadNotice", u"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    auto thread = std::make_unique<IdleThread>();
    thread->autoDelete = false;
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    const DWORD id = thread->GetThreadId();
    ASSERT_TRUE(PostThreadMessageW(id, kPing, 7, 0));
    // Posted while the window still belongs to the test's thread, so the notice has to move along
    // with the window in the next step.
    ASSERT_TRUE(PostMessageW(window, kNotice, 0, 0));
    ASSERT_TRUE(MoveWindowToThread(window, id));
    EXPECT_EQ(loopLog.Take(), std::vector<std::string>()) << "it has not run";
    // ResumeThread returns the suspend count from before the call; 1 means that this call set the
    // thread running.
    EXPECT_EQ(thread->ResumeThread(), 1u);
    ASSERT_TRUE(WaitForThreadIdle(id, 5000));
    // Both waiting messages are handled before the first idle round, since idling starts only when
    // the queue is empty.
    EXPECT_EQ(loopLog.Take(),
              (std::vector<std::string>{"ping 7", "notice on the window's thread: yes", "idle 0",
                                        "idle 1", "idle 2"}));
    PostMessageW(thread->GetMainWnd()->GetSafeHwnd(), WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(thread->GetThreadHandle(), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(loopLog.Take(), std::vector<std::string>{"exit"});
    EXPECT_FALSE(IsWindow(window)) << "it died with its new thread";

    auto givenUp = std::make_unique<IdleThread>();
    ASSERT_TRUE(givenUp->CreateThread(CREATE_SUSPENDED));
    // A second handle to the same thread, so that the wait below does not depend on the object
    // destroyed in the next step.
    const HANDLE handle = InsertHandle(LookupHandle(givenUp->GetThreadHandle()));
    givenUp.reset();
    EXPECT_EQ(WaitForSingleObject(handle, 5000), WAIT_OBJECT_0);
    CloseHandle(handle);
    // Not even "exit" was logged, so ExitInstance was not called either.
    EXPECT_EQ(loopLog.Take(), std::vector<std::string>()) << "it never ran";
}

// An application whose two window threads each open a frame; it runs one command on each,
// closes them and ends when both threads have ended.
constexpr UINT kThreadReady = WM_APP + 20;
constexpr UINT kThreadGone = WM_APP + 21;
constexpr UINT kHello = 40500;

class TwoThreadApp;

class HelloView : public View {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Runs on the frame's own thread, whose thread object is the window thread.
    void OnHello();
};

const MessageMap* HelloView::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&HelloView::OnHello>(kHello),
    };
    static const MessageMap map = MessageMap::Of<View>(entries);
    return &map;
}

// Opens a document with its frame and view on its own thread, and reports to the application's
// thread by message when the frame is ready and when it is shutting down.
class WindowThread : public WinThread {
public:
    // The application's thread id is passed in because InitInstance runs on the new thread, where
    // GetCurrentThreadId would give another one.
    explicit WindowThread(DWORD appThread) : appThread_(appThread) {}
    bool InitInstance() override {
        template_ = std::make_unique<SingleDocTemplate>(128, RuntimeClass::Of<Document>(),
                                                        RuntimeClass::Of<FrameWnd>(),
                                                        RuntimeClass::Of<HelloView>());
        Document* document = template_->OpenDocumentFile(nullptr);
        if (document == nullptr) {
            return false;
        }
        FrameWnd* frame = document->GetViews().front()->GetParentFrame();
        SetMainWnd(frame);
        // Set before kThreadReady is posted, since the application reads it when that message
        // arrives. A plain handle can still be tested with IsWindow after the frame object is
        // gone.
        frameWindow = frame->GetSafeHwnd();
        PostThreadMessageW(appThread_, kThreadReady, 0, 0);
        return true;
    }
    int ExitInstance() override {
        // The template is released here, on the thread that used it, and before the application is
        // told that the thread is going.
        template_.reset();
        PostThreadMessageW(appThread_, kThreadGone, 0, 0);
        return WinThread::ExitInstance();
    }
    HWND frameWindow = nullptr;

private:
    DWORD appThread_;
    std::unique_ptr<DocTemplate> template_;
};

// Defined after WindowThread because the dynamic_cast needs the complete type.
void HelloView::OnHello() {
    const bool ownThread = GetWindowThreadProcessId(hwnd_, nullptr) == GetCurrentThreadId() &&
                           dynamic_cast<WindowThread*>(AfxGetThread()) != nullptr;
    loopLog.Add(std::string("hello on the window's thread: ") + (ownThread ? "yes" : "no"));
}

// InitInstance starts both threads, the second OnReady sends the commands and closes the frames,
// and the second OnGone joins the threads and quits the loop.
class TwoThreadApp : public WinApp {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    TwoThreadApp() : WinApp(u"Two") {}
    bool InitInstance() override {
        // Both threads are created before either is resumed, so if the second cannot be created,
        // neither has run yet.
        for (auto& thread : threads_) {
            thread = std::make_unique<WindowThread>(GetCurrentThreadId());
            thread->autoDelete = false;
            if (!thread->CreateThread(CREATE_SUSPENDED)) {
                return false;
            }
        }
        for (auto& thread : threads_) {
            thread->ResumeThread();
        }
        return true;
    }
    void OnReady(WPARAM, LPARAM) {
        // The threads may report in either order, so only the count matters: the first message
        // makes it 1 and returns, the second makes it 2 and goes on.
        if (++ready_ < 2) {
            return;
        }
        for (auto& thread : threads_) {
            EXPECT_NE(GetWindowThreadProcessId(thread->frameWindow, nullptr), GetCurrentThreadId());
            // SendMessageW returns only after OnHello has run on the frame's thread, so both hello
            // lines are logged before "joined". The close is posted and not waited for.
            SendMessageW(thread->frameWindow, WM_COMMAND, kHello, 0);
            PostMessageW(thread->frameWindow, WM_CLOSE, 0, 0);
        }
    }
    void OnGone(WPARAM, LPARAM) {
        if (++gone_ < 2) {
            return;
        }
        for (auto& thread : threads_) {
            // kThreadGone is posted from inside ExitInstance, while the thread is still running,
            // so its handle must be waited on as well.
            EXPECT_EQ(WaitForSingleObject(thread->GetThreadHandle(), 5000), WAIT_OBJECT_0);
            EXPECT_FALSE(IsWindow(thread->frameWindow));
        }
        loopLog.Add("joined");
        // Ends the application's own loop; 7 becomes the result of RunApplication.
        PostQuitMessage(7);
    }

private:
    std::unique_ptr<WindowThread> threads_[2];
    int ready_ = 0;
    int gone_ = 0;
};

const MessageMap* TwoThreadApp::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapThreadMessage<&TwoThreadApp::OnReady>(kThreadReady),
        MapThreadMessage<&TwoThreadApp::OnGone>(kThreadGone),
    };
    static const MessageMap map = MessageMap::Of<WinApp>(entries);
    return &map;
}

TEST(ApplicationTest, TwoWindowThreadsRunTheirFramesAndAreJoinedAtShutdown) {
    int exitCode = 0;
    // The application runs on a thread of its own, as a program's main thread would.
    std::thread main([&] {
        TwoThreadApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        exitCode = app.RunApplication();
    });
    // The join makes it safe to read exitCode, which the other thread writes, and means that the
    // application object is destroyed before AfxGetApp is expected to be null.
    main.join();
    EXPECT_EQ(exitCode, 7);
    EXPECT_EQ(AfxGetApp(), nullptr);
    const std::string hello = "hello on the window's thread: yes";
    // The two hello lines are the same text, so the result does not depend on which thread logged
    // first.
    EXPECT_EQ(loopLog.Take(), (std::vector<std::string>{hello, hello, "joined"}));
}

class FailingApp : public WinApp {
public:
    bool InitInstance() override { return false; }
    int ExitInstance() override {
        loopLog.Add("exit after failed start");
        return 3;
    }
};

TEST(ApplicationTest, AFailedStartStillRunsExitInstance) {
    FailingApp app;
    // No loop runs after the failed InitInstance, yet the result is the 3 that ExitInstance
    // returns.
    EXPECT_EQ(app.RunApplication(), 3);
    EXPECT_EQ(loopLog.Take(), std::vector<std::string>{"exit after failed start"});
}

}  // namespace
}  // namespace platform

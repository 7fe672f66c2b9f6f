// How a window thread opens its window: "Default" when nothing was queued, and no window
// left standing when its first session cannot open.
// A session moved to a window thread that never takes it over: a move posted to a thread
// whose window never opens, a window that cannot open with the session queued, and a
// window given up before it ran. Each time the thread closes the session down, so the local
// program behind its connection ends with it instead of running on without a window.
// The thread that ends it never waits for the window the session came from: two windows
// ending each other's moved sessions at once, or one whose source window is blocked, end
// them all the same.
// A window's idle pass takes the sessions' received output before it updates the toolbars
// and menus, and a typed key's update waits for the key's echo.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_peers.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/app/term_app_interface.h"
#include "terminal/app/term_command_line.h"
#include "terminal/app/top_level_thread.h"
#include "terminal/app/top_level_thread_list.h"
#include "terminal/emulation/display/x11/window_term_surface.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/connection/term_stream_buffer.h"
#include "terminal/session/term_session.h"
#include "terminal/session/testing/leftover_programs.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

constexpr const char16_t* kMovedProtocol = u"MovedPipe";
// How long the tests below give window threads to end the sessions moved to them.
constexpr int kEndMilliseconds = 15000;

// Hands a session over to a window thread, as a window that drops a tab on it does (from
// the thread that holds the session's windows).
bool PostMove(TopLevelThreadList& list, platform::DWORD threadId,
              YUnknownPointer<TermSession> session) {
    auto record = std::make_unique<SessionMoveRecord>();
    record->session = std::move(session);
    return TopLevelThread::PostSessionMove(list, threadId, record);
}

// Waits, without serving the calling thread's messages, until `done` answers true or the
// time runs out; the last answer.
bool WaitBlockedUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TermStream* MakeMovedConnection(ITermSession* session) {
    return new PipeTermStream(session, std::vector<std::string>{"sleep", "600"});
}

// The protocol of the sessions moved below: a local program that waits.
void AddMovedProtocol() {
    static const bool added = [] {
        ConnectProtocolTableElement row;
        row.protocolName = kMovedProtocol;
        row.createConnection = MakeMovedConnection;
        GetConnectProtocolTable().Add(row);
        return true;
    }();
    static_cast<void>(added);
}

// A session connected to a local program on this thread and let go by its window, as a
// window detaches a session it moves: only the reference returned and its connection's
// hold it.
YUnknownPointer<TermSession> MovingSession() {
    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Moved"), nullptr));
    config->SetTerminalProtocol(kMovedProtocol);
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(nullptr, config.Get(), 24, 80));
    EXPECT_TRUE(session->Connect());
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return session->GetConnectionState() == kTermStateConnected; }, 10000));
    session->SetDocument(nullptr);
    return session;
}

// The application as a window thread that never opens a window asks for it. `onStart` runs
// on the thread when it first asks for the command line, as it starts to open its window.
class QuietApp final : public ITermApp {
public:
    TermCommandLine& GetCommandLine() override {
        if (onStart) {
            std::exchange(onStart, nullptr)();
        }
        return commandLine_;
    }
    std::u16string GetConfigFolderPath() override { return {}; }
    std::u16string GetMenuToolbarFile() override { return {}; }
    bool WaitForSession(TermSession&, int&) override { return true; }
    int RunModalLoop(const std::function<int()>&) override { return 0; }
    bool PumpOnce() override { return false; }
    bool LaunchNewInstance(const std::u16string&) override { return false; }
    bool HasDefaultPrinter() override { return false; }
    void DispatchSocketNotify() override {}

    std::function<void()> onStart;

private:
    TermCommandLine commandLine_;
};

class UnadoptedSessionTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        // The default-Telnet question at a window's start has tests of its own.
        GetGlobalConfig()->Set(opt::global::CheckShellTelnetCommand, 0);
        AddMovedProtocol();
        platform::MSG ignored{};
        platform::PeekMessageW(&ignored, nullptr, 0, 0, platform::PM_NOREMOVE);  // our queue
    }
    void TearDown() override {
        EXPECT_EQ(EndLeftoverPrograms(), std::vector<int>()) << "a moved session ran on";
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    static int ProgramOf(const YUnknownPointer<TermSession>& session) {
        const YUnknownPointer<TermStream> stream = session->GetStream();
        auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get());
        return pipe != nullptr ? pipe->GetProcessId() : 0;
    }
    static bool Running(int program) {
        const std::vector<int> running = PipeTermStream::GetRunningPrograms();
        return std::find(running.begin(), running.end(), program) != running.end();
    }
};

TEST_F(UnadoptedSessionTest, AMovedSessionNoWindowTakesEndsWithTheThread) {
    enum class End { kRuns, kGivenUp };
    const struct {
        const char* name;
        // Hands the session to the thread, which has not run yet. Every window here has a
        // first entry without a configuration, so it never opens.
        std::function<void(TopLevelThreadList&, TopLevelThread&, QuietApp&,
                           YUnknownPointer<TermSession>)>
            give;
        End end;
    } cases[] = {
        {"a tab dropped on the window as it fails to open",
         [](TopLevelThreadList& list, TopLevelThread& thread, QuietApp&,
            YUnknownPointer<TermSession> session) {
             thread.QueueDescriptor(QueuedSessionDescriptor());
             // The thread takes thread messages before it runs.
             EXPECT_TRUE(PostMove(list, thread.GetThreadId(), std::move(session)));
         },
         End::kRuns},
        {"a session sent to a new window that cannot open",
         [](TopLevelThreadList&, TopLevelThread& thread, QuietApp&,
            YUnknownPointer<TermSession> session) {
             thread.QueueDescriptor(QueuedSessionDescriptor());
             QueuedSessionDescriptor moved;
             moved.liveSession = std::move(session);
             thread.QueueDescriptor(std::move(moved));
         },
         End::kRuns},
        {"a new window given up before it ran",
         [](TopLevelThreadList&, TopLevelThread& thread, QuietApp&,
            YUnknownPointer<TermSession> session) {
             QueuedSessionDescriptor moved;
             moved.liveSession = std::move(session);
             thread.QueueDescriptor(std::move(moved));
         },
         End::kGivenUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YUnknownPointer<TermSession> session = MovingSession();
        const YUnknownPointer<TermStream> stream = session->GetStream();
        auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get());
        ASSERT_NE(pipe, nullptr);
        const int program = pipe->GetProcessId();
        ASSERT_TRUE(Running(program));

        QuietApp app;
        TopLevelThreadList list(platform::GetCurrentThreadId());
        auto* thread = new TopLevelThread(list, nullptr, app);
        ASSERT_TRUE(thread->Create());
        c.give(list, *thread, app, std::move(session));
        if (c.end == End::kGivenUp) {
            thread->Discard();
        } else {
            thread->ResumeThread();
            // This thread is the window the session came from: it goes on serving its
            // messages (the session's windows leave it through them) while the other ends.
            EXPECT_TRUE(PumpMessagesUntil([&] { return list.GetCount() == 0; }, 10000));
            list.JoinAll();
            // The quit the last window posts is not for this test's loop.
            platform::MSG quit{};
            platform::PeekMessageW(&quit, nullptr, platform::WM_QUIT, platform::WM_QUIT,
                                   platform::PM_REMOVE);
        }

        EXPECT_FALSE(Running(program));
        // Its connection's last notice reaches the session (a thread that ran delivered it
        // before it ended), so neither holds the other any more.
        EXPECT_TRUE(PumpMessagesUntil([&] { return pipe->HasReportedEnd(); }, 5000));
    }
}

// Serves this thread's messages until every window thread of the list has ended, then
// joins them; false, with a failure, when they do not end in time.
bool JoinWindowThreads(TopLevelThreadList& list, const char* stuck) {
    if (!PumpMessagesUntil([&] { return list.GetCount() == 0; }, kEndMilliseconds)) {
        ADD_FAILURE() << stuck;
        return false;
    }
    list.JoinAll();
    // The quit the last window posts is not for this test's loop.
    platform::MSG quit{};
    platform::PeekMessageW(&quit, nullptr, platform::WM_QUIT, platform::WM_QUIT,
                           platform::PM_REMOVE);
    return true;
}

// What window threads of a test use. Threads stuck waiting for each other can be neither
// ended nor joined: a test that finds them so leaves this to them and goes on.
struct WindowThreads {
    QuietApp firstApp;
    QuietApp secondApp;
    TopLevelThreadList list{platform::GetCurrentThreadId()};
    std::mutex lock;
    std::vector<YUnknownPointer<TermStream>> streams;
    std::atomic<int> made{0};
    std::atomic<int> posted{0};
};

// Two windows each drop a tab on the other, and both close before taking the tab dropped
// on them: each thread ends the session that came from the other at the same moment.
TEST_F(UnadoptedSessionTest, TwoWindowsEndingEachOthersMovedSessionsAtOnceEndBoth) {
    auto shared = std::make_unique<WindowThreads>();
    WindowThreads& w = *shared;
    auto* first = new TopLevelThread(w.list, nullptr, w.firstApp);
    auto* second = new TopLevelThread(w.list, nullptr, w.secondApp);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    // On each thread as it starts: a session of its own (made while the other thread takes
    // no messages of its own loop yet), moved to the other; then, once both have moved
    // theirs, the window fails to open and the thread ends.
    const auto moveTo = [&w](TopLevelThread& other) {
        YUnknownPointer<TermSession> session = MovingSession();
        {
            std::lock_guard guard(w.lock);
            w.streams.push_back(session->GetStream());
        }
        ++w.made;
        EXPECT_TRUE(WaitBlockedUntil([&] { return w.made == 2; }, kEndMilliseconds));
        EXPECT_TRUE(PostMove(w.list, other.GetThreadId(), std::move(session)));
        ++w.posted;
        EXPECT_TRUE(WaitBlockedUntil([&] { return w.posted == 2; }, kEndMilliseconds));
    };
    w.firstApp.onStart = [moveTo, second] { moveTo(*second); };
    w.secondApp.onStart = [moveTo, first] { moveTo(*first); };
    for (TopLevelThread* thread : {first, second}) {
        thread->QueueDescriptor(QueuedSessionDescriptor());
        thread->ResumeThread();
    }
    if (!JoinWindowThreads(w.list, "the two windows wait for each other")) {
        static_cast<void>(shared.release());
        return;
    }

    ASSERT_EQ(w.streams.size(), 2u);
    for (const YUnknownPointer<TermStream>& stream : w.streams) {
        auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get());
        ASSERT_NE(pipe, nullptr);
        EXPECT_FALSE(Running(pipe->GetProcessId()));
        EXPECT_TRUE(pipe->HasReportedEnd());
    }
}

// The window a session came from is blocked (in a long call, say) while the window it was
// dropped on closes before taking it: the session ends all the same, at once.
TEST_F(UnadoptedSessionTest, AMovedSessionEndsWhileTheWindowItLeftIsBlocked) {
    YUnknownPointer<TermSession> session = MovingSession();
    const YUnknownPointer<TermStream> stream = session->GetStream();
    const int program = ProgramOf(session);
    ASSERT_TRUE(Running(program));

    auto shared = std::make_unique<WindowThreads>();
    WindowThreads& w = *shared;
    auto* thread = new TopLevelThread(w.list, nullptr, w.firstApp);
    ASSERT_TRUE(thread->Create());
    thread->QueueDescriptor(QueuedSessionDescriptor());
    // The thread takes the session once it runs, while this thread is blocked.
    w.firstApp.onStart = [&w] {
        ++w.made;
        EXPECT_TRUE(WaitBlockedUntil([&] { return w.posted == 1; }, kEndMilliseconds));
    };
    thread->ResumeThread();
    ASSERT_TRUE(WaitBlockedUntil([&] { return w.made == 1; }, kEndMilliseconds));
    ASSERT_TRUE(PostMove(w.list, thread->GetThreadId(), std::move(session)));
    ++w.posted;
    // This thread serves none of its messages meanwhile.
    EXPECT_TRUE(WaitBlockedUntil([&] { return w.list.GetCount() == 0; }, kEndMilliseconds))
        << "the window that closed waits for the blocked one";
    EXPECT_FALSE(Running(program));
    // Once this thread serves its messages again, a thread that waited for it goes on.
    if (!JoinWindowThreads(w.list, "the window that closed never ends")) {
        static_cast<void>(shared.release());
        return;
    }
    auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get());
    ASSERT_NE(pipe, nullptr);
    EXPECT_TRUE(PumpMessagesUntil([&] { return pipe->HasReportedEnd(); }, 5000));
}

// Puts `procedure` in front of the frame's own procedure, which `original` takes first.
void SubclassFrame(platform::HWND frame, platform::WNDPROC procedure, platform::WNDPROC& original) {
    original = reinterpret_cast<platform::WNDPROC>(
        platform::GetWindowLongPtrW(frame, platform::GWLP_WNDPROC));
    platform::SetWindowLongPtrW(frame, platform::GWLP_WNDPROC,
                                reinterpret_cast<platform::LONG_PTR>(procedure));
}

// Window threads of this test's own, with the message boxes they show answered and noted.
class WindowStartTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        // The default-Telnet question at a window's start has tests of its own.
        GetGlobalConfig()->Set(opt::global::CheckShellTelnetCommand, 0);
        platform::MSG ignored{};
        platform::PeekMessageW(&ignored, nullptr, 0, 0, platform::PM_NOREMOVE);  // our queue
        RegisterFrameClass();
        previous_ = platform::SetModalResponder([this](const platform::ModalPrompt& prompt) {
            std::lock_guard guard(lock_);
            boxes_.push_back(prompt.text);
            return std::optional<int>(prompt.kind == platform::ModalPrompt::Kind::MessageBox
                                          ? platform::IDOK
                                          : platform::IDCANCEL);
        });
    }
    void TearDown() override {
        platform::SetModalResponder(previous_);
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // The frame the thread shows, once it shows one.
    static platform::HWND FrameOf(platform::DWORD threadId) {
        platform::HWND frame = platform::FindWindowW(MainFrame::kWindowClassName, nullptr);
        return frame != nullptr && platform::GetWindowThreadProcessId(frame, nullptr) == threadId
                   ? frame
                   : nullptr;
    }
    std::vector<std::u16string> TakeBoxes() {
        std::lock_guard guard(lock_);
        return std::exchange(boxes_, {});
    }
    // Starts a window thread with the session moved to it; its frame once shown (null when
    // none was shown in time).
    platform::HWND ShowInNewWindow(const YUnknownPointer<TermSession>& session) {
        auto* thread = new TopLevelThread(list_, nullptr, app_);
        if (!thread->Create()) {
            ADD_FAILURE() << "no window thread";
            return nullptr;
        }
        thread->SetShowStartupDialogs(false);
        QueuedSessionDescriptor moved;
        moved.liveSession = session;
        thread->QueueDescriptor(std::move(moved));
        const platform::DWORD threadId = thread->GetThreadId();
        thread->ResumeThread();
        platform::HWND frame = nullptr;
        EXPECT_TRUE(PumpMessagesUntil(
            [&] {
                frame = FrameOf(threadId);
                return frame != nullptr && platform::IsWindowVisible(frame) != platform::FALSE;
            },
            kEndMilliseconds));
        return frame;
    }
    // The program's window class, which the application registers as it starts.
    static void RegisterFrameClass() {
        platform::WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = &platform::DefWindowProcW;
        frameClass.lpszClassName = MainFrame::kWindowClassName;
        platform::RegisterClassW(&frameClass);  // a class made earlier serves as well
    }
    // A whole frame, with its view that paints, as the application's class makes it; it
    // closes without asking. Undone by the test's end (UnregisterWholeFrameClass).
    static void RegisterWholeFrameClass() {
        GetGlobalConfig()->Set(opt::global::ShowConfirmDisconnectDialog, 0);
        platform::UnregisterClassW(MainFrame::kWindowClassName, nullptr);
        platform::WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = &platform::Wnd::Procedure;
        frameClass.cbWndExtra = 4;
        frameClass.lpszClassName = MainFrame::kWindowClassName;
        platform::RegisterClassW(&frameClass);
    }
    static void UnregisterWholeFrameClass() {
        platform::UnregisterClassW(MainFrame::kWindowClassName, nullptr);
    }
    // Shows a moved session (the probe's) in a new window of the whole frame, its frame
    // subclassed with the probe's procedure, runs `body` with the frame, its thread, a
    // virtual clock and the session, then closes the window.
    template <class Probe>
    void InProbedWholeFrame(
        const std::function<void(platform::HWND, platform::DWORD, platform::VirtualClock&,
                                 TermSession&)>& body) {
        AddMovedProtocol();
        YUnknownPointer<TermSession> session = MovingSession();
        Probe::session = session.Get();
        RegisterWholeFrameClass();
        const platform::HWND frame = ShowInNewWindow(session);
        if (frame != nullptr) {
            const platform::DWORD threadId = platform::GetWindowThreadProcessId(frame, nullptr);
            platform::VirtualClock clock;
            SubclassFrame(frame, &Probe::Procedure, Probe::original);
            body(frame, threadId, clock, *session.Get());
            platform::PostMessageW(frame, platform::WM_CLOSE, 0, 0);
        }
        ASSERT_TRUE(JoinWindowThreads(list_, "the window of the moved session never closed"));
        UnregisterWholeFrameClass();
        EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>());
    }

    QuietApp app_;
    TopLevelThreadList list_{platform::GetCurrentThreadId()};

private:
    platform::ModalResponder previous_;
    std::mutex lock_;
    std::vector<std::u16string> boxes_;
};

TEST_F(WindowStartTest, AThreadGivenNothingOpensTheDefaultSession) {
    auto* thread = new TopLevelThread(list_, nullptr, app_);
    ASSERT_TRUE(thread->Create());
    thread->SetShowStartupDialogs(false);
    const platform::DWORD threadId = thread->GetThreadId();
    thread->ResumeThread();
    platform::HWND frame = nullptr;
    EXPECT_TRUE(PumpMessagesUntil([&] { return (frame = FrameOf(threadId)) != nullptr; },
                                  kEndMilliseconds));
    if (frame != nullptr) {
        platform::PostMessageW(frame, platform::WM_CLOSE, 0, 0);
    }
    JoinWindowThreads(list_, "the Default window never closed");
    EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>());
}

// A window whose frame cannot be made (the program's window class is missing), or whose
// first session cannot open, leaves nothing behind: the thread ends by itself after a box
// says why.
TEST_F(WindowStartTest, AWindowThatCannotShowItsFirstSessionEndsItsThreadAfterSayingWhy) {
    const struct {
        const char* name;
        bool classMissing;
        const char16_t* told;
    } cases[] = {
        {"the frame cannot be made", true, u"The document could not be created."},
        {"the session cannot open", false,
         u"Cannot connect to session \"Nowhere\" due to a configuration problem."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.classMissing) {
            platform::UnregisterClassW(MainFrame::kWindowClassName, nullptr);
        }
        YUnknownPointer<SessionConfig> config;
        config.Attach(new SessionConfig(YUnicodeString(u"Nowhere"), nullptr));
        config->SetTerminalProtocol(u"NoSuchProtocol");
        auto* thread = new TopLevelThread(list_, nullptr, app_);
        ASSERT_TRUE(thread->Create());
        thread->SetShowStartupDialogs(false);
        thread->QueueSession(config.Get());
        thread->ResumeThread();
        ASSERT_TRUE(JoinWindowThreads(list_, "the thread of a window that cannot open stays"));
        EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>{c.told});
        RegisterFrameClass();
    }
}

// A window opened for a session moved from another window shows it with its cursor where
// its screen had it: only a window's own first session has its cursor sent home.
TEST_F(WindowStartTest, AWindowOpenedWithAMovedSessionKeepsItsCursor) {
    AddMovedProtocol();
    YUnknownPointer<TermSession> session = MovingSession();
    session->GetScreen().WriteFormatted(u"kept\r\nat");
    ASSERT_EQ(session->GetScreen().GetCursorRow(), 1);
    ASSERT_EQ(session->GetScreen().GetCursorColumn(), 2);
    const platform::HWND frame = ShowInNewWindow(session);
    if (frame != nullptr) {
        platform::PostMessageW(frame, platform::WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(JoinWindowThreads(list_, "the window of the moved session never closed"));
    // The window's thread has ended: its session is ours alone to read.
    EXPECT_EQ(session->GetScreen().GetCursorRow(), 1);
    EXPECT_EQ(session->GetScreen().GetCursorColumn(), 2);
    EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>());
}

// What the frame of the window below saw: the session's buffer is fed on the window's own
// thread (a message the probe handles), so the idle pass that follows is the first to find
// the bytes, and the probe notes how many were still unread when the toolbars and menus were
// updated.
struct IdleOrderProbe {
    static constexpr platform::UINT kFeedMessage = platform::WM_APP + 1;
    static inline platform::WNDPROC original = nullptr;
    static inline TermStreamBuffer* buffer = nullptr;
    static inline std::atomic<bool> fed{false};
    static inline std::atomic<int> unreadAtUpdate{-1};

    static platform::LRESULT Procedure(platform::HWND window, platform::UINT message,
                                       platform::WPARAM wParam, platform::LPARAM lParam) {
        if (message == kFeedMessage) {
            buffer->Append("echo", 4);
            fed = true;
            return 0;
        }
        if (message == platform::WM_IDLEUPDATECMDUI && fed && unreadAtUpdate < 0) {
            unreadAtUpdate = buffer->UnreadCount();
        }
        return platform::CallWindowProcW(original, window, message, wParam, lParam);
    }
};

// Output that arrives while the window is idle is taken into the screen before the command
// UI is updated: an echo is not kept waiting behind the toolbars and menus.
TEST_F(WindowStartTest, ReceivedOutputIsTakenBeforeTheCommandUiUpdate) {
    AddMovedProtocol();
    YUnknownPointer<TermSession> session = MovingSession();
    const YUnknownPointer<TermStream> stream = session->GetStream();
    IdleOrderProbe::buffer = &stream->GetBuffer();
    const platform::HWND frame = ShowInNewWindow(session);
    if (frame != nullptr) {
        SubclassFrame(frame, &IdleOrderProbe::Procedure, IdleOrderProbe::original);
        platform::PostMessageW(frame, IdleOrderProbe::kFeedMessage, 0, 0);
        EXPECT_TRUE(PumpMessagesUntil([] { return IdleOrderProbe::unreadAtUpdate >= 0; },
                                      kEndMilliseconds));
        EXPECT_EQ(IdleOrderProbe::unreadAtUpdate, 0);
        platform::PostMessageW(frame, platform::WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(JoinWindowThreads(list_, "the window of the moved session never closed"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>());
}

// What the frame of the window below saw of a typed key: the key is typed and its echo fed
// on the window's own thread (messages the probe handles), and the probe counts the updates
// of the toolbars and menus since the key, noting whether the echo had come by the first.
struct EchoWaitProbe {
    static constexpr platform::UINT kTypeMessage = platform::WM_APP + 2;
    static constexpr platform::UINT kFeedMessage = platform::WM_APP + 3;
    static inline platform::WNDPROC original = nullptr;
    static inline TermSession* session = nullptr;
    static inline std::atomic<bool> fed{false};
    static inline std::atomic<int> updates{0};
    static inline std::atomic<bool> fedAtFirstUpdate{false};

    static platform::LRESULT Procedure(platform::HWND window, platform::UINT message,
                                       platform::WPARAM wParam, platform::LPARAM lParam) {
        if (message == kTypeMessage) {
            fed = false;
            updates = 0;
            session->Keys().OnChar(u'a', 1, 0, 0);
            return 0;
        }
        if (message == kFeedMessage) {
            session->GetStream()->GetBuffer().Append("a", 1);
            fed = true;
            return 0;
        }
        if (message == platform::WM_IDLEUPDATECMDUI && wParam != 0) {
            if (updates++ == 0) {
                fedAtFirstUpdate = fed.load();
            }
        }
        return platform::CallWindowProcW(original, window, message, wParam, lParam);
    }
};

// A typed key's echo is not kept waiting behind the toolbars and menus: their update waits
// until the echo has come and a frame's time has passed since it was shown (the server
// takes the echo's frame meanwhile), or, when none comes, until the wait's time is up.
TEST_F(WindowStartTest, ATypedKeysCommandUiUpdateWaitsForItsEcho) {
    InProbedWholeFrame<EchoWaitProbe>([&](platform::HWND frame, platform::DWORD threadId,
                                          platform::VirtualClock& clock, TermSession& session) {
        // The echo comes and is shown at once; the update follows it a frame later, once.
        platform::PostMessageW(frame, EchoWaitProbe::kTypeMessage, 0, 0);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(EchoWaitProbe::updates, 0);
        platform::PostMessageW(frame, EchoWaitProbe::kFeedMessage, 0, 0);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(session.GetStream()->GetBuffer().UnreadCount(), 0);
        clock.Advance(WindowTermSurface::kOutputFrameMilliseconds - 1);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(EchoWaitProbe::updates, 0);
        clock.Advance(1);
        EXPECT_TRUE(PumpMessagesUntil([] { return EchoWaitProbe::updates > 0; }, kEndMilliseconds));
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(EchoWaitProbe::updates, 1);
        EXPECT_TRUE(EchoWaitProbe::fedAtFirstUpdate);

        // A key typed while the update waits after an echo: the update follows that key's
        // echo at once, so that the bars keep up with fast typing.
        for (int key = 0; key < 2; ++key) {
            platform::PostMessageW(frame, EchoWaitProbe::kTypeMessage, 0, 0);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
            platform::PostMessageW(frame, EchoWaitProbe::kFeedMessage, 0, 0);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
            EXPECT_EQ(EchoWaitProbe::updates, key);
        }
        EXPECT_TRUE(EchoWaitProbe::fedAtFirstUpdate);
        // What waits for a frame's time after the second echo (the bars' update) runs now.
        clock.Advance(WindowTermSurface::kOutputFrameLimitMilliseconds);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));

        // No echo comes: the update waits for the wait's time and no longer.
        platform::PostMessageW(frame, EchoWaitProbe::kTypeMessage, 0, 0);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        clock.Advance(TermSession::kEchoWaitMilliseconds - 1);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(EchoWaitProbe::updates, 0);
        clock.Advance(1);
        EXPECT_TRUE(PumpMessagesUntil([] { return EchoWaitProbe::updates > 0; }, kEndMilliseconds));
        EXPECT_FALSE(EchoWaitProbe::fedAtFirstUpdate);
    });
}

// What the frame of the window below saw of an echo's delivery: a key is typed, then its
// echo is fed, and the feed queues a message behind itself (as a key's release follows the
// delivery; queued by the feed, so that the thread never finds its queue empty between the
// two), and the probe notes how many of the echo's bytes were still unread when that
// message was handled.
struct EchoDeliveryProbe {
    static constexpr platform::UINT kTypeMessage = platform::WM_APP + 5;
    static constexpr platform::UINT kFeedMessage = platform::WM_APP + 6;
    static constexpr platform::UINT kBehindMessage = platform::WM_APP + 7;
    static inline platform::WNDPROC original = nullptr;
    static inline TermSession* session = nullptr;
    static inline std::atomic<int> unreadBehind{-1};

    static platform::LRESULT Procedure(platform::HWND window, platform::UINT message,
                                       platform::WPARAM wParam, platform::LPARAM lParam) {
        switch (message) {
            case kTypeMessage:
                session->Keys().OnChar(u'a', 1, 0, 0);
                return 0;
            case kFeedMessage:
                session->GetStream()->GetBuffer().Append("a", 1);
                platform::PostMessageW(window, kBehindMessage, 0, 0);
                return 0;
            case kBehindMessage:
                unreadBehind = session->GetStream()->GetBuffer().UnreadCount();
                return 0;
            default:
                return platform::CallWindowProcW(original, window, message, wParam, lParam);
        }
    }
};

// A typed key's echo is taken and shown as soon as the connection hands it over: the
// messages queued behind its delivery wait for its pass, not the echo for them. Output that
// no key awaits keeps its turn at the thread's idle time.
TEST_F(WindowStartTest, ATypedKeysEchoIsTakenBeforeTheMessagesBehindItsDelivery) {
    AddMovedProtocol();
    YUnknownPointer<TermSession> session = MovingSession();
    EchoDeliveryProbe::session = session.Get();
    const platform::HWND frame = ShowInNewWindow(session);
    if (frame != nullptr) {
        const platform::DWORD threadId = platform::GetWindowThreadProcessId(frame, nullptr);
        platform::VirtualClock clock;
        SubclassFrame(frame, &EchoDeliveryProbe::Procedure, EchoDeliveryProbe::original);
        const struct {
            const char* name;
            bool typed;
            int unreadBehind;
        } cases[] = {
            {"the echo of a typed key", true, 0},
            {"output no key awaits", false, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The wait for an earlier echo is over.
            clock.Advance(TermSession::kEchoWaitMilliseconds);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
            if (c.typed) {
                platform::PostMessageW(frame, EchoDeliveryProbe::kTypeMessage, 0, 0);
                EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
            }
            EchoDeliveryProbe::unreadBehind = -1;
            platform::PostMessageW(frame, EchoDeliveryProbe::kFeedMessage, 0, 0);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
            EXPECT_EQ(EchoDeliveryProbe::unreadBehind, c.unreadBehind);
            EXPECT_EQ(session->GetStream()->GetBuffer().UnreadCount(), 0);
        }
        platform::PostMessageW(frame, platform::WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(JoinWindowThreads(list_, "the window of the moved session never closed"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::u16string>());
}

// What the frame of the window below saw of streamed output: each feed message appends a
// line to the session's buffer on the window's own thread, as the connection's notice
// does, and the probe counts the updates of the toolbars and menus.
struct StreamProbe {
    static constexpr platform::UINT kFeedMessage = platform::WM_APP + 4;
    static inline platform::WNDPROC original = nullptr;
    static inline TermSession* session = nullptr;
    static inline std::atomic<int> updates{0};

    // Makes every window inside `window` need a paint, as when it is uncovered.
    static void Uncover(platform::HWND window) {
        for (platform::HWND child = platform::GetWindow(window, platform::GW_CHILD);
             child != nullptr; child = platform::GetWindow(child, platform::GW_HWNDNEXT)) {
            platform::InvalidateRect(child, nullptr, platform::FALSE);
            Uncover(child);
        }
    }
    static platform::LRESULT Procedure(platform::HWND window, platform::UINT message,
                                       platform::WPARAM wParam, platform::LPARAM lParam) {
        if (message == kFeedMessage) {
            session->GetStream()->GetBuffer().Append("line\r\n", 6);
            return 0;
        }
        if (message == platform::WM_IDLEUPDATECMDUI && wParam != 0) {
            ++updates;
        }
        return platform::CallWindowProcW(original, window, message, wParam, lParam);
    }
};

// While output streams, the toolbars and menus are updated once for each frame shown, not
// for each receive pass: the passes whose output waits for the frame timer add none, the
// frame they wait for one; a user's command is shown at once all the same.
TEST_F(WindowStartTest, StreamedOutputUpdatesTheCommandUiOncePerShownFrame) {
    InProbedWholeFrame<StreamProbe>([&](platform::HWND frame, platform::DWORD threadId,
                                        platform::VirtualClock& clock, TermSession& session) {
        const auto settle = [&] {
            clock.Advance(WindowTermSurface::kOutputFrameLimitMilliseconds);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
            StreamProbe::updates = 0;
        };

        // The first pass after a quiet while shows its frame at once; the next ones, with
        // no time passing, wait for the frame timer.
        settle();
        constexpr int kPasses = 8;
        for (int pass = 0; pass < kPasses; ++pass) {
            platform::PostMessageW(frame, StreamProbe::kFeedMessage, 0, 0);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        }
        EXPECT_EQ(StreamProbe::updates, 1);
        EXPECT_TRUE(PumpMessagesUntil(
            [&] {
                clock.Advance(WindowTermSurface::kOutputFrameMilliseconds);
                return StreamProbe::updates == 2;
            },
            kEndMilliseconds));
        EXPECT_EQ(session.GetStream()->GetBuffer().UnreadCount(), 0);

        // A command while the output waits for its frame: its state is shown at once.
        settle();
        for (int pass = 0; pass < 3; ++pass) {
            platform::PostMessageW(frame, StreamProbe::kFeedMessage, 0, 0);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        }
        EXPECT_EQ(StreamProbe::updates, 1);
        constexpr platform::WPARAM kNoSuchCommand = 0xFFF0;
        platform::PostMessageW(frame, platform::WM_COMMAND, kNoSuchCommand, 0);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(StreamProbe::updates, 2);
    });
}

// Output whose frame a paint of the window shows (the window uncovered, say) rather than the
// frame timer is followed by the update of the toolbars, menus and status bar all the same:
// nothing else may come to the thread for a long while, and the status bar would show where
// the cursor was before that output.
TEST_F(WindowStartTest, OutputShownByAPaintOfTheWindowUpdatesTheCommandUi) {
    InProbedWholeFrame<StreamProbe>([&](platform::HWND frame, platform::DWORD threadId,
                                        platform::VirtualClock& clock, TermSession& session) {
        clock.Advance(WindowTermSurface::kOutputFrameLimitMilliseconds);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));

        // The second pass waits for its frame, and so does the update.
        for (int pass = 0; pass < 2; ++pass) {
            platform::PostMessageW(frame, StreamProbe::kFeedMessage, 0, 0);
            EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        }
        StreamProbe::updates = 0;
        // Only the paints come to the thread, as they come from the server.
        StreamProbe::Uncover(frame);
        EXPECT_TRUE(platform::WaitForThreadIdle(threadId, kEndMilliseconds));
        EXPECT_EQ(StreamProbe::updates, 1);
        EXPECT_EQ(session.GetStream()->GetBuffer().UnreadCount(), 0);
    });
}

}  // namespace

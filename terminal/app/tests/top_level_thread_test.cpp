// A session moved to a window thread that never takes it over: a move posted to a thread
// whose window never opens, a window that cannot open with the session queued, and a
// window given up before it ran. Each time the thread closes the session down, so the local
// program behind its connection ends with it instead of running on without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/app/term_app_interface.h"
#include "terminal/app/term_command_line.h"
#include "terminal/app/top_level_thread.h"
#include "terminal/app/top_level_thread_list.h"
#include "terminal/session/term_session.h"
#include "terminal/session/testing/leftover_programs.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

constexpr const char16_t* kMovedProtocol = u"MovedPipe";

TermStream* MakeMovedConnection(ITermSession* session) {
    return new PipeTermStream(session, std::vector<std::string>{"sleep", "600"});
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
        static const bool added = [] {
            ConnectProtocolTableElement row;
            row.protocolName = kMovedProtocol;
            row.createConnection = MakeMovedConnection;
            GetConnectProtocolTable().Add(row);
            return true;
        }();
        static_cast<void>(added);
        platform::MSG ignored{};
        platform::PeekMessageW(&ignored, nullptr, 0, 0, platform::PM_NOREMOVE);  // our queue
    }
    void TearDown() override {
        EXPECT_EQ(EndLeftoverPrograms(), std::vector<int>()) << "a moved session ran on";
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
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
         [](TopLevelThreadList& list, TopLevelThread& thread, QuietApp& app,
            YUnknownPointer<TermSession> session) {
             thread.QueueDescriptor(QueuedSessionDescriptor());
             auto* record = new SessionMoveRecord();
             record->session = std::move(session);
             // Posted from the thread itself, once it runs and can take thread messages.
             app.onStart = [&list, &thread, record] {
                 if (!list.PostToThread(thread.GetThreadId(), TopLevelThread::kAdoptSessionMessage,
                                        0, reinterpret_cast<platform::LPARAM>(record))) {
                     ADD_FAILURE() << "the move was not posted";
                     delete record;
                 }
             };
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

}  // namespace

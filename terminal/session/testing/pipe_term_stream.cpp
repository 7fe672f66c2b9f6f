// PipeTermStream: connecting, the events handed to the session's thread, and stopping.
#include "terminal/session/testing/pipe_term_stream.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

#include "foundation/report.h"
#include "platform/window/descriptor_watch.h"

extern char** environ;

namespace {

// How long an ended program has to go after SIGHUP before it gets SIGKILL.
constexpr auto kPipeProgramGrace = std::chrono::milliseconds(500);

// Starts the program with its standard streams on the socket, in a process group of its
// own; or, with a `terminal` (a pseudo-terminal's slave), on that terminal, opened as its
// controlling terminal in a session of its own. Its process id, or 0 when it could not be
// started.
int PipeSpawnProgram(const std::vector<std::string>& arguments, int socket, const char* terminal) {
    if (arguments.empty()) {
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    short sessionFlag = POSIX_SPAWN_SETPGROUP;
    if (terminal != nullptr) {
        // The new session's leader opens a terminal that has no session yet: it becomes the
        // session's controlling terminal, and the leader's group its foreground group.
        sessionFlag = POSIX_SPAWN_SETSID;
        posix_spawn_file_actions_addopen(&actions, 0, terminal, O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, 0, 1);
        posix_spawn_file_actions_adddup2(&actions, 0, 2);
    } else {
        for (int target = 0; target <= 2; ++target) {
            posix_spawn_file_actions_adddup2(&actions, socket, target);
        }
    }
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             sessionFlag | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? static_cast<int>(child) : 0;
}

// The process ids of the programs started and not yet ended, for the whole process.
struct PipeRunningPrograms {
    std::mutex mutex;
    std::set<int> ids;
};

// Opens a pseudo-terminal: its master (not blocking, as the socket's reads and writes are
// not), or -1, with the path of its slave.
int PipeOpenTerminal(std::string& slave) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        return -1;
    }
    char path[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, path, sizeof path) != 0 ||
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(master);
        return -1;
    }
    slave = path;
    return master;
}

// Opens the connection's end and the far end's (-1 for a pseudo-terminal, whose slave the
// program opens by its path); false when they could not be made.
bool PipeOpenEnds(PipeProgramEnd programEnd, int ends[2], std::string& slave) {
    if (programEnd == PipeProgramEnd::Terminal) {
        ends[0] = PipeOpenTerminal(slave);
        ends[1] = -1;
        return ends[0] >= 0;
    }
    return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
}

void PipeCloseEnds(const int ends[2]) {
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0) {
            ::close(ends[i]);
        }
    }
}

PipeRunningPrograms& RunningPrograms() {
    // Never destroyed: the kill at exit may run after the statics went.
    static auto* programs = new PipeRunningPrograms();
    return *programs;
}

void AddRunningProgram(int id) {
    static const bool killedAtExit = [] {
        return std::atexit(PipeTermStream::KillRunningPrograms) == 0;
    }();
    static_cast<void>(killedAtExit);
    PipeRunningPrograms& programs = RunningPrograms();
    std::lock_guard<std::mutex> lock(programs.mutex);
    programs.ids.insert(id);
}

void RemoveRunningProgram(int id) {
    PipeRunningPrograms& programs = RunningPrograms();
    std::lock_guard<std::mutex> lock(programs.mutex);
    programs.ids.erase(id);
}

}  // namespace

std::vector<int> PipeTermStream::GetRunningPrograms() {
    PipeRunningPrograms& programs = RunningPrograms();
    std::lock_guard<std::mutex> lock(programs.mutex);
    return std::vector<int>(programs.ids.begin(), programs.ids.end());
}

void PipeTermStream::KillRunningPrograms() {
    for (const int id : GetRunningPrograms()) {
        // The program leads its own group: what it started goes with it. Reaped here, its
        // connection finds no child left to end.
        ::kill(-id, SIGKILL);
        int status = 0;
        while (::waitpid(id, &status, 0) < 0 && errno == EINTR) {
        }
        RemoveRunningProgram(id);
    }
}

PipeTermStream::PipeTermStream(ITermSession* session, std::vector<std::string> arguments,
                               PipeProgramEnd programEnd)
    : session_(session), arguments_(std::move(arguments)), programEnd_(programEnd) {}

PipeTermStream::PipeTermStream(ITermSession* session, PipePeerScript script)
    : session_(session), script_(std::move(script)) {}

PipeTermStream::~PipeTermStream() {
    StopNotifications();
    Stop(-1);
    // Closed only now: Write and WakeIo may still be called until the object goes.
    if (socket_ >= 0) {
        ::close(socket_);
    }
    if (wake_ >= 0) {
        ::close(wake_);
    }
}

bool PipeTermStream::Connect() {
    if (started_) {
        return false;
    }
    int ends[2] = {-1, -1};
    std::string slave;
    if (!PipeOpenEnds(programEnd_, ends, slave)) {
        return false;
    }
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        PipeCloseEnds(ends);
        return false;
    }
    // The session's thread hears of the bytes the socket holds.
    if (!platform::WatchDescriptor(GetNotificationSink().GetWindow(), ends[0], kReadableMessage)) {
        PipeCloseEnds(ends);
        ::close(wake);
        return false;
    }
    socket_ = ends[0];
    if (script_) {
        scriptThread_ = std::thread([script = script_, socket = ends[1]] {
            PipePeerEnd peer(socket);
            script(peer);
        });
    } else {
        ApplyTerminalSize();
        processId_ = PipeSpawnProgram(arguments_, ends[1], slave.empty() ? nullptr : slave.c_str());
        if (ends[1] >= 0) {
            ::close(ends[1]);
        }
        if (processId_ == 0) {
            platform::UnwatchDescriptor(GetNotificationSink().GetWindow(), socket_);
            ::close(socket_);
            socket_ = -1;
            ::close(wake);
            return false;
        }
        AddRunningProgram(processId_);
    }
    wake_ = wake;
    started_ = true;
    AddRef();
    session_->AddRef();
    holdsReferences_ = true;
    QueueEvent(Event{Event::Kind::State, kTermStateSettingUp});
    QueueEvent(Event{Event::Kind::State, kTermStateConnected});
    reading_ = true;
    ioThread_ = std::thread([this] { RunIo(); });
    return true;
}

void PipeTermStream::Disconnect() {
    Stop(kTermCloseRequested);
}

void PipeTermStream::SetSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    ApplyTerminalSize();
}

void PipeTermStream::ApplyTerminalSize() {
    if (programEnd_ != PipeProgramEnd::Terminal || socket_ < 0 || rows_ <= 0 || columns_ <= 0) {
        return;
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_.load());
    size.ws_col = static_cast<unsigned short>(columns_.load());
    // The program's foreground group hears SIGWINCH.
    ::ioctl(socket_, TIOCSWINSZ, &size);
}

void PipeTermStream::Stop(int reason) {
    if (!started_ || stopped_) {
        return;
    }
    stopped_ = true;
    stopping_ = true;
    platform::UnwatchDescriptor(GetNotificationSink().GetWindow(), socket_);
    ::shutdown(socket_, SHUT_RDWR);
    WakeIo();
    if (ioThread_.joinable()) {
        ioThread_.join();
    }
    EndProgram();
    if (scriptThread_.joinable()) {
        scriptThread_.join();
    }
    if (reason >= 0) {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        if (!closedQueued_) {
            // What the session has not heard yet no longer matters.
            events_.clear();
        }
    }
    if (reason >= 0) {
        QueueEvent(Event{Event::Kind::Closed, reason});
    }
}

void PipeTermStream::EndProgram() {
    if (processId_ == 0) {
        return;
    }
    const pid_t child = processId_;
    ::kill(-child, SIGHUP);
    const auto end = std::chrono::steady_clock::now() + kPipeProgramGrace;
    for (;;) {
        // Not reaped yet: while the program is a zombie its group id cannot be reused.
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) < 0) {
            if (errno == EINTR) {
                continue;
            }
            RemoveRunningProgram(child);  // no child of ours any more
            return;
        }
        if (ended.si_pid == child || std::chrono::steady_clock::now() >= end) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // What is left of the group goes now: the program itself when it outlived its grace, or
    // what it started that ignores hang-ups.
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    RemoveRunningProgram(child);
}

void PipeTermStream::QueueEvent(Event event) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        if (closedQueued_) {
            return;
        }
        if (event.kind == Event::Kind::Closed) {
            closedQueued_ = true;
        }
        events_.push_back(std::move(event));
        post = !eventsPosted_;
        eventsPosted_ = true;
    }
    if (post) {
        GetNotificationSink().PostNotification(kEventsMessage, 0, 0);
    }
}

platform::LRESULT PipeTermStream::OnNotify(platform::UINT message, platform::WPARAM,
                                           platform::LPARAM) {
    if (message == kReadableMessage || message == kTermStreamConsumedNotice) {
        ReadOnSessionThread();
    } else if (message == kEventsMessage) {
        DeliverEvents();  // may end the object: nothing may follow
    }
    return 0;
}

void PipeTermStream::OnTimer(platform::UINT_PTR id) {
    if (id == kRoomRetryTimer) {
        GetNotificationSink().KillTimer(kRoomRetryTimer);
        ReadOnSessionThread();
    }
}

void PipeTermStream::DeliverEvents() {
    std::deque<Event> events;
    {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        events.swap(events_);
        eventsPosted_ = false;
    }
    bool closed = false;
    for (Event& event : events) {
        if (stopped_ && event.kind != Event::Kind::Closed) {
            continue;  // the session disconnected meanwhile
        }
        switch (event.kind) {
            case Event::Kind::State:
                session_->OnConnectionStateChanged(event.value, YUnicodeString(), nullptr);
                break;
            case Event::Kind::Ready:
                session_->OnReadyToSend();
                NotifySinks();
                break;
            case Event::Kind::Closed: {
                YUnknownPointer<YReportMessageParams> report;
                if (event.error != 0) {
                    report.Attach(new YReportMessageParams(event.error));
                }
                session_->OnConnectionClosed(report.Get(), event.value);
                closed = true;
                break;
            }
        }
        if (closed) {
            break;
        }
    }
    if (closed && holdsReferences_) {
        holdsReferences_ = false;
        session_->Release();
        Release();
    }
}

// PipeTermStream: a connection over a socket pair, for tests of sessions: the far end is a
// program started with an argument vector (a shell, cat) or an in-process script. A program
// may instead run on a pseudo-terminal, as a terminal runs a local command: the slave is its
// controlling terminal, in a session of its own, and the master is the connection's end, so
// the kernel's line discipline echoes what is written and converts line ends. The socket
// pair and the master behave alike below ("the socket"); the master's window size follows
// SetSize.
//
// It keeps to the connection contract of term_stream.h as a protocol plug-in must:
// - Connect starts the program (its standard input, output and error on the far end, in
//   a process group of its own, or a session of its own on a pseudo-terminal) or the
//   script's thread, then reports state 4 and state 2
//   and starts the connection's I/O thread.
// - Reads are made on the session's thread, which watches the socket through the sink's
//   window (descriptor_watch.h): once the socket holds bytes, it reads them while the room
//   lasts (a few reads, each at most ITermSession::GetReceiveRoom), appends them at once and
//   watches again. So an echo goes from the socket to the screen on one thread, without a
//   hand-over. With no room it waits for kTermStreamConsumedNotice (asking again now and
//   then, so that a session that frees room without a notice is not left waiting). The
//   connection's I/O thread waits only for a full socket to take output again and for the
//   end of a timed block.
// - Write accepts what the socket takes without waiting (possibly fewer bytes than given,
//   or none); when the socket is full, output is blocked (CanSend false, IsWriteBlocked
//   true) until it can take more, and then the session hears OnReadyToSend and the
//   observers OnStreamReady. BlockWrites makes output blocked for a while on purpose.
// - When the far end closes (the program exits, the script returns), the session hears
//   OnConnectionClosed with reason 0 (and a report for a read error). Disconnect stops the
//   I/O thread, shuts the socket down, ends the program (SIGHUP to its group; once the
//   program ended, or half a second later, SIGKILL to what is left of the group; then
//   reaped) and waits for the script's thread;
//   the session then hears OnConnectionClosed with kTermCloseRequested. Events not yet
//   delivered when Disconnect is called are dropped. A script must return once its end
//   reports the connection's end (PipePeerEnd's reads and writes fail then), since
//   Disconnect waits for it.
// Every session callback comes on the thread that made the stream (the session's thread),
// from its messages: tests pump them (message_pump.h). From
// Connect until the final OnConnectionClosed is delivered, the stream holds a reference to
// itself and to the session, so a session may release it right after Disconnect.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/counted_object.h"
#include "terminal/session/connection/term_session_interface.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/testing/pipe_peer_end.h"

// Where a program's standard streams are: the far end of a socket pair, or the slave of a
// pseudo-terminal whose master is the connection's end.
enum class PipeProgramEnd { SocketPair, Terminal };

class PipeTermStream : public TermStream {
public:
    // Message on the stream's notification sink that delivers queued events.
    static constexpr platform::UINT kEventsMessage = 0x0420;
    // Message on the stream's notification sink that tells of bytes in the socket.
    static constexpr platform::UINT kReadableMessage = 0x0421;

    // A connection to the program arguments[0] (looked up on PATH when it holds no '/'),
    // started at Connect with the whole vector as its arguments.
    PipeTermStream(ITermSession* session, std::vector<std::string> arguments,
                   PipeProgramEnd programEnd = PipeProgramEnd::SocketPair);
    // A connection to a script started on its own thread at Connect.
    PipeTermStream(ITermSession* session, PipePeerScript script);
    ~PipeTermStream() override;

    // False when it was connected before, or the socket pair, the program or the thread
    // could not be started.
    bool Connect() override;
    void Disconnect() override;
    int Write(const char* bytes, int count) override;
    bool IsWriteBlocked(int count) override;
    bool CanSend() override;
    void SetSize(int rows, int columns) override;

    // Test controls, callable from any thread. Output is blocked for the given time
    // (negative: until BlockWrites(0)); 0 ends a block now. The end of a block is
    // announced like the end of a full socket.
    void BlockWrites(int milliseconds);
    // The started program's process id (0 before Connect or for a script).
    int GetProcessId() const { return processId_; }
    // The programs that pipe connections of this process started and have not ended yet
    // (a connection ends its program at Disconnect and when it goes), by process id.
    static std::vector<int> GetRunningPrograms();
    // Kills and reaps the process groups of those programs: what a test left running when it
    // failed half-way, or the program of a connection that was never let go (it then hears
    // the far end close). Also done when the process exits.
    static void KillRunningPrograms();
    // The size the session last set (0 before any).
    int GetRows() const { return rows_.load(); }
    int GetColumns() const { return columns_.load(); }
    // True while the I/O thread runs.
    bool IsReading() const { return reading_.load(); }
    // True once the final OnConnectionClosed was delivered (the session's thread).
    bool HasReportedEnd() const { return started_ && !holdsReferences_; }

protected:
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override;
    void OnTimer(platform::UINT_PTR id) override;

private:
    // The sink's timer that asks for room again.
    static constexpr platform::UINT_PTR kRoomRetryTimer = 1;

    struct Event {
        enum class Kind { State, Ready, Closed } kind;
        int value = 0;              // State: the state; Closed: the reason
        platform::DWORD error = 0;  // Closed: a read error, 0 for none
    };

    // Queues an event for the session's thread and makes sure a message will deliver it.
    void QueueEvent(Event event);
    // Reads or writes the socket without waiting: the bytes moved, 0 at the far end's end
    // (reads), -1 with errno (EAGAIN when it cannot now).
    ssize_t ReadSocket(char* bytes, std::size_t size);
    ssize_t WriteSocket(const char* bytes, std::size_t size);
    // Gives a pseudo-terminal the size the session set.
    void ApplyTerminalSize();
    void DeliverEvents();
    void RunIo();
    // The session's thread: reads and appends what the socket holds while the room lasts,
    // then watches the socket again.
    void ReadOnSessionThread();
    void WakeIo();
    // Ends threads, socket and program; posts the final event with `reason` unless one was
    // queued already (reason < 0: post none).
    void Stop(int reason);
    void EndProgram();
    bool IsBlockedOnPurpose();

    ITermSession* const session_;
    const std::vector<std::string> arguments_;
    const PipeProgramEnd programEnd_ = PipeProgramEnd::SocketPair;
    PipePeerScript script_;

    // The socket pair's end or the pseudo-terminal's master.
    int socket_ = -1;
    int wake_ = -1;
    int processId_ = 0;
    std::thread ioThread_;
    std::thread scriptThread_;
    std::atomic<bool> reading_{false};
    // The I/O thread is to end: at Stop, or once the far end ended.
    std::atomic<bool> stopping_{false};
    bool started_ = false;
    bool stopped_ = false;

    std::mutex writeMutex_;  // one Write at a time
    std::atomic<bool> socketFull_{false};
    std::mutex blockMutex_;
    bool blocked_ = false;
    bool blockTimed_ = false;
    std::chrono::steady_clock::time_point blockEnd_;

    std::mutex eventsMutex_;
    std::deque<Event> events_;
    bool eventsPosted_ = false;
    bool closedQueued_ = false;
    bool holdsReferences_ = false;
    std::vector<char> sessionReadBuffer_;

    std::atomic<int> rows_{0};
    std::atomic<int> columns_{0};
};

// The socket stand-in: overlapped operations completed through a completion port, the
// connect notification, closing with operations pending, and several threads at once.
#include "platform/winsock_overlapped.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/completion_port.h"
#include "platform/synch.h"

namespace {

using namespace platform;

// Port and address go in network byte order. Port 0 asks the system to choose a free port at bind.
SOCKADDR_IN Loopback(WORD port) {
    SOCKADDR_IN address{};
    address.sin_family = AF_INET;
    address.sin_port = platform::htons(port);
    address.sin_addr.s_addr = platform::inet_addr("127.0.0.1");
    return address;
}

// A listening socket on a loopback port of the system's choice.
struct Listener {
    SOCKET socket = platform::socket(AF_INET, platform::SOCK_STREAM, 0);
    SOCKADDR_IN address = Loopback(0);
    Listener() {
        bind(socket, reinterpret_cast<SOCKADDR*>(&address), sizeof(address));
        listen(socket, 64);
        int length = sizeof(address);
        // After binding to port 0, getsockname overwrites address with the port actually chosen.
        // Clients connect to this address, so the call has to follow bind.
        getsockname(socket, reinterpret_cast<SOCKADDR*>(&address), &length);
    }
    ~Listener() { closesocket(socket); }
};

// A connected pair: the client connected through FD_CONNECT, the server accepted with
// AcceptEx; both unbound from any port, so completions signal the OVERLAPPED's event.
struct Pair {
    SOCKET client = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;
    bool connected = false;

    // The accept is posted before the client connects, and the constructor then waits up to 5
    // seconds for each side. Tests must check connected before they use the sockets.
    explicit Pair(const Listener& listener) {
        client = platform::socket(AF_INET, platform::SOCK_STREAM, 0);
        server = platform::socket(AF_INET, platform::SOCK_STREAM, 0);
        HANDLE accepted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE connectedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        OVERLAPPED overlapped{};
        overlapped.hEvent = accepted;
        BYTE addresses[2 * 64];
        DWORD received = 0;
        // A receive length of 0 makes the accept complete on the connection alone, without waiting
        // for first data. The two 64s are the room for the local and the remote address, hence the
        // buffer of 2 * 64 bytes.
        const BOOL started =
            AcceptEx(listener.socket, server, addresses, 0, 64, 64, &received, &overlapped);
        const bool acceptPending = started || WSAGetLastError() == static_cast<int>(WSA_IO_PENDING);
        // Selected before connect so that the notification has an event to signal. The result of
        // connect itself is not looked at; the outcome is read from iErrorCode below.
        WSAEventSelect(client, connectedEvent, FD_CONNECT);
        connect(client, reinterpret_cast<const SOCKADDR*>(&listener.address),
                sizeof(listener.address));
        WSANETWORKEVENTS events{};
        // The order of the chain matters: events is filled by WSAEnumNetworkEvents before its
        // error code is read, and the accept's result is fetched, without waiting, only once its
        // event is signalled.
        connected = acceptPending && WaitForSingleObject(connectedEvent, 5000) == WAIT_OBJECT_0 &&
                    WSAEnumNetworkEvents(client, connectedEvent, &events) == 0 &&
                    events.iErrorCode[FD_CONNECT_BIT] == 0 &&
                    WaitForSingleObject(accepted, 5000) == WAIT_OBJECT_0 &&
                    WSAGetOverlappedResult(server, &overlapped, &received, FALSE, nullptr);
        CloseHandle(accepted);
        CloseHandle(connectedEvent);
    }
    ~Pair() {
        closesocket(client);
        closesocket(server);
    }
};

TEST(WinsockOverlapped, CompletionsGoToTheBoundPortAndCloseAbortsWhatIsPending) {
    Listener listener;
    Pair pair(listener);
    ASSERT_TRUE(pair.connected);
    HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
    // Associating a socket with an existing port returns that same port. Only the server is bound,
    // so the client's send below puts no packet in this queue and the first one out must be the
    // receive.
    ASSERT_EQ(CreateIoCompletionPort(reinterpret_cast<HANDLE>(pair.server), port, 7, 0), port);

    char data[16] = {};
    WSABUF piece{sizeof(data), data};
    DWORD flags = 0;
    OVERLAPPED first{};
    // Nothing has been sent yet, so the receive has to stay pending.
    ASSERT_EQ(WSARecv(pair.server, &piece, 1, nullptr, &flags, &first, nullptr), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), static_cast<int>(WSA_IO_PENDING));
    char text[] = "hello";
    WSABUF out{5, text};
    OVERLAPPED sent{};
    EXPECT_EQ(WSASend(pair.client, &out, 1, nullptr, 0, &sent, nullptr), 0);

    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* done = nullptr;
    ASSERT_TRUE(GetQueuedCompletionStatus(port, &bytes, &key, &done, 5000));
    EXPECT_EQ(done, &first);
    EXPECT_EQ(key, 7u);
    EXPECT_EQ(bytes, 5u);
    EXPECT_EQ(std::string(data, 5), "hello");

    // No more data is sent, so this receive can end only through the close. A FALSE result with a
    // non-null OVERLAPPED then means a failed operation was dequeued, not that the wait ran out.
    OVERLAPPED second{};
    ASSERT_EQ(WSARecv(pair.server, &piece, 1, nullptr, &flags, &second, nullptr), SOCKET_ERROR);
    closesocket(pair.server);
    // Keeps the destructor of Pair from closing the same socket number a second time.
    pair.server = INVALID_SOCKET;
    EXPECT_FALSE(GetQueuedCompletionStatus(port, &bytes, &key, &done, 5000));
    EXPECT_EQ(GetLastError(), WSA_OPERATION_ABORTED);
    EXPECT_EQ(done, &second);
    // Nothing else arrives for it.
    EXPECT_FALSE(GetQueuedCompletionStatus(port, &bytes, &key, &done, 50));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(port);
}

TEST(WinsockCalls, ErrorsAndOptionsInThePlatformsNumbers) {
    const SOCKET s = platform::socket(AF_INET, platform::SOCK_STREAM, 0);
    SOCKADDR_STORAGE peer{};
    int length = sizeof(peer);
    EXPECT_EQ(getpeername(s, reinterpret_cast<SOCKADDR*>(&peer), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAENOTCONN));
    const int on = 1;
    EXPECT_EQ(
        setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof(on)), 0);
    EXPECT_EQ(setsockopt(s, platform::IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                         sizeof(on)),
              0);
    // Starts at 0, so the 1 expected below can only come from getsockopt.
    int value = 0;
    length = sizeof(value);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x4242, reinterpret_cast<const char*>(&on), sizeof(on)),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAENOPROTOOPT));
    // A refused connect is told through the connect notification.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The listener is used just to obtain a port that was free a moment ago; once it is closed,
    // nobody listens there and the connect is refused.
    Listener closed;
    const SOCKADDR_IN target = closed.address;
    closesocket(closed.socket);
    closed.socket = INVALID_SOCKET;
    WSAEventSelect(s, event, FD_CONNECT);
    connect(s, reinterpret_cast<const SOCKADDR*>(&target), sizeof(target));
    ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    WSANETWORKEVENTS events{};
    ASSERT_EQ(WSAEnumNetworkEvents(s, event, &events), 0);
    EXPECT_EQ(events.lNetworkEvents, FD_CONNECT);
    // FD_CONNECT is the mask tested in lNetworkEvents, while FD_CONNECT_BIT is the index into the
    // error array.
    EXPECT_EQ(events.iErrorCode[FD_CONNECT_BIT], static_cast<int>(WSAECONNREFUSED));
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), static_cast<int>(WSAENOTSOCK));
    CloseHandle(event);
}

// Several threads make pairs, exchange through one port served by worker threads, and
// close with receives still pending: every operation completes exactly once.
TEST(WinsockStress, ThreadsExchangeThroughOnePort) {
    Listener listener;
    HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
    std::atomic<int> completions{0};
    std::atomic<int> aborted{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back([&] {
            for (;;) {
                DWORD bytes = 0;
                ULONG_PTR key = 0;
                OVERLAPPED* done = nullptr;
                const BOOL ok = GetQueuedCompletionStatus(port, &bytes, &key, &done, INFINITE);
                // The wait is INFINITE, so a null OVERLAPPED is the stop packet posted at the end
                // of the test.
                if (done == nullptr) {
                    return;
                }
                if (!ok && GetLastError() == WSA_OPERATION_ABORTED) {
                    ++aborted;
                }
                ++completions;
                // Each OVERLAPPED is allocated by the posting thread and handed over through the
                // port. The worker that dequeues it frees it, whether the operation succeeded or
                // was aborted; a second completion would free it twice.
                delete done;
            }
        });
    }
    constexpr int kThreads = 4;
    constexpr int kPairs = 10;
    std::atomic<int> started{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Static, because a send may still be using the buffer after the loop has moved on to
            // the next pair.
            static char shared[4096];  // sent only, never written
            for (int i = 0; i < kPairs; ++i) {
                Pair pair(listener);
                if (!pair.connected) {
                    ++failures;
                    continue;
                }
                CreateIoCompletionPort(reinterpret_cast<HANDLE>(pair.server), port, 1, 0);
                CreateIoCompletionPort(reinterpret_cast<HANDLE>(pair.client), port, 2, 0);
                WSABUF out{sizeof(shared), shared};
                // An immediate success queues a packet to the port just as a pending send does, so
                // both outcomes count as started. With 4 threads, 10 pairs each and 1 send plus 3
                // receives per pair, a full run starts 160 operations.
                if (WSASend(pair.client, &out, 1, nullptr, 0, new OVERLAPPED{}, nullptr) == 0 ||
                    WSAGetLastError() == static_cast<int>(WSA_IO_PENDING)) {
                    ++started;
                }
                static thread_local char inbox[3][8192];
                // Three receives of 8192 bytes face at most 4096 bytes of data, so receives are
                // normally left over when the pair closes.
                for (auto& buffer : inbox) {
                    WSABUF in{sizeof(buffer), buffer};
                    DWORD flags = 0;
                    if (WSARecv(pair.server, &in, 1, nullptr, &flags, new OVERLAPPED{}, nullptr) ==
                            0 ||
                        WSAGetLastError() == static_cast<int>(WSA_IO_PENDING)) {
                        ++started;
                    }
                }
                // The pair closes here, with receives pending.
            }
        });
    }
    // A worker may count a completion before the poster has counted its start, so the two numbers
    // are comparable only after these threads have ended and started is final.
    for (auto& thread : threads) {
        thread.join();
    }
    // Gives the last completions up to 200 * 10 ms, about 2 seconds, to be drained by the workers.
    for (int i = 0; i < 200 && completions.load() < started.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(completions.load(), started.load());
    // Only a lower bound: how many receives are still pending at each close depends on timing.
    EXPECT_GT(aborted.load(), 0);
    // One stop packet per worker, since each worker takes exactly one and returns. They are joined
    // before the port closes and before the counters they hold by reference go out of scope.
    for (size_t i = 0; i < workers.size(); ++i) {
        PostQueuedCompletionStatus(port, 0, 0, nullptr);
    }
    for (auto& worker : workers) {
        worker.join();
    }
    CloseHandle(port);
}

}  // namespace

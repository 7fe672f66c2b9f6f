// Throughput of the completion-port socket against a plain blocking read/write loop: both
// move the same number of bytes over loopback in the same run, and the closing line gives
// the ratio (completion-port socket / plain loop).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/basic_buffer.h"
#include "foundation/thread_pool.h"
#include "net/completion_port_socket.h"

namespace {

using platform::DWORD;

// Both benchmarks move data in this unit: 256 << 10 is 262144 bytes.
constexpr DWORD kChunk = 256 << 10;
constexpr int kWritesInFlight = 4;
constexpr int kReadsInFlight = 4;
// The default, 256 << 20, is 268435456 bytes or 1024 chunks. Pool threads read this plain
// variable, so main sets it before a benchmark runs and nothing may change it afterwards.
std::size_t transferBytes = std::size_t{256} << 20;

// Keeps writes and reads going until the whole transfer has arrived.
class Mover : public YUnknown<net::ISocketSink> {
public:
    // The sockets are borrowed: they hold this object as their sink, so a counted reference back
    // would form a cycle. The caller keeps both alive until the transfer is over.
    Mover(net::ISocket* sender, net::ISocket* receiver) : sender_(sender), receiver_(receiver) {}

    void Start() {
        static const std::string block(kChunk, 'x');
        for (int i = 0; i < kWritesInFlight; ++i) {
            // The temporary pointer gives up its reference at the end of the statement; from then
            // on the operation that Write started holds the buffer.
            NextWrite(YUnknownPointer<IBuffer>(new YBasicBuffer(block.data(), kChunk, false), true)
                          .Get());
        }
        for (int i = 0; i < kReadsInFlight; ++i) {
            receiver_->Read(2,
                            YUnknownPointer<IBuffer>(new YBasicBuffer(kChunk, false), true).Get());
        }
    }
    void Wait() {
        std::unique_lock guard(lock_);
        done_.wait(guard, [&] { return finished_; });
    }
    void OnWrite(DWORD, DWORD error, IBuffer* buffer, DWORD) override {
        if (error == 0) {
            NextWrite(buffer);  // each buffer goes round again, as a sender's would
        }
    }
    void OnRead(DWORD, DWORD error, IBuffer* buffer) override {
        // The atomic addition yields the new total, so when two workers finish non-empty reads
        // together they see different sums, and the one that reaches transferBytes notices it.
        const std::size_t total = received_ += buffer->GetLength();
        if (error != 0 || buffer->GetLength() == 0 || total >= transferBytes) {
            if (total >= transferBytes || error != 0) {
                // finished_ changes under the lock so that the notification can't fall between
                // Wait's test and its sleep. Reads still outstanding at this point end once the
                // sockets are closed and may come through here again.
                std::lock_guard guard(lock_);
                finished_ = true;
                done_.notify_all();
            }
            return;
        }
        // Read offers the buffer's capacity, not its current length, so a short arrival does not
        // shrink the next request.
        receiver_->Read(2, buffer);
    }
    void OnReadOob(DWORD, DWORD, IBuffer*) override {}
    void OnWriteOob(DWORD, DWORD, IBuffer*, DWORD) override {}
    void OnConnect(DWORD, DWORD) override {}

private:
    void NextWrite(IBuffer* buffer) {
        // fetch_add returns the old value, which claims one chunk for this caller without a lock.
        // For 268435456 bytes the 1024th call gets 268173312 and writes; the 1025th gets 268435456
        // and its buffer drops out. Whole megabytes divide evenly into chunks, so the writes add
        // up to exactly transferBytes.
        const std::size_t offset = queued_.fetch_add(kChunk);
        if (offset < transferBytes) {
            sender_->Write(1, buffer);
        }
    }

    net::ISocket* sender_;
    net::ISocket* receiver_;
    std::atomic<std::size_t> queued_{0};
    std::atomic<std::size_t> received_{0};
    std::mutex lock_;
    std::condition_variable done_;
    bool finished_ = false;
};

class NullListenSink : public YUnknown<net::IListenSocketSink> {
public:
    std::atomic<bool> accepted{false};
    void OnAccept(DWORD, DWORD error, net::ISocket*, net::IInternetAddress*,
                  net::IInternetAddress*) override {
        accepted = error == 0;
    }
};

void CompletionPortSocket(benchmark::State& state) {
    // The pool is built once, outside the timed loop. The sockets and the connection are made
    // inside it, as in PlainLoop, so a larger transfer dilutes their share of the time.
    YThreadPool* pool = new YThreadPool(2);
    pool->Start();
    const platform::HANDLE port = pool->GetCompletionPort();
    net::YCompletionPortSocketThread& connects = net::YCompletionPortSocketThread::Instance();
    for (auto _ : state) {
        YUnknownPointer<net::YCompletionPortSocket> listener(
            new net::YCompletionPortSocket(port, connects), true);
        YUnknownPointer<net::YCompletionPortSocket> server(
            new net::YCompletionPortSocket(port, connects), true);
        YUnknownPointer<net::YCompletionPortSocket> client(
            new net::YCompletionPortSocket(port, connects), true);
        YUnknownPointer<NullListenSink> listenSink(new NullListenSink, true);
        // Port 0 lets the system choose a free port, which is why the bound address is read back
        // before the client connects.
        YUnknownPointer<net::IInternetAddress> any(net::CreateAddressFromNumeric("127.0.0.1", 0),
                                                   true);
        listener->SetListenSink(listenSink.Get());
        listener->Create(any.Get());
        listener->Bind(0, any.Get());
        listener->Listen(1);
        YUnknownPointer<net::IInternetAddress> bound;
        listener->GetLocalAddress(bound.ReleaseAndGetAddress());
        server->Create(any.Get());
        listener->Accept(0, server.Get());
        client->Create(any.Get());
        client->Connect(0, bound.Get());
        while (!listenSink->accepted.load()) {
            std::this_thread::yield();
        }
        YUnknownPointer<Mover> mover(new Mover(client.Get(), server.Get()), true);
        // Both sinks are in place before Start; a completion that finds no sink is dropped and its
        // buffer would stop circulating.
        client->SetSink(mover.Get());
        server->SetSink(mover.Get());
        mover->Start();
        mover->Wait();
        client->Close();
        server->Close();
        listener->Close();
    }
    // Benchmark turns this into the bytes_per_second counter that RatioReporter picks up.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * transferBytes));
    pool->Stop();
    pool->Release();
}

// The plain loop: blocking write(2) and read(2) of the same chunks on two threads. (The
// socket layer's header hides the system's AF_ names: PF_INET is the same number.)
void PlainLoop(benchmark::State& state) {
    for (auto _ : state) {
        const int listener = ::socket(PF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = PF_INET;
        address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 1);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        // One thread can connect and then accept, because the listen queue holds the finished
        // connection until accept takes it.
        const int client = ::socket(PF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        const int server = ::accept(listener, nullptr, nullptr);
        // Writing needs its own thread: with both ends blocking, one thread would stall as soon as
        // the socket buffers were full.
        std::thread writer([client] {
            static const std::string block(kChunk, 'x');
            for (std::size_t sent = 0; sent < transferBytes;) {
                const ssize_t n = ::write(client, block.data(), kChunk);
                if (n <= 0) {
                    return;
                }
                sent += static_cast<std::size_t>(n);
            }
        });
        static char inbox[kChunk];
        for (std::size_t received = 0; received < transferBytes;) {
            const ssize_t n = ::read(server, inbox, sizeof(inbox));
            if (n <= 0) {
                break;
            }
            received += static_cast<std::size_t>(n);
        }
        // The writer still uses the client descriptor, so it has to end before the close.
        writer.join();
        ::close(client);
        ::close(server);
        ::close(listener);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * transferBytes));
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            // Aggregates, such as a mean over repetitions, and failed runs are left out; with
            // repetitions the last one's rate stays in the map.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
                found != run.counters.end()) {
                // UseRealTime adds a suffix: completion_port_socket/real_time is stored as
                // completion_port_socket, the key PrintRatio looks for.
                rates_[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    found->second.value;
            }
        }
    }
    void PrintRatio() const {
        const auto ours = rates_.find("completion_port_socket");
        const auto plain = rates_.find("plain_loop");
        if (ours != rates_.end() && plain != rates_.end()) {
            // MB here is 1e6 bytes, while --transfer_mb counts units of 1 << 20. Rates of 1.5e9
            // and 3e9 print as 1500.0, 3000.0 and 0.50.
            std::printf("\ncompletion-port socket %.1f MB/s, plain loop %.1f MB/s, ratio %.2f\n",
                        ours->second / 1e6, plain->second / 1e6, ours->second / plain->second);
        }
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    // Arguments are compacted in place, from index 1 to keep the program name. kept never passes
    // i, so no unread argument is overwritten, and Benchmark, which rejects options it doesn't
    // know, never sees --transfer_mb.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::string prefix = "--transfer_mb=";
        if (argument.rfind(prefix, 0) == 0) {
            const long megabytes = std::strtol(argument.c_str() + prefix.size(), nullptr, 10);
            if (megabytes < 1 || megabytes > 4096) {
                std::fprintf(stderr, "socket_bench: --transfer_mb must be 1 to 4096\n");
                return 2;
            }
            transferBytes = static_cast<std::size_t>(megabytes) << 20;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Much of the work runs on other threads, so rates are taken over wall time; the calling
    // thread's CPU time would leave that work out.
    benchmark::RegisterBenchmark("completion_port_socket", CompletionPortSocket)->UseRealTime();
    benchmark::RegisterBenchmark("plain_loop", PlainLoop)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}

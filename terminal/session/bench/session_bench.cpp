// The cost of the session's receive path beside the interpreter's own: the same plain
// text is fed to the interpreter alone (over the emulation's test session) and through a
// session's receive buffer and pump, in chunks of the receive room, in one run. After the
// usual output a line gives MB/s of each and how much the pump adds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "linkdesk/config/session_config.h"
#include "platform/tests/temp_folder.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/session/bench/bench_support.h"
#include "terminal/session/term_session.h"
#include "terminal/session/testing/message_pump.h"

namespace {

// What a connection appends at a time: the receive room outside transfers.
constexpr std::size_t kBenchChunk = kTermStreamRoom;
// Large enough for the interpreter's speed to settle, small enough for the smoke run.
constexpr std::size_t kBenchWorkloadSize = 256 * 1024;
constexpr int kBenchRows = 24;
constexpr int kBenchColumns = 80;

std::string PlainTextWorkload(std::size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += "line " + std::to_string(line) +
                ": the quick brown fox jumps over the lazy dog, 0123456789\r\n";
    }
    text.resize(size);
    return text;
}

YUnknownPointer<SessionConfig> MakeBenchConfig() {
    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Bench"), nullptr));
    config->SetTerminalProtocol(u"BenchProto");
    config->Set(opt::Emulation, YUnicodeString(u"VT100"));
    return config;
}

YUnknownPointer<TermSession> MakeBenchSession() {
    const YUnknownPointer<SessionConfig> config = MakeBenchConfig();
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(nullptr, config.Get(), kBenchRows, kBenchColumns));
    return session;
}

void FeedEmulatorAlone(benchmark::State& state, const std::string& bytes) {
    FakeSessionSettings settings;
    settings.rows = kBenchRows;
    settings.columns = kBenchColumns;
    FakeSession session(settings);
    // The interpreter runs with the options a session of the same settings gives it.
    const YUnknownPointer<TermSession> model = MakeBenchSession();
    session.options = model->GetEmulationOptions();
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("VT100", session);
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += kBenchChunk) {
            session.Feed(std::string_view{bytes}.substr(at, kBenchChunk));
            emulator->RunReceived(session);
        }
        benchmark::DoNotOptimize(session.GetScreen().GetCursorRow());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// A connection that only holds the receive buffer the benchmark appends to.
class BenchTermStream : public TermStream {
public:
    bool Connect() override { return true; }
    void Disconnect() override {}
    int Write(const char*, int count) override { return count; }
    bool IsWriteBlocked(int) override { return false; }
    bool CanSend() override { return true; }
};

TermStream* MakeBenchConnection(ITermSession*) {
    return new BenchTermStream();
}

void FeedThroughSession(benchmark::State& state, const std::string& bytes) {
    const YUnknownPointer<TermSession> session = MakeBenchSession();
    if (!session->Connect()) {
        state.SkipWithError("no connection");
        return;
    }
    static_cast<ITermSession&>(*session.Get())
        .OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    TermStreamBuffer& buffer = session->GetStream()->GetBuffer();
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += kBenchChunk) {
            const std::string_view chunk = std::string_view{bytes}.substr(at, kBenchChunk);
            buffer.Append(chunk.data(), static_cast<int>(chunk.size()));
            session->DoIdleWork();
            // The consumption notices the pass posted, as the window's loop would.
            DispatchWaitingMessages();
        }
        benchmark::DoNotOptimize(session->GetScreen().GetCursorRow());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    session->CloseDown(false);
}

void PrintRatio(const RateReporter& reporter) {
    const std::optional<double> alone = reporter.Rate("emulator/plain_text");
    const std::optional<double> pumped = reporter.Rate("session/plain_text");
    if (!alone || !pumped) {
        return;
    }
    std::printf(
        "\nplain text: emulator %.1f MB/s, through the session %.1f MB/s, "
        "the pump adds %.1f%%\n",
        *alone / 1e6, *pumped / 1e6, (*alone / *pumped - 1.0) * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The settings come from a configuration folder of this run only.
    const TempFolder folder("session-bench");
    const BenchSettings settings(folder.Path(), u"BenchProto", MakeBenchConnection);

    static const std::string bytes = PlainTextWorkload(kBenchWorkloadSize);
    benchmark::RegisterBenchmark("emulator/plain_text",
                                 [](benchmark::State& state) { FeedEmulatorAlone(state, bytes); });
    benchmark::RegisterBenchmark("session/plain_text",
                                 [](benchmark::State& state) { FeedThroughSession(state, bytes); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter);
    benchmark::Shutdown();
    return 0;
}

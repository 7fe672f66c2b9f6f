// Zmodem throughput of a session beside lrzsz's own: in one run, a file goes from our
// sender to `rz` and from `sz` to our receiver over a pipe connection, and from `sz` to
// `rz` over a plain pipe. After the usual output a line gives MB/s of each and the ratio
// of each direction to lrzsz alone.
//
// The file holds ONDREL_TRANSFER_BENCH_MIB mebibytes (64 unless set; the smoke run sets
// 1). Real numbers come from a Release build without sanitizers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "linkdesk/config/session_config.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "terminal/session/bench/bench_support.h"
#include "terminal/session/term_session.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

constexpr int kBenchRows = 24;
constexpr int kBenchColumns = 80;

struct BenchFolders {
    std::string root;
    std::string local;   // the file our sender sends, and where our receiver receives
    std::string remote;  // where the far end's programs run
};

BenchFolders& Folders() {
    static BenchFolders folders;
    return folders;
}

std::size_t BenchFileSize() {
    const char* mebibytes = std::getenv("ONDREL_TRANSFER_BENCH_MIB");
    return static_cast<std::size_t>(mebibytes != nullptr ? std::atoi(mebibytes) : 64) << 20;
}

void WriteBenchFile(const std::string& path, std::size_t size) {
    std::mt19937 random(1);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// The far end of the next connection, as a shell command run in the remote folder.
std::string& PeerCommand() {
    static std::string command;
    return command;
}

TermStream* MakeBenchPipe(ITermSession* session) {
    return new PipeTermStream(
        session, std::vector<std::string>{
                     "/bin/bash", "-c",
                     "exec 2>/dev/null; cd '" + Folders().remote + "' && exec " + PeerCommand()});
}

// Runs the session as a window's loop would: messages, then idle work while it has any,
// then a wait for the next message; until the far end has gone.
void RunUntilPeerEnds(TermSession& session) {
    for (;;) {
        DispatchWaitingMessages();
        if (session.GetConnectionState() == kTermStateNotConnected &&
            !session.Transfers().HasTransfer()) {
            return;
        }
        if (!session.DoIdleWork()) {
            platform::WaitMessage();
        }
    }
}

// One transfer through a session whose far end runs `command`; false when it failed.
bool TransferThroughSession(const std::string& command, bool upload) {
    PeerCommand() = command;
    YUnknownPointer<SessionConfig> config;
    config.Attach(new SessionConfig(YUnicodeString(u"Bench"), nullptr));
    config->SetTerminalProtocol(u"TransferBenchProto");
    config->Set(opt::DownloadDirectory,
                YUnicodeString(platform::ToUtf16(Folders().local, platform::CP_UTF8).c_str()));
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(nullptr, config.Get(), kBenchRows, kBenchColumns));
    if (upload) {
        session->Transfers().GetUploadList() = {
            platform::ToUtf16(Folders().local + "/bench.bin", platform::CP_UTF8)};
    }
    if (!session->Connect()) {
        return false;
    }
    RunUntilPeerEnds(*session.Get());
    session->CloseDown(false);
    return true;
}

void BenchUpload(benchmark::State& state) {
    for (auto _ : state) {
        std::filesystem::remove(Folders().remote + "/bench.bin");
        if (!TransferThroughSession("rz -q -y", true) ||
            std::filesystem::file_size(Folders().remote + "/bench.bin") != BenchFileSize()) {
            state.SkipWithError("the upload failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchFileSize()));
}

void BenchDownload(benchmark::State& state) {
    std::filesystem::copy_file(Folders().local + "/bench.bin", Folders().remote + "/sent.bin",
                               std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state) {
        std::filesystem::remove(Folders().local + "/sent.bin");
        if (!TransferThroughSession("sz -q sent.bin", false) ||
            std::filesystem::file_size(Folders().local + "/sent.bin") != BenchFileSize()) {
            state.SkipWithError("the download failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchFileSize()));
}

// sz to rz over a plain pair of pipes (one of them a named pipe).
void BenchLrzszAlone(benchmark::State& state) {
    const std::string pair = Folders().root + "/pair";
    std::filesystem::create_directory(pair);
    const std::string command =
        "cd '" + pair + "' && rm -f back bench.bin && mkfifo back && sz -q '" + Folders().local +
        "/bench.bin' <back 2>/dev/null | rz -q -y >back 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0 ||
            std::filesystem::file_size(pair + "/bench.bin") != BenchFileSize()) {
            state.SkipWithError("sz | rz failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BenchFileSize()));
}

void PrintRatios(const RateReporter& reporter) {
    const std::optional<double> alone = reporter.Rate("lrzsz/sz_to_rz");
    const std::optional<double> upload = reporter.Rate("session/upload_to_rz");
    const std::optional<double> download = reporter.Rate("session/download_from_sz");
    if (!alone || !upload || !download) {
        return;
    }
    std::printf(
        "\nZmodem: sz | rz %.1f MB/s; our sender to rz %.1f MB/s (%.2f of it), sz to our "
        "receiver %.1f MB/s (%.2f of it)\n",
        *alone / 1e6, *upload / 1e6, *upload / *alone, *download / 1e6, *download / *alone);
}

}  // namespace

int main(int argc, char** argv) {
    const TempFolder folder("transfer-bench");
    Folders() = {folder.Path(), folder.Path() + "/local", folder.Path() + "/remote"};
    const BenchSettings settings(folder.Path(), u"TransferBenchProto", MakeBenchPipe);
    std::filesystem::create_directories(Folders().local);
    std::filesystem::create_directories(Folders().remote);
    WriteBenchFile(Folders().local + "/bench.bin", BenchFileSize());

    benchmark::RegisterBenchmark("lrzsz/sz_to_rz", BenchLrzszAlone)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("session/upload_to_rz", BenchUpload)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("session/download_from_sz", BenchDownload)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

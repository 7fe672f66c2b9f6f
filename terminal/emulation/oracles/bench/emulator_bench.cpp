// Throughput of our interpreter against libvterm on the same generated workloads, in one
// run: plain ASCII lines, SGR-coloured text, cursor-addressed full-screen redraws,
// scrolling into the scrollback, UTF-8 text, text among NUL and BEL runs, cursor-addressed
// short writes, UTF-8 text in short runs, the REP and DECALN floods, DECALN and ED 2 in
// turn, and floods of the sequences that erase, scroll or move whole screens, regions,
// lines or cells, at 24×80, 50×200 and the largest screen the configuration allows
// (1000×1024). Both are fed the bytes in receive-sized chunks. After the usual benchmark
// output, a table gives MB/s of each and the ratio ours/libvterm per workload and size,
// and a second how much slower each of ours runs at the largest size than at the smallest.
//
// --workload_kb=N sets the bytes of each workload; --write_workloads=DIR writes the
// workloads of 24x80 into DIR as NAME.bin and ends (process_bench.sh times whole processes
// on them).
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/oracles/bench/workloads.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"

namespace {

// What a connection hands over at a time, and the lines both keep above the screen.
constexpr std::size_t kChunk = 4096;
constexpr int kScrollback = 1000;
// Bytes of each workload unless --workload_kb=N says otherwise (the smoke test's is small).
constexpr std::size_t kWorkloadSize = 1 << 20;

struct Size {
    int rows;
    int cols;
};
constexpr Size kSizes[] = {{24, 80}, {50, 200}, {1000, 1024}};

bool IsUtf8(const std::string& workload) {
    return workload == "utf8_text" || workload == "utf8_short_runs";
}

void FeedOurs(benchmark::State& state, const std::string& bytes, Size size, bool utf8,
              bool jumpScroll = false) {
    FakeSessionSettings settings;
    settings.rows = size.rows;
    settings.columns = size.cols;
    settings.scrollback = kScrollback;
    settings.encoding = utf8 ? TestEncoding::Utf8 : TestEncoding::Ansi;
    FakeSession session(settings);
    session.options.jumpScroll = jumpScroll;
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session);
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
            session.Feed(std::string_view{bytes}.substr(at, kChunk));
            emulator->RunReceived(session);
        }
        benchmark::DoNotOptimize(session.GetScreen().GetCursorRow());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// libvterm's scrollback: the lines it pushes are copied into a ring, as a terminal that
// keeps them would.
struct VtermScrollback {
    std::vector<VTermScreenCell> cells;
    int cols = 0;
    int next = 0;
};

int PushLine(int cols, const VTermScreenCell* cells, void* user) {
    auto* scrollback = static_cast<VtermScrollback*>(user);
    const int copied = cols < scrollback->cols ? cols : scrollback->cols;
    std::memcpy(&scrollback->cells[static_cast<std::size_t>(scrollback->next) *
                                   static_cast<std::size_t>(scrollback->cols)],
                cells, sizeof(VTermScreenCell) * static_cast<std::size_t>(copied));
    scrollback->next = (scrollback->next + 1) % kScrollback;
    return 1;
}

void DropOutput(const char*, size_t, void*) {}

void FeedVterm(benchmark::State& state, const std::string& bytes, Size size, bool utf8) {
    VTerm* vterm = vterm_new(size.rows, size.cols);
    vterm_set_utf8(vterm, utf8 ? 1 : 0);
    vterm_output_set_callback(vterm, &DropOutput, nullptr);
    VTermScreen* screen = vterm_obtain_screen(vterm);
    VtermScrollback scrollback;
    scrollback.cols = size.cols;
    scrollback.cells.resize(static_cast<std::size_t>(kScrollback) *
                            static_cast<std::size_t>(size.cols));
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.sb_pushline = &PushLine;
        return c;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, &scrollback);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
            const std::size_t length = std::min(kChunk, bytes.size() - at);
            vterm_input_write(vterm, bytes.data() + at, length);
        }
        vterm_screen_flush_damage(screen);
        VTermPos cursor{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm), &cursor);
        benchmark::DoNotOptimize(cursor.row);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    vterm_free(vterm);
}

// Keeps the bytes per second of every run, by name, for the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const auto found = run.counters.find("bytes_per_second");
                if (found != run.counters.end()) {
                    rates_[run.benchmark_name()] = found->second.value;
                }
            }
        }
    }

    void PrintTable(const std::vector<std::string>& workloads) const {
        std::printf("\n%-16s %-9s %12s %14s %8s\n", "workload", "size", "ours MB/s",
                    "libvterm MB/s", "ratio");
        for (const Size& size : kSizes) {
            const std::string suffix =
                "/" + std::to_string(size.rows) + "x" + std::to_string(size.cols);
            for (const std::string& workload : workloads) {
                const auto ours = rates_.find("ours/" + workload + suffix);
                if (ours == rates_.end()) {
                    continue;
                }
                const auto theirs = rates_.find("libvterm/" + workload + suffix);
                if (theirs == rates_.end()) {
                    std::printf("%-16s %-9s %12.1f %14s %8s\n", workload.c_str(),
                                suffix.c_str() + 1, ours->second / 1e6, "-", "-");
                    continue;
                }
                std::printf("%-16s %-9s %12.1f %14.1f %7.2fx\n", workload.c_str(),
                            suffix.c_str() + 1, ours->second / 1e6, theirs->second / 1e6,
                            ours->second / theirs->second);
            }
        }
    }

    // How much slower each workload runs at the largest size than at the smallest: a flood
    // whose cost follows the screen's size shows a large factor, one held once for the
    // whole screen stays near 1.
    void PrintGrowth(const std::vector<std::string>& workloads) const {
        const auto suffix = [](const Size& size) {
            return "/" + std::to_string(size.rows) + "x" + std::to_string(size.cols);
        };
        const std::string smallest = suffix(kSizes[0]);
        const std::string largest = suffix(kSizes[std::size(kSizes) - 1]);
        std::printf("\n%-16s %22s\n", "workload", "slowdown largest/smallest");
        for (const std::string& workload : workloads) {
            const auto small = rates_.find("ours/" + workload + smallest);
            const auto large = rates_.find("ours/" + workload + largest);
            if (small != rates_.end() && large != rates_.end() && large->second > 0) {
                std::printf("%-16s %21.2fx\n", workload.c_str(), small->second / large->second);
            }
        }
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

// Writes the workloads of the first size into the folder, one file NAME.bin each, for
// timing whole processes on them (process_bench.sh); false when one cannot be written.
bool WriteWorkloads(const std::string& folder, std::size_t size) {
    for (const oracles::Workload& workload :
         oracles::MakeWorkloads(kSizes[0].rows, kSizes[0].cols, size)) {
        const std::string path = folder + "/" + workload.name + ".bin";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written =
            file != nullptr && std::fwrite(workload.bytes.data(), 1, workload.bytes.size(), file) ==
                                   workload.bytes.size();
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "emulator_bench: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

int main(int argc, char** argv) {
    // Our own options, taken out before the benchmark library reads the rest.
    std::size_t workloadSize = kWorkloadSize;
    std::string workloadFolder;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::string prefix = "--workload_kb=";
        const std::string writePrefix = "--write_workloads=";
        if (argument.rfind(writePrefix, 0) == 0) {
            workloadFolder = argument.substr(writePrefix.size());
        } else if (argument.rfind(prefix, 0) == 0) {
            const long kilobytes = std::strtol(argument.c_str() + prefix.size(), nullptr, 10);
            if (kilobytes < 1 || kilobytes > 1 << 16) {
                std::fprintf(stderr, "emulator_bench: --workload_kb must be 1 to 65536\n");
                return 2;
            }
            workloadSize = static_cast<std::size_t>(kilobytes) * 1024;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!workloadFolder.empty()) {
        return WriteWorkloads(workloadFolder, workloadSize) ? 0 : 1;
    }

    std::vector<std::string> workloadNames;
    // The workloads live as long as the benchmarks that refer to them.
    static std::vector<std::vector<oracles::Workload>> workloads;
    for (const Size& size : kSizes) {
        workloads.push_back(oracles::MakeWorkloads(size.rows, size.cols, workloadSize));
        const std::string suffix =
            "/" + std::to_string(size.rows) + "x" + std::to_string(size.cols);
        for (const oracles::Workload& workload : workloads.back()) {
            const bool utf8 = IsUtf8(workload.name);
            const std::string* bytes = &workload.bytes;
            benchmark::RegisterBenchmark(("ours/" + workload.name + suffix).c_str(),
                                         [bytes, size, utf8](benchmark::State& state) {
                                             FeedOurs(state, *bytes, size, utf8);
                                         });
            if (workload.name == "sgr_coloured") {
                // Coloured lines that scroll, with jump scroll's scan ahead on.
                benchmark::RegisterBenchmark(("ours_jump_scroll/" + workload.name + suffix).c_str(),
                                             [bytes, size, utf8](benchmark::State& state) {
                                                 FeedOurs(state, *bytes, size, utf8, true);
                                             });
            }
            if (workload.compared) {
                benchmark::RegisterBenchmark(("libvterm/" + workload.name + suffix).c_str(),
                                             [bytes, size, utf8](benchmark::State& state) {
                                                 FeedVterm(state, *bytes, size, utf8);
                                             });
            }
        }
    }
    for (const oracles::Workload& workload : workloads.front()) {
        workloadNames.push_back(workload.name);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable(workloadNames);
    reporter.PrintGrowth(workloadNames);
    benchmark::Shutdown();
    return 0;
}

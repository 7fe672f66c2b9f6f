// A benchmark reporter that checks how a case's cost grows with its size: it keeps the real
// time per item of every run of a case named "Case/size", and after the run tells, for
// each case, the time per item at every size and its growth from the smallest size to the
// largest. A cost that grows with the square of the size passes a small bound by far (ten
// times the time per item at ten times the size); a linear one stays well below it.
// RunGrowthBenchmarks is the whole main of such a benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

class GrowthReporter : public benchmark::ConsoleReporter {
public:
    // `sizes` runs of every case are expected; `item` names what a size counts.
    GrowthReporter(std::size_t sizes, double maxGrowth, const char* item)
        : sizes_(sizes), maxGrowth_(maxGrowth), item_(item) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            if (slash == std::string::npos) {
                continue;
            }
            const int size = std::stoi(name.substr(slash + 1));
            perItem_[name.substr(0, slash)][size] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) / size;
        }
    }

    // Prints the times and growths; false when a growth passes the bound or a case misses
    // a size.
    bool CheckGrowth() const {
        bool linear = true;
        for (const auto& [name, times] : perItem_) {
            std::printf("\n%s, time per %s:", name.c_str(), item_);
            for (const auto& [size, time] : times) {
                std::printf(" %d: %.3f us", size, time * 1e6);
            }
            if (times.size() != sizes_) {
                std::printf(" (sizes missing)\n");
                linear = false;
                continue;
            }
            const double growth = times.rbegin()->second / times.begin()->second;
            const bool within = growth <= maxGrowth_;
            std::printf("; growth %.2f (at most %.2f)%s\n", growth, maxGrowth_,
                        within ? "" : ": NOT LINEAR");
            linear = linear && within;
        }
        return linear;
    }

private:
    std::size_t sizes_;
    double maxGrowth_;
    const char* item_;
    // Case name -> size -> seconds per item.
    std::map<std::string, std::map<int, double>> perItem_;
};

// One case of a growth benchmark: its name and its function, run once per size.
using GrowthCase = std::pair<const char*, void (*)(benchmark::State&)>;

// Runs every case at every size (smallest first), in milliseconds, then checks the growth:
// the exit status of a benchmark's main (1 when a growth passes `maxGrowth`).
inline int RunGrowthBenchmarks(int argc, char** argv, std::span<const GrowthCase> cases,
                               std::span<const int> sizes, double maxGrowth, const char* item) {
    for (const auto& [name, run] : cases) {
        auto* benchmark = benchmark::RegisterBenchmark(name, run);
        for (const int size : sizes) {
            benchmark->Arg(size);
        }
        benchmark->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GrowthReporter reporter(sizes.size(), maxGrowth, item);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool linear = reporter.CheckGrowth();
    benchmark::Shutdown();
    return linear ? 0 : 1;
}

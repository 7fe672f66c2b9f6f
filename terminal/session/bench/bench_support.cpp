// The settings and the rate reporter of the session's benchmarks.
#include "terminal/session/bench/bench_support.h"

#include <filesystem>

#include "linkdesk/config/global_config.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"

namespace {

// Installs an INI file store and a protocol row for a benchmark run, and collects the rates it
// reports. The store lives in a function static because the getter is a lambda without captures
// and must reach it from there.
std::unique_ptr<YIniFileStoreFactory>& BenchStore() {
    static std::unique_ptr<YIniFileStoreFactory> store;
    return store;
}

}  // namespace

BenchSettings::BenchSettings(const std::string& folder, const char16_t* protocol,
                             ConnectionFactory factory) {
    std::filesystem::create_directories(folder + "/config");
    BenchStore() =
        std::make_unique<YIniFileStoreFactory>(YUnicodeString((folder + "/config").c_str()));
    SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return BenchStore().get(); });
    ConnectProtocolTableElement row;
    row.protocolName = protocol;
    row.createConnection = factory;
    GetConnectProtocolTable().Add(row);
}

BenchSettings::~BenchSettings() {
    // The store goes last, after the global configuration and the getter that could still hand it
    // out.
    ResetGlobalConfig();
    SetProfileStoreFactoryGetter(nullptr);
    BenchStore().reset();
}

void RateReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto found = run.counters.find("bytes_per_second");
        // Leaves out aggregates such as means, and failed runs, so Rate finds nothing for a failed
        // benchmark.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
            found != run.counters.end()) {
            // The bare registered name, without suffixes such as "/iterations:1"; a repeated run
            // overwrites the earlier rate.
            rates_[run.run_name.function_name] = found->second.value;
        }
    }
}

std::optional<double> RateReporter::Rate(const std::string& name) const {
    const auto found = rates_.find(name);
    return found != rates_.end() ? std::optional<double>(found->second) : std::nullopt;
}

// What the session's benchmarks share: the settings of a run (a configuration folder of the
// run installed as the default store, and the protocol row that makes the benchmark's
// connection) and a reporter that keeps each benchmark's rate for the ratio line printed
// after the usual output.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/protocol_table.h"

class YIniFileStoreFactory;

class BenchSettings {
public:
    // Settings from `folder`/config (made here); sessions of `protocol` get their connection
    // from `factory`. The store and the global configuration are let go at the end.
    BenchSettings(const std::string& folder, const char16_t* protocol, ConnectionFactory factory);
    BenchSettings(const BenchSettings&) = delete;
    BenchSettings& operator=(const BenchSettings&) = delete;
    ~BenchSettings();
};

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The bytes per second of the benchmark registered under that name; none when it did
    // not run or failed.
    std::optional<double> Rate(const std::string& name) const;

private:
    std::map<std::string, double> rates_;
};

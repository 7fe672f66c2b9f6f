// Loading INI values files through a key: the time per value of a file of 20,000 and of
// 200,000 values. Loading is linear when the two stay about the same ("per_value", in
// seconds); a search per value read made the larger ten times as slow per value.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text.h"
#include "profile/ini_file_store.h"
#include "profile/tests/ini_large_values.h"

namespace {

YUnicodeString Utf16(const std::string& utf8) {
    return YUnicodeString(platform::ToUtf16(utf8, platform::CP_UTF8).c_str());
}

// A values file of `count` values in a fresh temporary folder, removed afterwards.
class LargeValuesFile {
public:
    explicit LargeValuesFile(int count) {
        std::string folder = (std::filesystem::temp_directory_path() / "ini_bench.XXXXXX").string();
        if (::mkdtemp(folder.data()) != nullptr) {
            folder_ = folder;
            std::ofstream(folder_ + "/Large.ini", std::ios::binary)
                << ini_test::LargeValuesText(count);
        }
    }
    ~LargeValuesFile() {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    LargeValuesFile(const LargeValuesFile&) = delete;
    LargeValuesFile& operator=(const LargeValuesFile&) = delete;

    bool IsMade() const { return !folder_.empty(); }
    // The folder of the key whose values file it is.
    YUnicodeString KeyFolder() const { return Utf16(folder_ + "/Large"); }

private:
    std::string folder_;
};

void LoadValuesFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const LargeValuesFile file(count);
    if (!file.IsMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const YUnicodeString last = Utf16(ini_test::LargeValueName(count - 1));
    for (auto _ : state) {
        YIniFileKey key(file.KeyFolder(), true, nullptr);
        platform::DWORD value = 0;
        if (!key.GetDword(last, value)) {
            state.SkipWithError("the last value was not read");
            break;
        }
    }
    state.counters["per_value"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadValuesFile)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

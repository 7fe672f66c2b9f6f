// Loading the file types of class roots of 2,000, 6,000 and 20,000 extensions, one class
// for every four extensions, so that types merge as they do on a real desktop
// ("LoadFileTypes"). The peer in the same run, "EnumerateClassRoot", only lists the class
// root's keys and reads each extension's class, so the manager's own share reads as the
// ratio of the two.
//
// Both should take time in proportion to the number of extensions. After the usual output
// the run prints, for each, the time per extension at every size and its growth from the
// smallest size to the largest; it fails (exit status 1) when that growth passes
// kMaxGrowth, which a cost that grows with the square of the size (ten times the time per
// extension at ten times the size) passes by far, and a linear one stays well below.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "linkdesk/connect/file_type_manager.h"
#include "platform/module.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_test_hooks.h"
#include "platform/tests/growth_reporter.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"

namespace {

const platform::HMODULE fileTypesBenchModule = platform::RegisterModule(
    u"file_types_bench", &fileTypesBenchModule, true, {&kFoundationMessages});

// A registry root holding a class root of `extensions` extensions, and an empty
// configuration folder whose store already has "File Types" (so that constructing a manager
// loads nothing and stores nothing).
class ClassRoot {
public:
    explicit ClassRoot(int extensions) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "file-types-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        const std::string hiveFolder = root_ + "/registry/HKEY_CLASSES_ROOT";
        std::filesystem::create_directories(hiveFolder);
        std::ofstream hive(hiveFolder + "/hive.txt", std::ios::binary);
        hive << "ONDREL REGISTRY 1\n";
        for (int i = 0; i < extensions; ++i) {
            hive << "[.x" << i << "]\n@=sz:\"type" << i / 4 << "\"\n\"Content Type\"=sz:\""
                 << (i % 2 == 0 ? "text/plain" : "application/octet-stream") << "\"\n";
        }
        for (int i = 0; i < (extensions + 3) / 4; ++i) {
            hive << "[type" << i << "]\n@=sz:\"Type " << i << "\"\n[type" << i
                 << "\\DefaultIcon]\n@=sz:\"/usr/share/icons/t" << i << ".png,0\"\n";
        }
        hive.close();
        for (const std::string& folder : {root_ + "/registry", hiveFolder}) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        }
        std::filesystem::create_directories(root_ + "/config/File Types");
        setenv("ONDREL_REGISTRY_ROOT", (root_ + "/registry").c_str(), 1);
        platform::ResetRegistryForTesting();
        factory_ = std::make_unique<YIniFileStoreFactory>(
            YUnicodeString(platform::ToUtf16(root_ + "/config", platform::CP_UTF8).c_str()));
        Installed() = factory_.get();
        SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return Installed(); });
    }
    ~ClassRoot() {
        SetProfileStoreFactoryGetter(nullptr);
        platform::ResetRegistryForTesting();
        unsetenv("ONDREL_REGISTRY_ROOT");
        std::filesystem::remove_all(root_);
    }
    ClassRoot(const ClassRoot&) = delete;
    ClassRoot& operator=(const ClassRoot&) = delete;

private:
    static YIniFileStoreFactory*& Installed() {
        static YIniFileStoreFactory* factory = nullptr;
        return factory;
    }

    std::string root_;
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

void LoadFileTypes(benchmark::State& state) {
    const ClassRoot root(static_cast<int>(state.range(0)));
    FileTypeManager types;
    for (auto _ : state) {
        types.ResetToWindowsDefaults();
        benchmark::DoNotOptimize(types.GetDefinitionCount());
    }
}

void EnumerateClassRoot(benchmark::State& state) {
    const ClassRoot root(static_cast<int>(state.range(0)));
    std::vector<platform::BYTE> data(1024);
    for (auto _ : state) {
        platform::HKEY classes = nullptr;
        platform::RegOpenKeyExW(platform::HKEY_CLASSES_ROOT, nullptr, 0, platform::KEY_READ,
                                &classes);
        char16_t name[261];
        int read = 0;
        for (platform::DWORD index = 0;; ++index) {
            platform::DWORD length = 261;
            if (platform::RegEnumKeyExW(classes, index, name, &length, nullptr, nullptr, nullptr,
                                        nullptr) != 0) {
                break;
            }
            platform::HKEY key = nullptr;
            if (platform::RegOpenKeyExW(platform::HKEY_CLASSES_ROOT, name, 0,
                                        platform::KEY_QUERY_VALUE, &key) == 0) {
                platform::DWORD size = static_cast<platform::DWORD>(data.size());
                read += platform::RegQueryValueExW(key, nullptr, nullptr, nullptr, data.data(),
                                                   &size) == 0;
                platform::RegCloseKey(key);
            }
        }
        platform::RegCloseKey(classes);
        benchmark::DoNotOptimize(read);
    }
}

// The sizes every case runs at, smallest first.
constexpr int kSizes[] = {2000, 6000, 20000};
// The most the time per extension may grow from the smallest size to the largest.
constexpr double kMaxGrowth = 2.5;

const GrowthCase kCases[] = {
    {"LoadFileTypes", &LoadFileTypes},
    {"EnumerateClassRoot", &EnumerateClassRoot},
};

}  // namespace

int main(int argc, char** argv) {
    return RunGrowthBenchmarks(argc, argv, kCases, kSizes, kMaxGrowth, "extension");
}

// The session database over the INI store: listing every session of databases of 1,000 and
// 10,000 sessions kept in nested folders (10 folders of 10 subfolders), with small (5
// values) and large (100 values) session files, and loading every session's configuration.
// "per_session" is the time per listed or loaded session in seconds; listing reads the
// folders and their order records, never a session file, so the large files cost no more
// than the small ones. Also the time to insert one
// session into a single folder that already holds 1,000 or 10,000 sessions: the store
// looks a new name up in its whole folder and the order record lists the folder, so one
// insertion grows with the folder and filling one folder grows with its square.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/counted_object.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"
#include "profile/profile_data.h"

namespace {

YUnicodeString Utf16(const std::string& utf8) {
    return YUnicodeString(platform::ToUtf16(utf8, platform::CP_UTF8).c_str());
}

// A configuration folder in a fresh temporary folder, installed as the default store.
class BenchConfigFolder {
public:
    BenchConfigFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sdb-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ + "/Sessions");
        factory_ = std::make_unique<YIniFileStoreFactory>(Utf16(root_));
        Installed() = factory_.get();
        SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return Installed(); });
    }
    ~BenchConfigFolder() {
        SetProfileStoreFactoryGetter(nullptr);
        std::filesystem::remove_all(root_);
    }

    // A session file written directly, with `values` string values.
    void WriteSession(const std::string& path, int values) const {
        std::ofstream out(root_ + "/Sessions/" + path + ".ini", std::ios::binary);
        out << "\xEF\xBB\xBF"
            << "D:\"Is Session\"=00000001\r\n";
        for (int i = 0; i < values; ++i) {
            out << "S:\"Option " << i << "\"=a value of some length for option " << i << "\r\n";
        }
    }
    void MakeFolder(const std::string& path) const {
        std::filesystem::create_directories(root_ + "/Sessions/" + path);
    }

private:
    static YIniFileStoreFactory*& Installed() {
        static YIniFileStoreFactory* factory = nullptr;
        return factory;
    }
    std::string root_;
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

// 10 folders of 10 subfolders, the sessions spread evenly over the subfolders; every folder
// gets its order record, as the connect dialog leaves them.
void FillNested(BenchConfigFolder& folder, int sessions, int values) {
    SessionDatabase db;
    for (int i = 0; i < sessions; ++i) {
        const int leaf = i % 100;
        const std::string path =
            "Folder " + std::to_string(leaf / 10) + "/Sub " + std::to_string(leaf % 10);
        folder.MakeFolder(path);
        folder.WriteSession(path + "/Session " + std::to_string(i), values);
    }
    for (int top = 0; top < 10; ++top) {
        const std::string name = "Folder " + std::to_string(top);
        db.IsExpanded(Utf16(name), true);
        for (int sub = 0; sub < 10; ++sub) {
            db.IsExpanded(Utf16(name + "\\Sub " + std::to_string(sub)), true);
        }
    }
    db.IsExpanded(YUnicodeString(), true);
}

void ListSessions(benchmark::State& state) {
    BenchConfigFolder folder;
    const int sessions = static_cast<int>(state.range(0));
    FillNested(folder, sessions, static_cast<int>(state.range(1)));
    SessionDatabase db;
    YStringArray paths;
    paths.Add(YUnicodeString());
    for (auto _ : state) {
        YStringArray found;
        YStringArray missing;
        db.ExpandPaths(paths, found, missing);
        if (found.GetSize() != sessions) {
            state.SkipWithError("not every session was listed");
            break;
        }
        benchmark::DoNotOptimize(found.GetData());
    }
    state.counters["per_session"] = benchmark::Counter(
        static_cast<double>(sessions),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ListSessions)
    ->Args({1000, 5})
    ->Args({1000, 100})
    ->Args({10000, 5})
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond);

void EnumAllSessions(benchmark::State& state) {
    BenchConfigFolder folder;
    const int sessions = static_cast<int>(state.range(0));
    FillNested(folder, sessions, 100);
    for (auto _ : state) {
        int count = 0;
        SessionDatabase::EnumAllSessions(
            [](YProfileKey&, const YUnicodeString&, const YUnicodeString&, void* context) {
                ++*static_cast<int*>(context);
            },
            &count);
        benchmark::DoNotOptimize(count);
    }
    state.counters["per_session"] = benchmark::Counter(
        static_cast<double>(sessions),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EnumAllSessions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Listing and loading every session: each one's configuration built from its key, as
// applying a change of the Default session to all sessions does.
void LoadAllSessions(benchmark::State& state) {
    BenchConfigFolder folder;
    const int sessions = static_cast<int>(state.range(0));
    FillNested(folder, sessions, 100);
    for (auto _ : state) {
        int count = 0;
        SessionDatabase::EnumAllSessions(
            [](YProfileKey& key, const YUnicodeString&, const YUnicodeString& name, void* context) {
                YUnknownPointer<ISessionConfig> config(CreateSessionConfig(name, &key), true);
                if (config.Get() != nullptr) {
                    ++*static_cast<int*>(context);
                }
            },
            &count);
        if (count != sessions) {
            state.SkipWithError("not every session was loaded");
            break;
        }
    }
    state.counters["per_session"] = benchmark::Counter(
        static_cast<double>(sessions),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadAllSessions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The smallest configuration the database can insert: "Is Session" and a host.
class BenchSessionConfig : public NullSessionConfig {
public:
    bool Save(YProfileKey* key, bool) override {
        return key->SetDword(u"Is Session", 1) && key->SetString(u"Hostname", u"host");
    }
    ISessionConfig* Clone() const override { return new BenchSessionConfig(*this); }
};

void InsertIntoOneFolder(benchmark::State& state) {
    BenchConfigFolder folder;
    const int sessions = static_cast<int>(state.range(0));
    folder.MakeFolder("Flat");
    for (int i = 0; i < sessions; ++i) {
        folder.WriteSession("Flat/Session " + std::to_string(i), 5);
    }
    SessionDatabase db;
    db.IsExpanded(u"Flat", true);
    YUnknownPointer<ISessionConfig> config(new BenchSessionConfig(), true);
    for (auto _ : state) {
        if (!db.InsertSession(u"Flat", u"New session", config.Get(), u"", true)) {
            state.SkipWithError("the insertion failed");
            break;
        }
        state.PauseTiming();
        db.Remove(u"Flat\\New session");
        state.ResumeTiming();
    }
}
BENCHMARK(InsertIntoOneFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The store's part of an insertion: whether a new name exists in a folder of that size.
void LookUpNewName(benchmark::State& state) {
    BenchConfigFolder folder;
    folder.MakeFolder("Flat");
    for (int i = 0; i < state.range(0); ++i) {
        folder.WriteSession("Flat/Session " + std::to_string(i), 5);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(SessionDatabase::Exists(u"Flat", u"New session"));
    }
}
BENCHMARK(LookUpNewName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

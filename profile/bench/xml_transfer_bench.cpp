// Exporting and importing sessions through the XML-file store: the time per session of an
// export followed by an import of 200 and of 2,000 sessions ("per_session", in seconds),
// kept in folders of 50 as users keep them (the INI store looks a new key up in its whole
// folder). The cost grows linearly when the two stay about the same.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/text.h"
#include "profile/import_export_settings.h"
#include "profile/ini_file_store.h"

namespace {

YUnicodeString Utf16(const std::string& utf8) {
    return YUnicodeString(platform::ToUtf16(utf8, platform::CP_UTF8).c_str());
}

// Session 49 is the last in "Folder 0" and session 50 the first in "Folder 1". The run of 200 thus
// fills 4 folders and the run of 2,000 fills 40, with the number of sessions per folder the same
// in both.
constexpr int kSessionsPerFolder = 50;

YUnicodeString SessionName(int index) {
    YUnicodeString name;
    name.Format(u"Session %1!d!", index);
    return name;
}

YUnicodeString FolderName(int index) {
    YUnicodeString name;
    name.Format(u"Folder %1!d!", index / kSessionsPerFolder);
    return name;
}

// Opens "Sessions", the folder and the session, one name per step as the XML store needs.
struct SessionKey {
    SessionKey(YProfileKey& root, int index)
        : sessions(root, u"Sessions"),
          folder(sessions, FolderName(index)),
          key(folder, SessionName(index)) {}
    // The declaration order matters: members are initialised in this order, and each key is opened
    // from the one before it.
    YProfileKey sessions;
    YProfileKey folder;
    YProfileKey key;
};

// Copies the values of every session between the live store and the document.
class SessionsTransfer : public YImportExportSettings {
public:
    // The factory is borrowed and must outlive this object, because ImportSettings opens its store
    // from it.
    SessionsTransfer(YProfileStoreFactory* factory, int count)
        : YImportExportSettings(factory, u"Global", u"Ondrel", u"6.0"),
          count_(count),
          factory_(factory) {}

protected:
    void PrepareLog(YFileDestination&) override {}
    bool BeginTransfer(const YCategorySet&) override { return false; }
    void EndTransfer() override {}
    // Runs from the document to the live configuration. No live store is passed in, so one is
    // opened from the factory and lasts until the return.
    bool ImportSettings(const YCategorySet&, YProfileKey& documentKey, const YUnicodeString&,
                        const YUnicodeString&) override {
        YProfileStore live(factory_);
        for (int i = 0; i < count_; ++i) {
            SessionKey from(documentKey, i);
            SessionKey to(live.GetRootKey(), i);
            Copy(from.key, to.key);
        }
        return true;
    }
    void ImportExtra(const YCategorySet&, YProfileKey&) override {}
    void GetImportFileNames(const YCategorySet&, YNameSet&) override {}
    void OnFileImported(const YUnicodeString&, const YUnicodeString&) override {}
    void GetFolderSecurity(YSecurityDescriptor&) override {}
    void OnSettingsImported() override {}
    // The mirror of ImportSettings: the same session indexes and the same Copy, with the live
    // store as the source.
    void ExportSettings(const YCategorySet&, YProfileStore& liveStore, YProfileKey& documentKey,
                        const YUnicodeString&) override {
        for (int i = 0; i < count_; ++i) {
            SessionKey from(liveStore.GetRootKey(), i);
            SessionKey to(documentKey, i);
            Copy(from.key, to.key);
        }
    }
    void ExportExtra(const YCategorySet&, YProfileKey&) override {}
    void GetExportFiles(const YCategorySet&, YNameSet&) override {}

public:
    // Writes the values that Copy carries over. A value added here must be added there too, or it
    // is left out of the measured transfer.
    static void Fill(YProfileKey& key, int index) {
        const platform::BYTE bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        key.SetString(u"Hostname", SessionName(index));
        key.SetString(u"Username", u"user");
        key.SetDword(u"Port", 22);
        key.SetDword(u"Rows", 24);
        key.SetDword(u"Cols", 80);
        key.SetBinary(u"Window Placement", bytes, sizeof(bytes));
    }

private:
    // A value the source does not hold is skipped, leaving the target as it was.
    static void Copy(YProfileKey& from, YProfileKey& to) {
        YUnicodeString text;
        platform::DWORD number = 0;
        platform::BYTE bytes[16];
        // Goes in as the capacity of the buffer, 16 bytes, which is exactly the length Fill
        // writes; a longer placement there needs a larger buffer here.
        platform::DWORD size = sizeof(bytes);
        for (const char16_t* name : {u"Hostname", u"Username"}) {
            if (from.GetString(name, text)) {
                to.SetString(name, text);
            }
        }
        for (const char16_t* name : {u"Port", u"Rows", u"Cols"}) {
            if (from.GetDword(name, number)) {
                to.SetDword(name, number);
            }
        }
        if (from.GetBinary(u"Window Placement", bytes, size)) {
            to.SetBinary(u"Window Placement", bytes, size);
        }
    }

    int count_;
    YProfileStoreFactory* factory_;
};

// A live configuration of `count` sessions and an empty one, in a fresh temporary folder.
class SessionFolders {
public:
    // mkdtemp replaces the X's in place, so it needs the writable buffer of a local string.
    explicit SessionFolders(int count) {
        std::string folder = (std::filesystem::temp_directory_path() / "xml_bench.XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) {
            return;
        }
        // Set only once the folder exists: an empty folder_ is what IsMade reports as failure and
        // what stops the destructor from removing anything.
        folder_ = folder;
        std::filesystem::create_directory(folder_ + "/live");
        // This factory, the store and the keys are gone when the constructor ends; the benchmark
        // opens the finished folder through a factory of its own.
        YIniFileStoreFactory factory(Utf16(folder_ + "/live"));
        YProfileStore store(&factory);
        YProfileKey global(store.GetRootKey(), u"Global");
        global.SetDword(u"Port", 1);
        for (int i = 0; i < count; ++i) {
            SessionKey session(store.GetRootKey(), i);
            SessionsTransfer::Fill(session.key, i);
        }
    }
    ~SessionFolders() {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    // A copy would remove the folder while the other object still uses it.
    SessionFolders(const SessionFolders&) = delete;
    SessionFolders& operator=(const SessionFolders&) = delete;

    bool IsMade() const { return !folder_.empty(); }
    std::string Folder() const { return folder_; }

private:
    std::string folder_;
};

// Each iteration exports all sessions from "live" to one document and imports that document into
// "other". Filling the live configuration comes before the loop and is not timed.
void ExportAndImportSessions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const SessionFolders folders(count);
    if (!folders.IsMade()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    YIniFileStoreFactory live(Utf16(folders.Folder() + "/live"));
    YCategorySet categories(kTransferSetBuckets);
    categories.SetAt(YString("global"), true);
    for (auto _ : state) {
        // Every iteration must import into an empty folder; otherwise the later ones would
        // overwrite sessions instead of creating them. In the first iteration there is nothing to
        // remove, which is no error. The clearing itself stays out of the measured time.
        state.PauseTiming();
        std::filesystem::remove_all(folders.Folder() + "/other");
        std::filesystem::create_directory(folders.Folder() + "/other");
        std::filesystem::remove(folders.Folder() + "/export.xml");
        state.ResumeTiming();
        // Made anew after the folder is cleared, so that no factory lives on from the iteration
        // before.
        YIniFileStoreFactory other(Utf16(folders.Folder() + "/other"));
        YReportMessageParams report;
        SessionsTransfer exporter(&live, count);
        SessionsTransfer importer(&other, count);
        // The import reads what the export has just written, so it runs only when the export
        // succeeded.
        if (!exporter.Export(Utf16(folders.Folder() + "/export"), categories, report) ||
            !importer.Import(Utf16(folders.Folder() + "/export"), categories, YUnicodeString(),
                             report)) {
            state.SkipWithError("the export or the import failed");
            break;
        }
    }
    // The rate is count times iterations divided by the time, and kInvert turns it into seconds
    // per session: 200 sessions in 10 iterations taking 4 seconds are 500 per second, shown as
    // 0.002.
    state.counters["per_session"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ExportAndImportSessions)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

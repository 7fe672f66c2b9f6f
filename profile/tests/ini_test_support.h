// Shared by the INI store's tests: a temporary configuration folder with keys opened on
// it, the committed fixture files, reading a values file's bytes back as values, and a
// router that records published reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/report_router.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"
#include "profile/ini_values_file.h"

namespace ini_test {

inline YUnicodeString U(const std::string& utf8) {
    const std::u16string text = platform::ToUtf16(utf8, platform::CP_UTF8);
    return ToYUnicodeString(text);
}

inline std::string Utf8(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

// A values file that holds one value, a = 1.
inline const std::string kOneValueFile =
    "\xEF\xBB\xBF"
    "D:\"a\"=00000001\r\n";

inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / "ini" / name;
}

inline std::string ReadNative(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The values of a values file's bytes (UTF-8, with or without its byte-order mark).
inline std::unique_ptr<YIniFileValues> ParseValues(std::string bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        bytes.erase(0, 3);
    }
    auto values = std::make_unique<YIniFileValues>();
    YIniTextLines lines(U(bytes));
    ReadIniValues(lines, *values);
    return values;
}

// Records the code and topic of every report published on the thread.
class RecordingRouter : public YReportMessageRouter {
public:
    struct Seen {
        platform::DWORD code;
        platform::LONG topic;
    };
    void RouteReport(IReportMessageParams* report) override {
        seen.push_back({report->GetCode(), report->GetTopic()});
    }
    std::vector<Seen> seen;
};

// A configuration folder "config" in a fresh temporary folder, and keys on it.
class IniFolderTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::create_directory(Native("config"));
        current_ = &router_;
        SetThreadReportMessageRouterGetter(&CurrentRouter);
    }
    void TearDown() override {
        SetThreadReportMessageRouterGetter(nullptr);
        current_ = nullptr;
    }

    YUnicodeString Root() const { return Path("config"); }
    std::string Config(const std::string& name) const { return Native("config/" + name); }

    std::unique_ptr<YIniFileKey> Key(const std::string& path, bool readOnly = false,
                                     const YSecurityDescriptor* descriptor = nullptr) const {
        return std::make_unique<YIniFileKey>(YIniKeyPath(Root()).Child(U(path)), readOnly,
                                             descriptor);
    }
    void WriteConfig(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Config(name)).parent_path());
        WriteBytes("config/" + name, bytes);
    }
    std::string ReadConfig(const std::string& name) const { return ReadBytes("config/" + name); }

    // The names in a folder of the configuration, sorted.
    std::vector<std::string> FolderEntries(const std::string& name = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Config(name))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static YReportMessageRouter* CurrentRouter() { return current_; }

    RecordingRouter router_;
    static inline RecordingRouter* current_ = nullptr;
};

// The names (and kinds) a listing of the key gives, in order.
inline std::vector<std::string> List(YProfilePrivateKey& key, bool values,
                                     std::vector<YProfileValueKind>* kinds = nullptr) {
    std::vector<std::string> names;
    auto iterator = key.CreateIterator(values);
    YUnicodeString name;
    YProfileValueKind kind = YProfileValueOther;
    while (iterator->Next(name, kind)) {
        names.push_back(Utf8(name));
        if (kinds != nullptr) {
            kinds->push_back(kind);
        }
    }
    return names;
}

}  // namespace ini_test

// Shared by the tests of the session database and the folder order: a session
// configuration of string values standing in for the real one, installed as the
// database's factory, and a view of the session tree as the configuration folder holds it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/text.h"
#include "profile/profile_store.h"

// A session of string values; Save writes "Is Session" and every value.
class SessionDbTestConfig : public NullSessionConfig, public YProfileData {
public:
    std::map<std::u16string, std::u16string> values;

    bool IsModified() const override { return false; }
    void Checkpoint() override {}
    void Rollback() override {}
    void ApplyDelta(const YProfileData* source) override {
        if (const auto* other = dynamic_cast<const SessionDbTestConfig*>(source)) {
            for (const auto& [name, value] : other->values) {
                values[name] = value;
            }
        }
    }
    YProfileData* Lookup(int) override { return nullptr; }
    YProfileData* Lookup(const char16_t*) const override { return nullptr; }
    bool Save(YProfileKey* key, bool) override {
        bool saved = key->SetDword(u"Is Session", 1);
        for (const auto& [name, value] : values) {
            saved = key->SetString(name.c_str(), value.c_str()) && saved;
        }
        return saved;
    }
    ISessionConfig* Clone() const override { return new SessionDbTestConfig(*this); }

    // Reads every string value of the key.
    static ISessionConfig* Create(const char16_t* name, YProfileKey* key) {
        auto* config = new SessionDbTestConfig();
        config->SetSessionName(name);
        config->SetSessionPath(name);
        if (key != nullptr) {
            YProfileKeyIterator iterator(*key, true);
            YUnicodeString value;
            YProfileValueKind kind = YProfileValueOther;
            while (iterator.Next(value, kind)) {
                YUnicodeString text;
                if (kind == YProfileValueString && key->GetString(value, text)) {
                    config->values[static_cast<const char16_t*>(value)] =
                        static_cast<const char16_t*>(text);
                }
            }
        }
        return config;
    }
};

class SessionDbTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        SetSessionConfigFactory(&SessionDbTestConfig::Create);
    }
    void TearDown() override {
        SetSessionConfigFactory(nullptr);
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // Stores a session with its "Hostname" through the database.
    bool AddSession(const YUnicodeString& folder, const YUnicodeString& name, const char16_t* host,
                    bool sortFlag = false) {
        YUnknownPointer<ISessionConfig> config(SessionDbTestConfig::Create(name, nullptr), true);
        static_cast<SessionDbTestConfig*>(config.Get())->values[u"Hostname"] = host;
        return SessionDatabase(sortFlag).InsertSession(folder, name, config.Get(), u"", true);
    }

    // The session tree on disk, sorted: "F:Folder\Sub" for each folder and "S:Folder\Name=host"
    // for each session file (order records left out).
    std::vector<std::string> Tree() {
        std::vector<std::string> entries;
        const std::filesystem::path root = Native("config/Sessions");
        if (!std::filesystem::exists(root)) {
            return entries;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string path = std::filesystem::relative(entry.path(), root).string();
            std::replace(path.begin(), path.end(), '/', '\\');
            if (entry.is_directory()) {
                entries.push_back("F:" + path);
            } else if (entry.path().extension() == ".ini" &&
                       entry.path().stem() != "__FolderData__") {
                path.resize(path.size() - 4);
                entries.push_back("S:" + path + "=" + HostOf(entry.path()));
            }
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // The "Hostname" line of a session file ("?" when there is none).
    static std::string HostOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) {
                line.erase(0, 3);
            }
            const std::string prefix = "S:\"Hostname\"=";
            if (line.rfind(prefix, 0) == 0) {
                line = line.substr(prefix.size());
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                return line;
            }
        }
        return "?";
    }

    // The names of a folder's list as one text ("A,B,C").
    static std::string Joined(const YStringArray& names) {
        std::string text;
        for (int i = 0; i < names.GetSize(); ++i) {
            text += (i > 0 ? "," : "") +
                    platform::FromUtf16(static_cast<const char16_t*>(names[i]), platform::CP_UTF8);
        }
        return text;
    }
};

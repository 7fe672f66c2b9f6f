// Shared by the tests of firewalls and remote host settings: a configuration folder as the
// default store, a registry and a protection key of the test's own, policies set on demand
// and a scripted credential prompt that records what it was asked.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/credential_policies.h"
#include "linkdesk/values/tests/secret_test_support.h"
#include "net/firewall_credentials.h"
#include "platform/registry/tests/registry_fixture.h"

// One scripted answer of the credential prompt: OK with a text and the save box, or Cancel.
struct FirewallPromptAnswer {
    bool ok = true;
    const char16_t* text = u"";
    bool save = false;
};

// One request the prompt was asked.
struct FirewallPromptRequest {
    FirewallCredential which;
    bool saveAllowed;
};

class ScriptedFirewallPrompt : public IFirewallCredentialPrompt {
public:
    ScriptedFirewallPrompt() { previous_ = SetFirewallCredentialPrompt(this); }
    ~ScriptedFirewallPrompt() { SetFirewallCredentialPrompt(previous_); }
    ScriptedFirewallPrompt(const ScriptedFirewallPrompt&) = delete;
    ScriptedFirewallPrompt& operator=(const ScriptedFirewallPrompt&) = delete;

    // Cancel when no answer is left.
    bool AskFirewallCredential(FirewallCredential which, bool saveAllowed, YUnicodeString& text,
                               bool& save) override {
        requests.push_back({which, saveAllowed});
        if (answers.empty()) {
            return false;
        }
        const FirewallPromptAnswer answer = answers.front();
        answers.pop_front();
        text = answer.text;
        save = answer.save;
        return answer.ok;
    }

    std::deque<FirewallPromptAnswer> answers;
    std::vector<FirewallPromptRequest> requests;

private:
    IFirewallCredentialPrompt* previous_ = nullptr;
};

class FirewallFolderTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetCredentialPoliciesForTesting();
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        ResetCredentialPoliciesForTesting();
        ConfigFolderTest::TearDown();
    }

    // Sets an administrative policy value (0 forbids) in a machine key, by default the
    // maker's policy key.
    void SetPolicy(const char16_t* name, platform::DWORD value,
                   const char16_t* path = u"Software\\Policies\\Yorlith") {
        platform::HKEY key = nullptr;
        ASSERT_EQ(platform::RegCreateKeyExW(platform::HKEY_LOCAL_MACHINE, path, 0, nullptr, 0,
                                            platform::KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  0);
        ASSERT_EQ(platform::RegSetValueExW(key, name, 0, platform::REG_DWORD,
                                           reinterpret_cast<const platform::BYTE*>(&value), 4),
                  0);
        platform::RegCloseKey(key);
    }

    // A firewall definition file below "Firewalls".
    void StoreFirewall(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(Native("config/Firewalls"));
        Store("Firewalls/" + name + ".ini", bytes);
    }
    std::string StoredFirewall(const std::string& name) {
        return Stored("Firewalls/" + name + ".ini");
    }
    bool FirewallFileExists(const std::string& name) {
        return std::filesystem::exists(Native("config/Firewalls/" + name + ".ini"));
    }
    // Every file below the configuration folder with its bytes, to show that nothing changed.
    std::vector<std::pair<std::string, std::string>> ConfigurationFiles() {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Native("config"))) {
            const std::string path = entry.path().string();
            files.emplace_back(path, entry.is_regular_file()
                                         ? ReadBytes(path.substr(folder_.size() + 1))
                                         : std::string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    PrivateRegistry registry_;
    TempFolder keyFolder_;
    ProtectKeyOfUser user_{keyFolder_, "user"};
};

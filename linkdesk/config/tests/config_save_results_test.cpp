// What the saves of the configuration classes answer: true only when the values reached the
// configuration folder, the force the caller asked for, and a save that cannot seal a
// secret writing nothing rather than a file without it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/text_states.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// Sealing a secret fails or succeeds here through the mode bits of the key file alone, and writing
// a configuration file through the mode bits of that file. A test can therefore switch a failure
// on, watch a save refuse, switch it off and repeat the save with the same object.
class ConfigSaveTest : public FirewallFolderTest {
protected:
    void SetUp() override {
        FirewallFolderTest::SetUp();
        std::filesystem::create_directories(Native("config/Sessions"));
    }

    // The true makes the pointer take over the reference that comes with the new object, so no
    // Release is needed in the tests.
    static YUnknownPointer<SessionConfig> NewSession() {
        return YUnknownPointer<SessionConfig>(
            dynamic_cast<SessionConfig*>(CreateSessionConfig(u"S", nullptr)), true);
    }
    // The option must exist and be a text option: the results of GetOption and of the cast are
    // used without a check.
    static void SetText(SessionConfig& config, const char16_t* name, const char16_t* text) {
        dynamic_cast<YProfileString*>(config.GetOption(name))->SetValue(text);
    }
    static YUnknownPointer<FirewallConfig> NewFirewall() {
        return YUnknownPointer<FirewallConfig>(new FirewallConfig(YUnicodeString(u"F"), nullptr),
                                               true);
    }
    // The protection key exists but is refused (readable by others): nothing can be sealed.
    void RefuseProtectionKey() {
        // The same 32 bytes are written on each call, so refusing and then allowing the key
        // changes its mode but not its content. The temporary stream is closed at the end of its
        // statement, before the mode is set.
        const std::string key(32, 'k');
        std::ofstream(user_.Path(), std::ios::binary) << key;
        // A failed ASSERT in a helper leaves only the helper, so the calling test would go on
        // after recording the failure.
        ASSERT_EQ(chmod(user_.Path().c_str(), 0644), 0);
    }
    void AllowProtectionKey() { ASSERT_EQ(chmod(user_.Path().c_str(), 0600), 0); }
    // Mode 0444 takes the write permission from the owner as well, and 0644 gives it back.
    void SetReadOnly(const std::string& file, bool readOnly) {
        ASSERT_EQ(chmod(Native("config/" + file).c_str(), readOnly ? 0444 : 0644), 0);
    }
    // The line end is part of the search, so the whole rest of the line must match: a search for a
    // value "mine" does not accept "mine2".
    bool Holds(const std::string& file, const std::string& line) {
        return Stored(file).find(line + "\r\n") != std::string::npos;
    }
};

// One configuration class with a change the test can make and see in its file.
struct SavedConfiguration {
    const char* name;
    const char* file;
    // Makes the file with its first contents, so that there is something to compare with after a
    // refused save.
    std::function<bool()> create;
    // Sets the value and saves without force, answering what the save answered. It is called twice
    // with the same text.
    std::function<bool(const char16_t* text)> changeAndSave;
    const char* line;  // the changed value's line without its text
};

}  // namespace

// Each class goes through the same rounds: create the file, fail to change it while it is
// read-only, then succeed. A save that answered true without writing, or wrote and answered false,
// fails one of the checks.
TEST_F(ConfigSaveTest, ASaveAnswersWhetherItsValuesReachedTheFile) {
    // The table's functions hold references to these two objects, so both have to be declared
    // before it and outlive it.
    YUnknownPointer<SessionConfig> session = NewSession();
    YUnknownPointer<FirewallConfig> firewall = NewFirewall();
    const SavedConfiguration configurations[] = {
        {"global", "Global.ini", [] { return SaveGlobalConfig(true); },
         [](const char16_t* text) {
             GetGlobalConfig()->Set(opt::global::ConnectExpandPath, text);
             return SaveGlobalConfig(false);
         },
         "S:\"Connect Expand Path\"="},
        {"session", "Sessions/S.ini",
         [&] { return SessionDatabase().InsertSession(u"", u"S", session.Get(), u"", true); },
         [&](const char16_t* text) {
             SetText(*session.Get(), u"Title Bar", text);
             return SessionDatabase().Save(session.Get(), false);
         },
         "S:\"Title Bar\"="},
        {"firewall", "Firewalls/F.ini", [&] { return SaveFirewallConfig(*firewall.Get(), true); },
         [&](const char16_t* text) {
             firewall->Set(opt::FirewallAddress, text);
             return SaveFirewallConfig(*firewall.Get(), false);
         },
         "S:\"Firewall Address\"="},
    };
    for (const SavedConfiguration& c : configurations) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.create());
        const std::string before = Stored(c.file);

        // A read-only file is not replaced: the save says so and the file stays as it was.
        SetReadOnly(c.file, true);
        EXPECT_FALSE(c.changeAndSave(u"refused"));
        EXPECT_EQ(Stored(c.file), before);

        // Once the file may be written, the next save writes the change after all.
        SetReadOnly(c.file, false);
        // The text is the refused one and not a new one, so this covers a value the object already
        // held when the earlier save failed.
        EXPECT_TRUE(c.changeAndSave(u"refused"));
        EXPECT_TRUE(Holds(c.file, std::string(c.line) + "refused")) << Stored(c.file);
    }
}

// Both objects hold "mine" as an already stored value while the file is changed to "theirs" behind
// their back. The unforced save must leave "theirs" alone, and the forced one must put "mine"
// back.
TEST_F(ConfigSaveTest, AnExistingEntryIsSavedWithTheForceItsCallerAsksFor) {
    YUnknownPointer<SessionConfig> session = NewSession();
    SetText(*session.Get(), u"Title Bar", u"mine");
    ASSERT_TRUE(SessionDatabase().InsertSession(u"", u"S", session.Get(), u"", true));
    YUnknownPointer<FirewallConfig> created = NewFirewall();
    created->Set(opt::FirewallAddress, u"mine");
    ASSERT_TRUE(SaveFirewallConfig(*created.Get(), true));
    // The firewall is read back from its file, so its address counts as loaded and not as changed.
    // The session instead reaches that state through its own forced insert.
    YUnknownPointer<FirewallConfig> firewall(LoadFirewallConfig(YUnicodeString(u"F")), true);
    ASSERT_TRUE(firewall.IsValid());

    // Another writer changes a value this object holds unchanged.
    const struct {
        const char* file;
        const char16_t* key;
        const char16_t* name;
        std::function<bool(bool force)> save;
    } cases[] = {
        {"Sessions/S.ini", u"Sessions\\S", u"Title Bar",
         [&](bool force) { return SessionDatabase().Save(session.Get(), force); }},
        {"Firewalls/F.ini", u"Firewalls\\F", u"Firewall Address",
         [&](bool force) { return SaveFirewallConfig(*firewall.Get(), force); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string line = "S:\"" + platform::FromUtf16(c.name, platform::CP_UTF8) + "\"=";
        {
            // The store and its key end with this block, so the other writer is finished before
            // the object under test saves.
            YProfileStore store;
            YProfileKey key(store.GetRootKey(), c.key);
            ASSERT_TRUE(key.SetString(c.name, u"theirs"));
        }
        // Having nothing to write is a success: the answer is true although the file keeps the
        // other writer's value.
        EXPECT_TRUE(c.save(false));
        EXPECT_TRUE(Holds(c.file, line + "theirs")) << "an unforced save writes only changes";
        EXPECT_TRUE(c.save(true));
        EXPECT_TRUE(Holds(c.file, line + "mine")) << "a forced save writes every value";
    }
}

TEST_F(ConfigSaveTest, ASecretThatCannotBeSealedFailsTheWholeSaveAndWritesNothing) {
    RefuseProtectionKey();
    const struct {
        const char* name;
        std::function<void(SessionConfig&)> setSecret;
        // Only the start of the line is given, because the sealed text after "CAPI:" is not
        // compared. That is why it is looked up with find and not with Holds, which needs the
        // whole line.
        const char* stored;
    } secrets[] = {
        {"monitor password",
         [](SessionConfig& config) {
             dynamic_cast<YProfileBlowfishString*>(config.GetOption(u"Monitor Password"))
                 ->SetText(u"secret");
         },
         "S:\"Monitor Password\"=CAPI:"},
        {"logon list",
         [](SessionConfig& config) {
             *dynamic_cast<YProfileEncodedString*>(config.GetOption(u"Login Script V2")) =
                 YUnicodeString(u"0\x1Fname:\x1Fsecret\x1F");
         },
         "S:\"Login Script V2\"=CAPI:"},
    };
    for (const auto& secret : secrets) {
        SCOPED_TRACE(secret.name);
        // Each round ends with the key allowed, so it has to be refused again for the next one.
        RefuseProtectionKey();
        // The round before left an S.ini behind, which would make the check that S does not exist
        // fail.
        std::filesystem::remove_all(Native("config/Sessions"));
        std::filesystem::create_directories(Native("config/Sessions"));

        // A new session: no file at all, and no entry in the folder's order.
        YUnknownPointer<SessionConfig> session = NewSession();
        secret.setSecret(*session.Get());
        YReportMessageParams report;
        // The insert is forced, so even force must not get a file written without its secret.
        EXPECT_FALSE(SessionDatabase().InsertSession(u"", u"S", session.Get(), u"", true, &report));
        EXPECT_FALSE(SessionDatabase::Exists(u"S"));
        YStringArray sessions;
        SessionDatabase().GetSessionList(u"", sessions);
        EXPECT_EQ(sessions.Find(u"S"), -1);

        // An existing session: neither the secret nor the other change is written.
        AllowProtectionKey();
        // This session is inserted while it has no secret and the key is usable, which gives the
        // later refused save an existing file to leave untouched.
        YUnknownPointer<SessionConfig> stored = NewSession();
        ASSERT_TRUE(SessionDatabase().InsertSession(u"", u"S", stored.Get(), u"", true));
        const std::string before = Stored("Sessions/S.ini");
        RefuseProtectionKey();
        secret.setSecret(*stored.Get());
        // An ordinary value changes along with the secret, so a save that skipped just the secret
        // and wrote the rest would be noticed.
        SetText(*stored.Get(), u"Title Bar", u"changed");
        EXPECT_FALSE(SessionDatabase().Save(stored.Get(), false));
        EXPECT_EQ(Stored("Sessions/S.ini"), before);

        // With the key usable again the next save writes both.
        AllowProtectionKey();
        // Neither value is set again after the refusal, so both must still count as changed for
        // this unforced save to write them.
        EXPECT_TRUE(SessionDatabase().Save(stored.Get(), false));
        EXPECT_NE(Stored("Sessions/S.ini").find(secret.stored), std::string::npos);
        EXPECT_TRUE(Holds("Sessions/S.ini", "S:\"Title Bar\"=changed"));
    }
}

// The same rule for a firewall: first with no file yet, then with a stored file that has to
// survive a refused change.
TEST_F(ConfigSaveTest, AFirewallWhosePasswordCannotBeSealedIsNotWritten) {
    RefuseProtectionKey();
    YUnknownPointer<FirewallConfig> firewall = NewFirewall();
    firewall->Set(opt::FirewallType, YUnicodeString(u"SOCKSv5_USERPASS"));
    firewall->Set(opt::FirewallPassword, u"secret");
    EXPECT_FALSE(SaveFirewallConfig(*firewall.Get(), false));
    // The file and the lookup by name are checked separately, as the refused save may leave
    // neither behind.
    EXPECT_FALSE(FirewallFileExists("F"));
    EXPECT_FALSE(FirewallConfigExists(YUnicodeString(u"F")));

    AllowProtectionKey();
    // The object is saved again just as it was refused, so its values must still be waiting to be
    // written.
    ASSERT_TRUE(SaveFirewallConfig(*firewall.Get(), false));
    const std::string before = StoredFirewall("F");
    EXPECT_NE(before.find("S:\"Firewall Password\"=CAPI:"), std::string::npos);
    RefuseProtectionKey();
    firewall->Set(opt::FirewallPassword, u"another");
    // The address is no secret. It is changed so that a partly written file would differ from the
    // one kept in before.
    firewall->Set(opt::FirewallAddress, u"proxy");
    EXPECT_FALSE(SaveFirewallConfig(*firewall.Get(), false));
    EXPECT_EQ(StoredFirewall("F"), before);
}

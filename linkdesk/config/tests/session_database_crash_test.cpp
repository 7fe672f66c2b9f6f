// A process killed while it saves and renames a session leaves the session whole: the
// folder holds its old values or its new ones, under the old name or the new one (or
// both), never a part of a file and never nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "linkdesk/config/tests/session_database_test_support.h"

namespace {

constexpr int kSessionCrashValues = 100;

ISessionConfig* SessionCrashConfig(const char16_t* text) {
    auto* config = static_cast<SessionDbTestConfig*>(SessionDbTestConfig::Create(u"S", nullptr));
    for (int i = 0; i < kSessionCrashValues; ++i) {
        config->values[u"Value " + platform::ToUtf16(std::to_string(i), platform::CP_UTF8)] = text;
    }
    return config;
}

// The child's work until it is killed: save new values, rename S to T and back, again.
[[noreturn]] void SessionCrashChild() {
    SessionDatabase db;
    YUnknownPointer<ISessionConfig> config(SessionCrashConfig(u"new value"), true);
    for (;;) {
        config->SetSessionPath(u"S");
        db.Save(config.Get(), true);
        db.Rename(u"S", u"T", u"");
        db.Rename(u"T", u"S", u"");
    }
}

class SessionDbCrashTest : public SessionDbTest {
protected:
    // "old", "new", or what is wrong with the session at that path.
    static std::string Contents(const char16_t* path) {
        YUnknownPointer<ISessionConfig> found(SessionDatabase().Lookup(path), true);
        const auto* config = static_cast<const SessionDbTestConfig*>(found.Get());
        if (config == nullptr || config->values.size() != kSessionCrashValues) {
            return "partial";
        }
        const std::u16string first = config->values.begin()->second;
        for (const auto& [name, value] : config->values) {
            if (value != first) {
                return "mixed";
            }
        }
        return first == u"old value" ? "old" : first == u"new value" ? "new" : "other";
    }
};

TEST_F(SessionDbCrashTest, AKilledSaveLeavesTheOldOrTheNewSession) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 5; ++round) {
        std::filesystem::remove_all(Native("config/Sessions"));
        YUnknownPointer<ISessionConfig> old(SessionCrashConfig(u"old value"), true);
        ASSERT_TRUE(SessionDatabase().InsertSession(u"", u"S", old.Get(), u"", true));

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SessionCrashChild();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 15000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const bool atS = SessionDatabase::Exists(u"S");
        const bool atT = SessionDatabase::Exists(u"T");
        ASSERT_TRUE(atS || atT) << "round " << round;
        for (const char16_t* path : {u"S", u"T"}) {
            if (SessionDatabase::Exists(path)) {
                const std::string contents = Contents(path);
                EXPECT_TRUE(contents == "old" || contents == "new") << contents;
            }
        }
    }
}

}  // namespace

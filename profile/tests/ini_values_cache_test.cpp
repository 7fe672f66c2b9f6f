// Key objects that read one values file in turn (the global options on start): the file is
// opened for reading once while it is unchanged, and a change by any writer is read again.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

// Counts the times a file is opened for reading or writing, as the kernel reports them (an
// open only for the file's status is not counted). Closes are watched too: the kernel
// merges an event with an identical one queued just before it, as two opens in a row are.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path) : watch_(inotify_init1(IN_NONBLOCK)) {
        if (watch_ >= 0) {
            inotify_add_watch(watch_, path.c_str(), IN_OPEN | IN_CLOSE);
        }
    }
    ~OpenCounter() {
        if (watch_ >= 0) {
            ::close(watch_);
        }
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The opens since the last call (the kernel queues them as they happen).
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(watch_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int watch_;
};

const std::string kOne =
    "\xEF\xBB\xBF"
    "D:\"a\"=00000001\r\n";
const std::string kTwo =
    "\xEF\xBB\xBF"
    "D:\"a\"=00000002\r\n";
const std::string kLongerTwo =
    "\xEF\xBB\xBF"
    "D:\"a\"=00000002\r\n"
    "S:\"b\"=x\r\n";

// A moment long before the test: files written then are settled.
std::filesystem::file_time_type LongAgo() {
    return std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
}

}  // namespace

class IniValuesCache : public IniFolderTest {
protected:
    // "Global.ini" holding a = 1, last written long ago.
    void WriteSettled(const std::string& bytes) {
        WriteConfig("Global.ini", bytes);
        std::filesystem::last_write_time(Config("Global.ini"), LongAgo());
    }
    DWORD ReadA() {
        DWORD value = 0;
        EXPECT_TRUE(Key("Global")->GetDword(u"a", value));
        return value;
    }
};

TEST_F(IniValuesCache, KeyObjectsReadAnUnchangedFileOnce) {
    WriteSettled(kOne);
    OpenCounter opens(Config("Global.ini"));
    auto first = Key("Global");
    DWORD value = 0;
    ASSERT_TRUE(first->GetDword(u"a", value));
    EXPECT_EQ(value, 1u);
    // A change the first key object has not saved is its own.
    ASSERT_TRUE(first->SetDword(u"a", 5));
    EXPECT_EQ(ReadA(), 1u);
    EXPECT_EQ(ReadA(), 1u);
    EXPECT_EQ(opens.Take(), 1);
    EXPECT_TRUE(first->GetDword(u"a", value));
    EXPECT_EQ(value, 5u);
    first->DiscardChanges();
}

// Each change leaves the file's other marks as they were: the one that differs must tell.
TEST_F(IniValuesCache, AChangedFileIsReadAgain) {
    const std::string global = Config("Global.ini");
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"replaced by a rename, same size and time",
         [&] {
             const std::string fresh = Config("Global.ini.new");
             WriteBytes("config/Global.ini.new", kTwo);
             std::filesystem::last_write_time(fresh, std::filesystem::last_write_time(global));
             std::filesystem::rename(fresh, global);
         }},
        {"rewritten in place, same size, another time",
         [&] {
             WriteConfig("Global.ini", kTwo);
             std::filesystem::last_write_time(global, LongAgo() + std::chrono::minutes(1));
         }},
        {"rewritten in place, another size, same time",
         [&] {
             const auto time = std::filesystem::last_write_time(global);
             WriteConfig("Global.ini", kLongerTwo);
             std::filesystem::last_write_time(global, time);
         }},
        {"saved through another key object",
         [&] {
             auto key = Key("Global");
             ASSERT_TRUE(key->SetDword(u"a", 2));
             ASSERT_TRUE(key->Flush());
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        WriteSettled(kOne);
        ASSERT_EQ(ReadA(), 1u);
        ASSERT_EQ(ReadA(), 1u);
        each.change();
        EXPECT_EQ(ReadA(), 2u);
    }
}

// A file written a moment ago may change again within the same tick of its file system's
// clock, unseen by its time: it is read each time.
TEST_F(IniValuesCache, AFreshlyWrittenFileIsReadEachTime) {
    WriteConfig("Global.ini", kOne);
    OpenCounter opens(Config("Global.ini"));
    EXPECT_EQ(ReadA(), 1u);
    EXPECT_EQ(ReadA(), 1u);
    EXPECT_EQ(opens.Take(), 2);
}

// Processes that save one INI key: each save applies only its own key's changes to the
// file as it then is, under a lock, so no process loses another's values.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

// A forked child that runs one step each time the parent says so and answers with a byte:
// 'y' when the step succeeded. Every wait is bounded; a child still running at the end is
// killed.
class SteppedChild {
public:
    explicit SteppedChild(std::function<bool(int step)> run) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            char step = 0;
            while (::read(toChild[0], &step, 1) == 1) {
                const char answer = run(step) ? 'y' : 'n';
                if (::write(fromChild[1], &answer, 1) != 1) {
                    break;
                }
            }
            _exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChild_ = toChild[1];
        fromChild_ = fromChild[0];
    }
    ~SteppedChild() {
        ::close(toChild_);
        ::close(fromChild_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SteppedChild(const SteppedChild&) = delete;
    SteppedChild& operator=(const SteppedChild&) = delete;

    // Runs the step in the child: true when it answered that it succeeded.
    bool Step(int step, int timeoutMs = 20000) {
        const char byte = static_cast<char>(step);
        if (pid_ <= 0 || ::write(toChild_, &byte, 1) != 1) {
            return false;
        }
        pollfd wait{fromChild_, POLLIN, 0};
        char answer = 0;
        return ::poll(&wait, 1, timeoutMs) == 1 && ::read(fromChild_, &answer, 1) == 1 &&
               answer == 'y';
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

DWORD DwordOf(YIniFileValues& values, const YUnicodeString& name) {
    const YIniFileEntry* entry = values.Find(name);
    DWORD value = 0xFFFFFFFF;
    if (entry != nullptr && entry->data != nullptr) {
        entry->data->GetDword(value);
    }
    return value;
}

}  // namespace

class IniSharedSave : public IniFolderTest {};

// Both processes read the key, then each changes other values and saves, one after the
// other: the second save keeps what the first one set and deleted.
TEST_F(IniSharedSave, TwoProcessesChangingOneKeyKeepBothChanges) {
    WriteConfig("Sessions/Default.ini",
                "\xEF\xBB\xBF"
                "D:\"kept\"=00000001\r\nD:\"gone\"=00000001\r\nD:\"both\"=00000001\r\n");
    enum : int { kLoad = 1, kChange = 2 };
    auto processFor = [this](bool first) {
        return [this, first, key = std::shared_ptr<YIniFileKey>()](int step) mutable {
            if (step == kLoad) {
                key = Key("Sessions\\Default");
                DWORD value = 0;
                return key->GetDword(u"kept", value) && value == 1;
            }
            const bool changed = first ? key->SetDword(u"first", 1) && key->DeleteValue(u"gone") &&
                                             key->SetDword(u"both", 2)
                                       : key->SetDword(u"second", 2) && key->SetDword(u"both", 3);
            return changed && key->Flush();
        };
    };
    SteppedChild first(processFor(true));
    SteppedChild second(processFor(false));
    ASSERT_TRUE(first.Step(kLoad));
    ASSERT_TRUE(second.Step(kLoad));
    ASSERT_TRUE(first.Step(kChange));
    ASSERT_TRUE(second.Step(kChange));

    // The value both changed is the last save's; the first process's deletion stays.
    EXPECT_EQ(ReadConfig("Sessions/Default.ini"),
              "\xEF\xBB\xBF"
              "D:\"kept\"=00000001\r\nD:\"both\"=00000003\r\nD:\"first\"=00000001\r\n"
              "D:\"second\"=00000002\r\n");
    // Nothing but the values file is left: no temporary file, no lock file.
    EXPECT_EQ(FolderEntries("Sessions"), std::vector<std::string>{"Default.ini"});
}

// Two processes save one key again and again at the same time, each its own values: every
// value of both is in the file at the end.
TEST_F(IniSharedSave, ProcessesSavingAtOnceLoseNoValue) {
    constexpr int kValuesEach = 25;
    auto writer = [this](char prefix) {
        return [this, prefix](int) {
            auto key = Key("Shared");
            for (int index = 0; index < kValuesEach; ++index) {
                const YUnicodeString name = U(prefix + std::to_string(index));
                if (!key->SetDword(name, static_cast<DWORD>(index)) || !key->Flush()) {
                    return false;
                }
            }
            return true;
        };
    };
    SteppedChild a(writer('a'));
    SteppedChild b(writer('b'));
    // Both start before either is done.
    constexpr int kGo = 1;
    bool doneA = false;
    std::thread waitA([&] { doneA = a.Step(kGo, 60000); });
    const bool doneB = b.Step(kGo, 60000);
    waitA.join();
    ASSERT_TRUE(doneA);
    ASSERT_TRUE(doneB);

    auto values = ParseValues(ReadConfig("Shared.ini"));
    std::vector<std::string> lost;
    for (const char prefix : {'a', 'b'}) {
        for (int index = 0; index < kValuesEach; ++index) {
            const std::string name = prefix + std::to_string(index);
            if (DwordOf(*values, U(name)) != static_cast<DWORD>(index)) {
                lost.push_back(name);
            }
        }
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " values lost, the first " << lost.front();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Shared.ini"});
}

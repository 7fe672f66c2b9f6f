// The serial settings group, and its settings put on a pseudo-terminal through the
// device-control block and read back with stty.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "linkdesk/values/serial_device_config.h"
#include "linkdesk/values/tests/value_test_support.h"
#include "platform/comm_state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/security.h"
#include "platform/text.h"

extern char** environ;

TEST_F(ValueKindTest, SerialDefaultsFromAnEmptyStore) {
    YSerialDeviceConfig config(&key, u"Printer ", u"Printer Port");
    EXPECT_EQ(config.baudRate.GetValue(), 38400);
    EXPECT_EQ(config.parity.GetValue(), 0);
    EXPECT_EQ(config.stopBits.GetValue(), 0);
    EXPECT_EQ(config.dataBits.GetValue(), 8);
    EXPECT_FALSE(config.dsrFlow.GetValue());
    EXPECT_EQ(config.dtrFlowControl.GetValue(), 1);
    EXPECT_TRUE(config.ctsFlow.GetValue());
    EXPECT_EQ(config.rtsFlowControl.GetValue(), 2);
    EXPECT_FALSE(config.xonFlow.GetValue());
    EXPECT_TRUE(config.port.GetValue().IsEmpty());
    for (int i = 0; i < YSerialDeviceConfig::kMemberCount; ++i) {
        EXPECT_TRUE(config.Lookup(i)->IsModifiedFlag()) << i;
    }
    EXPECT_EQ(config.Lookup(10), nullptr);
    EXPECT_EQ(config.port.GetName(), u"Printer Port");
    ASSERT_TRUE(config.Save(&key, false));
    platform::DWORD stored = 0;
    ASSERT_TRUE(key.GetDword(u"Printer RTS Flow Control", stored));
    EXPECT_EQ(stored, 2u);
}

TEST_F(ValueKindTest, SerialFlowControlFollowsTheOlderFlags) {
    ASSERT_TRUE(key.SetDword(u"Printer DSR Flow", 1));
    ASSERT_TRUE(key.SetDword(u"Printer CTS Flow", 0));
    YSerialDeviceConfig config(&key, u"Printer ", u"Printer Port");
    EXPECT_EQ(config.dtrFlowControl.GetValue(), 2);
    EXPECT_EQ(config.rtsFlowControl.GetValue(), 1);
    EXPECT_FALSE(config.dsrFlow.IsModifiedFlag());

    EXPECT_EQ(config.GetOption(u"printer parity"), &config.parity);
    EXPECT_EQ(config.GetOption(u"PRINTER PORT"), &config.port);
    EXPECT_EQ(config.GetOption(u"Parity"), nullptr);

    // Reload takes only what the key holds.
    config.baudRate.SetValue(9600);
    config.parity.SetValue(2);
    ASSERT_TRUE(key.SetDword(u"Printer Parity", 1));
    config.Reload(&key);
    EXPECT_EQ(config.parity.GetValue(), 1);
    EXPECT_FALSE(config.parity.IsModified());
    EXPECT_EQ(config.baudRate.GetValue(), 9600);
}

TEST_F(ValueKindTest, SerialApplyDeltaCopiesOnlyChangedMembers) {
    YSerialDeviceConfig config(&key, u"Printer ", u"Printer Port");
    config.Checkpoint();
    YSerialDeviceConfig copy(config);
    copy.baudRate.SetValue(115200);
    config.parity.SetValue(3);  // this group's own change stays
    config.ApplyDelta(&copy);
    EXPECT_EQ(config.baudRate.GetValue(), 115200);
    EXPECT_EQ(config.parity.GetValue(), 3);
    EXPECT_TRUE(config.IsModified());
    config.Rollback();
    EXPECT_EQ(config.baudRate.GetValue(), 38400);
    EXPECT_FALSE(config.IsModified());

    // A copy checkpointed after its change contributes nothing.
    copy.Checkpoint();
    config.ApplyDelta(&copy);
    EXPECT_EQ(config.baudRate.GetValue(), 38400);
    config.ApplyDelta(&config.baudRate);
    EXPECT_EQ(config.baudRate.GetValue(), 38400);
}

namespace {

// The output of "stty -F device -a", run without a shell.
std::string SttyAll(const std::string& device) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {"stty", "-F", device.c_str(), "-a", nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "stty", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned == 0) {
        waitpid(pid, &status, 0);
    }
    return text;
}

// Whether stty's listing holds the setting, a word between white space and ';'.
bool HasWord(const std::string& text, const std::string& word) {
    std::string spaced = " " + text + " ";
    for (char& c : spaced) {
        if (c == '\n' || c == ';') {
            c = ' ';
        }
    }
    return spaced.find(" " + word + " ") != std::string::npos;
}

// A pseudo-terminal pair: the settings go on the terminal side, opened as a file handle.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = ptsname(master_);
        }
    }
    ~PseudoTerminal() {
        if (handle_ != platform::INVALID_HANDLE_VALUE) {
            platform::CloseHandle(handle_);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    platform::HANDLE Open() {
        handle_ = platform::CreateFileW(platform::ToUtf16(path_, platform::CP_UTF8).c_str(),
                                        platform::GENERIC_READ | platform::GENERIC_WRITE, 0,
                                        nullptr, platform::OPEN_EXISTING, 0, nullptr);
        return handle_;
    }
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    std::string path_;
    platform::HANDLE handle_ = platform::INVALID_HANDLE_VALUE;
};

}  // namespace

TEST_F(ValueKindTest, SerialSettingsReachAPseudoTerminal) {
    PseudoTerminal terminal;
    ASSERT_FALSE(terminal.Path().empty());
    const platform::HANDLE port = terminal.Open();
    ASSERT_NE(port, platform::INVALID_HANDLE_VALUE);

    struct Case {
        const char* title;
        int baud, parity, stopBits, dataBits;
        bool cts, xon;
        std::vector<std::string> words;  // in stty's listing
    };
    // A pseudo-terminal's driver keeps 8 data bits and no parity whatever is asked (it
    // resets CSIZE and PARENB); the odd, mark and space choices still reach it.
    const Case cases[] = {
        {"software flow control only",
         9600,
         0,
         0,
         8,
         false,
         true,
         {"speed 9600 baud", "-parodd", "-cmspar", "-cstopb", "cs8", "-crtscts", "ixon", "ixoff",
          "inpck"}},
        {"odd parity, two stop bits, hardware flow",
         19200,
         1,
         2,
         8,
         true,
         false,
         {"speed 19200 baud", "parodd", "-cmspar", "cstopb", "crtscts", "-ixon", "-ixoff"}},
        {"mark parity",
         115200,
         3,
         0,
         8,
         false,
         false,
         {"speed 115200 baud", "parodd", "cmspar", "-cstopb", "-crtscts"}},
        {"space parity, one and a half stop bits",
         38400,
         4,
         1,
         8,
         false,
         false,
         {"speed 38400 baud", "-parodd", "cmspar", "cstopb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        YSerialDeviceConfig config(nullptr, u"Printer ", u"Printer Port");
        config.baudRate.SetValue(c.baud);
        config.parity.SetValue(c.parity);
        config.stopBits.SetValue(c.stopBits);
        config.dataBits.SetValue(c.dataBits);
        config.ctsFlow.SetValue(c.cts);
        config.rtsFlowControl.SetValue(c.cts ? 2 : 1);
        config.dsrFlow.SetValue(true);
        config.dtrFlowControl.SetValue(2);
        config.xonFlow.SetValue(c.xon);
        ASSERT_TRUE(config.ApplyToPort(port));

        const std::string listing = SttyAll(terminal.Path());
        for (const std::string& word : c.words) {
            EXPECT_TRUE(HasWord(listing, word)) << word << " in\n" << listing;
        }
        EXPECT_NE(listing.find("start = ^Q"), std::string::npos);
        EXPECT_NE(listing.find("stop = ^S"), std::string::npos);

        // What the device cannot hold reads back as written.
        platform::DCB dcb{};
        ASSERT_TRUE(platform::GetCommState(port, &dcb));
        EXPECT_EQ(dcb.BaudRate, static_cast<platform::DWORD>(c.baud));
        EXPECT_EQ(dcb.Parity, platform::NOPARITY);  // as the device holds it
        EXPECT_EQ(dcb.StopBits, c.stopBits);
        EXPECT_EQ(dcb.ByteSize, c.dataBits);
        EXPECT_EQ(dcb.fOutxDsrFlow, 1u);
        EXPECT_EQ(dcb.fDtrControl, platform::DTR_CONTROL_HANDSHAKE);
        EXPECT_EQ(dcb.fRtsControl,
                  c.cts ? platform::RTS_CONTROL_HANDSHAKE : platform::RTS_CONTROL_ENABLE);
        EXPECT_EQ(dcb.XonLim, 64);
        EXPECT_EQ(dcb.XonChar, 17);
        EXPECT_EQ(dcb.fOutX, c.xon ? 1u : 0u);
    }

    // A block the device cannot take is refused whole.
    platform::DCB dcb{};
    ASSERT_TRUE(platform::GetCommState(port, &dcb));
    for (auto change :
         {+[](platform::DCB& d) { d.BaudRate = 12345; }, +[](platform::DCB& d) { d.ByteSize = 9; },
          +[](platform::DCB& d) { d.Parity = 5; }, +[](platform::DCB& d) { d.StopBits = 3; }}) {
        platform::DCB bad = dcb;
        change(bad);
        EXPECT_FALSE(platform::SetCommState(port, &bad));
        EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);
    }
}

TEST_F(ValueKindTest, SerialSettingsRefuseARegularFile) {
    char path[] = "/tmp/values_serial_XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    const platform::HANDLE file =
        platform::CreateFileW(platform::ToUtf16(path, platform::CP_UTF8).c_str(),
                              platform::GENERIC_READ | platform::GENERIC_WRITE, 0, nullptr,
                              platform::OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, platform::INVALID_HANDLE_VALUE);
    YSerialDeviceConfig config(nullptr, u"Printer ", u"Printer Port");
    EXPECT_FALSE(config.ApplyToPort(file));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_SUPPORTED);
    platform::DCB dcb{};
    EXPECT_FALSE(platform::SetCommState(file, &dcb));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_SUPPORTED);
    platform::CloseHandle(file);
    unlink(path);
    EXPECT_FALSE(platform::GetCommState(nullptr, &dcb));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_HANDLE);
}

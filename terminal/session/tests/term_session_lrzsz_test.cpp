// File transfers behind a session against the real lrzsz programs (sz, rz, sx, rx, sb, rb)
// at the far end of a pipe connection, in both directions: Zmodem started by the sender's
// start pattern and by the session's receive command, with every control character escaped
// and with a resumed file; Xmodem with checksum, CRC and 1024-byte blocks; Ymodem batches.
// Files are compared byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/framework/common_dialogs.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/message_clock.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/session/tests/session_test_support.h"
#include "terminal/session/transfer/testing/random_bytes.h"
#include "terminal/session/transfer/xymodem_block.h"
#include "terminal/session/transfer/zmodem_frames.h"

extern char** environ;

namespace {

// A whole transfer (10 MiB under the sanitizers on a loaded machine) ends well within this.
constexpr int kLrzszTransferMilliseconds = 240000;

// Equal bytes; otherwise the sizes and where they first differ (the bytes themselves are
// too many to print).
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto difference =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << actual.size() << " bytes where " << expected.size() << " were expected, first "
           << "difference at " << (difference.first - actual.begin());
}

class SessionLrzszTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        std::filesystem::create_directory(Native("remote"));
        std::filesystem::create_directory(Native("downloads"));
    }
    void TearDown() override {
        if (session_.IsValid()) {
            session_->CloseDown(false);
        }
        platform::SetModalResponder({});
        SessionFixture::TearDown();
    }

    // A session whose far end runs the shell command in the remote folder (its error output
    // dropped), with the downloads folder as its download folder.
    void ConnectTo(const std::string& command, const std::function<void()>& configure = {}) {
        const std::string line = "exec 2>/dev/null; cd '" + Native("remote") + "' && " + command;
        SetPipeConnection([line](ITermSession* session) {
            return new PipeTermStream(session, std::vector<std::string>{"/bin/bash", "-c", line});
        });
        ConnectToPeer(configure);
    }
    // A session whose far end is an in-process script.
    void ConnectToScript(PipePeerScript script) {
        SetPipeConnection(
            [script](ITermSession* session) { return new PipeTermStream(session, script); });
        ConnectToPeer();
    }
    // The configuration is set (and `configure` runs) before the session connects.
    void ConnectToPeer(const std::function<void()>& configure = {}) {
        host_.calls.clear();
        MakeSession(u"PipeProto");
        config_->Set(opt::DownloadDirectory, Path("downloads"));
        if (configure) {
            configure();
        }
        ASSERT_TRUE(session_->Connect());
        ASSERT_TRUE(
            RunUntil([&] { return session_->GetConnectionState() == kTermStateConnected; }));
    }
    bool RunUntil(const std::function<bool()>& done) {
        return PumpMessagesUntil(
            [&] {
                session_->DoIdleWork();
                return done();
            },
            kLrzszTransferMilliseconds);
    }
    // Runs until the far end has gone; true when no transfer is left and nothing was
    // reported or shown.
    void RunUntilPeerEnds() {
        ASSERT_TRUE(RunUntil([&] {
            return session_->GetConnectionState() == kTermStateNotConnected &&
                   !session_->Transfers().HasTransfer();
        }));
        EXPECT_EQ(host_.Matching("report"), std::vector<std::string>{});
        EXPECT_EQ(host_.Matching("message"), std::vector<std::string>{});
    }
    void WriteRemote(const std::string& name, const std::string& bytes) {
        WriteBytes("remote/" + name, bytes);
    }
    std::u16string LocalPath(const std::string& name) {
        const YUnicodeString path = Path(name);
        return ToU16String(path);
    }
};

}  // namespace

TEST_F(SessionLrzszTest, ZmodemDownloadsStartByThemselves) {
    struct Case {
        const char* name;
        const char* senderOptions;
        bool crc32;
        std::size_t size;
    };
    const Case cases[] = {
        {"16-bit CRC, a 10 MiB file", "", false, 10 << 20},
        {"32-bit CRC, every control character escaped", "-e", true, 300000},
        {"1024-byte subpackets on request", "-k", true, 70000},
        // Subpackets longer than the receive room the connection is given at a time.
        {"4 KiB subpackets from the start", "--start-4k", false, 300000},
        {"8 KiB subpackets from the start", "--start-8k", true, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Native("downloads"));
        std::filesystem::create_directory(Native("downloads"));
        const std::string contents = RandomBytes(c.size, 7);
        WriteRemote("data.bin", contents);
        WriteRemote("empty.txt", "");
        ConnectTo(std::string("sz -q ") + c.senderOptions + " data.bin empty.txt",
                  [&] { config_->Set(opt::ZModemUses32BitCrc, c.crc32); });
        RunUntilPeerEnds();
        EXPECT_TRUE(SameBytes(ReadBytes("downloads/data.bin"), contents));
        EXPECT_TRUE(std::filesystem::exists(Native("downloads/empty.txt")));
        EXPECT_EQ(ReadBytes("downloads/empty.txt"), "");
        session_->CloseDown(false);
    }
}

// A hostile sender announces a file and starts its data with a subpacket that never ends.
// The session takes the bytes as they come, drops the subpacket once it is longer than any
// may be, asks for the data again, and, since nothing usable comes, ends the transfer with
// a report when its waits run out (on the virtual clock).
TEST_F(SessionLrzszTest, ZmodemEndsASubpacketThatNeverEndsWithAReport) {
    platform::VirtualClock clock;
    ConnectToScript([](PipePeerEnd& peer) {
        using namespace zmodem;
        ZmodemFrameWriter writer;
        // Sends the frames, then waits for the session's hex header of the given type.
        const auto exchange = [&peer](const std::string& frames, char type) {
            const char answer[] = {'*', '*', ZDLE, ZHEX, '0', type, '\0'};
            return peer.Write(frames) && peer.WaitFor(answer, kLrzszTransferMilliseconds);
        };
        std::string request;
        writer.AppendHexHeader(request, Header::At(ZRQINIT, 0));
        std::string file;
        writer.AppendBinaryHeader(file, Header::At(ZFILE, 0), false);
        std::string announcement("endless.bin");
        announcement += '\0';
        announcement += "100000 0 100644";
        writer.AppendSubpacket(file,
                               std::span(reinterpret_cast<const std::uint8_t*>(announcement.data()),
                                         announcement.size()),
                               ZCRCW, false);
        std::string data;
        writer.AppendBinaryHeader(data, Header::At(ZDATA, 0), false);
        if (!exchange(request, '1') || !exchange(file, '9')) {
            return;
        }
        // Plain bytes without end, until the session's cancel comes (or far more than any
        // subpacket holds went out).
        const std::string cancel(8, static_cast<char>(ZDLE));
        for (int chunk = 0; chunk < 4096 && peer.Received().find(cancel) == std::string::npos;
             ++chunk) {
            data.append(4096, 'x');
            if (!peer.Write(data)) {
                return;
            }
            data.clear();
            peer.ReadSome(0);
        }
    });
    ASSERT_TRUE(RunUntil([&] {
        // The waits of the transfer run out on the virtual clock, a second per round.
        clock.Advance(1000);
        return session_->GetConnectionState() == kTermStateNotConnected &&
               !session_->Transfers().HasTransfer();
    }));
    EXPECT_EQ(host_.Matching("report"), std::vector<std::string>{"report E1000051"});
    EXPECT_FALSE(std::filesystem::exists(Native("downloads/endless.bin")));
}

TEST_F(SessionLrzszTest, ZmodemResumesThePartialFileOfAnEarlierAttempt) {
    const std::string contents = RandomBytes(50000, 11);
    WriteRemote("big.bin", contents);
    WriteBytes("downloads/big.bin.part", contents.substr(0, 1000));
    ConnectTo("sz -q -r big.bin");
    RunUntilPeerEnds();
    EXPECT_TRUE(SameBytes(ReadBytes("downloads/big.bin"), contents));
    EXPECT_FALSE(std::filesystem::exists(Native("downloads/big.bin.part")));
}

TEST_F(SessionLrzszTest, ZmodemUploadsThroughTheReceiveCommand) {
    // The far end is a shell that runs one command line ended by CR, as a terminal's line
    // discipline would hand it over.
    const char* receiveCommands[] = {"rz\r", "rz -e\r"};
    for (const char* receiveCommand : receiveCommands) {
        SCOPED_TRACE(receiveCommand);
        std::filesystem::remove_all(Native("remote"));
        std::filesystem::create_directory(Native("remote"));
        const std::string first = RandomBytes(200000, 3);
        WriteBytes("first.bin", first);
        WriteBytes("second.txt", "two\r\n");
        ConnectTo("IFS= read -r -d $'\\r' line && eval \"$line\"", [&] {
            config_->Set(opt::ZModemUses32BitCrc, true);
            config_->Set(
                opt::ZModemReceiveCommand,
                YUnicodeString(platform::ToUtf16(receiveCommand, platform::CP_UTF8).c_str()));
        });
        session_->Transfers().GetUploadList() = {LocalPath("first.bin"), LocalPath("second.txt")};
        // The window's Start Zmodem Upload: the receive command goes to the host.
        const YUnicodeString command = config_->Get(opt::ZModemReceiveCommand);
        session_->Send().SendString(ToU16String(command));
        RunUntilPeerEnds();
        EXPECT_TRUE(SameBytes(ReadBytes("remote/first.bin"), first));
        EXPECT_EQ(ReadBytes("remote/second.txt"), "two\r\n");
        EXPECT_TRUE(session_->Transfers().GetUploadList().empty());
        session_->CloseDown(false);
    }
}

TEST_F(SessionLrzszTest, XmodemSendsAndReceivesWithEachCheckAndBlockSize) {
    const std::string contents = RandomBytes(3000, 5);
    WriteBytes("local.bin", contents);
    WriteRemote("remote.bin", contents);
    struct Case {
        const char* name;
        const char* command;
        bool weSend;
        int packetSize;
        std::size_t blockSize;
    };
    const Case cases[] = {
        {"to rx with checksums", "rx out.bin", true, 0, 128},
        {"to rx with CRC", "rx -c out.bin", true, 0, 128},
        {"to rx in 1024-byte blocks", "rx -c out.bin", true, 1024, 1024},
        {"from sx", "sx remote.bin", false, 0, 128},
        {"from sx in 1024-byte blocks", "sx -k remote.bin", false, 0, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Native("remote/out.bin"));
        std::filesystem::remove(Native("in.bin"));
        ConnectTo(c.command, [&] { config_->Set(opt::XModemSendPacketSize, c.packetSize); });
        if (c.weSend) {
            ASSERT_TRUE(session_->Transfers().StartXmodemSend(LocalPath("local.bin")));
        } else {
            ASSERT_TRUE(session_->Transfers().StartXmodemReceive(LocalPath("in.bin")));
        }
        RunUntilPeerEnds();
        // Xmodem files keep the padding of their last block (SUB bytes).
        const std::string received = ReadBytes(c.weSend ? "remote/out.bin" : "in.bin");
        ASSERT_GE(received.size(), contents.size());
        EXPECT_TRUE(SameBytes(received.substr(0, contents.size()), contents));
        EXPECT_EQ(received.substr(contents.size()),
                  std::string(received.size() - contents.size(), '\x1A'));
        EXPECT_LT(received.size(), contents.size() + c.blockSize);
        session_->CloseDown(false);
    }
}

TEST_F(SessionLrzszTest, YmodemBatchesOfTwoFilesGoBothWaysTrimmedToTheirSizes) {
    const std::string first = RandomBytes(5000, 21);
    const std::string second = RandomBytes(129, 22);
    WriteRemote("one.bin", first);
    WriteRemote("two.bin", second);
    ConnectTo("sb one.bin two.bin");
    ASSERT_TRUE(session_->Transfers().StartYmodemReceive(LocalPath("downloads")));
    RunUntilPeerEnds();
    EXPECT_TRUE(SameBytes(ReadBytes("downloads/one.bin"), first));
    EXPECT_TRUE(SameBytes(ReadBytes("downloads/two.bin"), second));
    session_->CloseDown(false);

    WriteBytes("up1.bin", first);
    WriteBytes("up2.bin", second);
    ConnectTo("rb");
    ASSERT_TRUE(
        session_->Transfers().StartYmodemSend({LocalPath("up1.bin"), LocalPath("up2.bin")}));
    RunUntilPeerEnds();
    EXPECT_TRUE(SameBytes(ReadBytes("remote/up1.bin"), first));
    EXPECT_TRUE(SameBytes(ReadBytes("remote/up2.bin"), second));
}

// The Xmodem and Ymodem engines against scripted peers and against each other: the start
// and the check mode, block sizes, waits that end, damaged blocks, hostile header names and
// a connection that takes writes in part.
#include "terminal/session/transfer/xymodem_transfer.h"

#include <cstdlib>

#include "terminal/session/transfer/file_transfer_screen.h"
#include "terminal/session/transfer/tests/transfer_test_support.h"
#include "terminal/session/transfer/xymodem_block.h"

using namespace xymodem;

namespace {

// Drives the Xmodem and Ymodem engines one answer at a time. In the scripted tests Feed plays the
// peer and TakeWritten returns the engine's reply; taking clears the record, so each comparison
// sees what was written since the last take and the order of the calls matters. Advance makes
// timeouts and purges run out on the virtual clock. The last test instead joins a sender and a
// receiver through RunLink over a link that flips bits.
std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A block as a sender makes it, for scripted senders.
std::string Block(std::uint8_t header, std::uint8_t number, std::string data, bool crc) {
    // Fills the data up to the block's size with SUB, the Xmodem padding: "one" in a SOH block is
    // followed by 125 of them. Longer data would be cut.
    data.resize(DataSize(header), static_cast<char>(SUB));
    return BuildBlock(header, number, Bytes(data), crc);
}

// A Ymodem header block: the name, a NUL, the decimal size and a modification time.
std::string YmodemHeader(const std::string& name, std::size_t size) {
    std::string data = name;
    data.push_back('\0');
    data += std::to_string(size) + " 14000000000";
    // Filled with NUL here so that Block has nothing left to pad; otherwise SUB bytes would follow
    // the header's fields.
    data.resize(DataSize(SOH), '\0');
    return Block(SOH, 0, data, true);
}

class XYModemTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        std::filesystem::create_directory(Native("in"));
    }
    // Uses the same session as the engine. The screen's text goes to `terminal`, so it does not
    // mix with the protocol bytes in `written`.
    std::unique_ptr<IFileTransferUI> Screen(RecordingTransferSession& session) {
        return std::make_unique<FileTransferScreen>(session.Parts(), u"xmodem");
    }
    // Advances the clock a wait at a time until the transfer finished; the waits it took.
    int WaitsUntilFinished(FileTransfer& transfer, platform::UINT wait) {
        int waits = 0;
        // The limit of 100 turns an engine that does not finish into a failed comparison and not
        // an endless loop.
        while (!transfer.IsFinished() && waits < 100) {
            Advance(wait);
            ++waits;
        }
        return waits;
    }
};

}  // namespace

TEST_F(XYModemTest, ASenderWhoseReceiverNeverAnswersGivesUpAtTheEleventhTimeout) {
    WriteBytes("out.bin", "data");
    auto sender =
        XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_), 0, Folder("out.bin"));
    sender->Begin();
    // Ten timeouts are borne and the eleventh ends the transfer.
    EXPECT_EQ(WaitsUntilFinished(*sender, XYModemTransfer::kWaitMilliseconds), 11);
    EXPECT_EQ(session_.Matching("report"), std::vector<std::string>{"report 0xE100000F"});
    EXPECT_EQ(session_.Matching("ended").size(), 1u);
    // A sender speaks only after the receiver's start byte, and giving up before that sends no
    // cancel sequence either.
    EXPECT_EQ(session_.written, "");
}

TEST_F(XYModemTest, TheReceiversStartByteChoosesChecksumOrCrc) {
    const std::string contents = RandomBytes(200, 1);
    WriteBytes("out.bin", contents);
    const struct {
        char start;
        bool crc;
    } cases[] = {{'C', true}, {NAK, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crc ? "CRC" : "checksum");
        auto sender =
            XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_), 0, Folder("out.bin"));
        sender->Begin();
        Feed(*sender, std::string(1, c.start));
        const std::string block = session_.TakeWritten();
        // A block has 3 leading bytes, 128 of data and then 2 bytes of CRC or 1 of checksum, so
        // 133 or 132 bytes.
        ASSERT_EQ(block.size(), BlockSize(SOH, c.crc));
        EXPECT_TRUE(IsIntact(Bytes(block), c.crc));
        // SOH, block number 1 and the number's complement, 0xFF - 1 = 0xFE.
        EXPECT_EQ(block.substr(0, 3), std::string("\x01\x01\xFE"));
        EXPECT_EQ(block.substr(3, 128), contents.substr(0, 128));
        if (!c.crc) {
            unsigned sum = 0;
            for (const char byte : contents.substr(0, 128)) {
                // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
                // added as a negative number.
                sum += static_cast<std::uint8_t>(byte);
            }
            EXPECT_EQ(static_cast<std::uint8_t>(block.back()), sum % 256);
        }
    }
}

// After 1024 bytes 476 remain. Four blocks of 128 hold 512, so 36 bytes are padding; a second 1K
// block needs 2048 - 1500 = 548. The block sizes add 5 bytes for the start, number, complement and
// CRC.
TEST_F(XYModemTest, A1500ByteFileGoesIn1KBlocksThenSmallOnesUnlessToldToKeepTheSize) {
    const std::string contents = RandomBytes(1500, 2);
    WriteBytes("out.bin", contents);
    const struct {
        bool keepSize;
        std::vector<std::size_t> blocks;
        std::size_t padding;
    } cases[] = {
        {false, {1029, 133, 133, 133, 133}, 4 * 128 - 476},
        {true, {1029, 1029}, 548},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keepSize ? "keeping the block size" : "small blocks at the end");
        if (c.keepSize) {
            setenv("YORLITH_DONT_CHANGE_XMODEM_SEND_PACKET_SIZE", "", 1);
        }
        auto sender = XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_), 1024,
                                                  Folder("out.bin"));
        // Removed as soon as the sender exists, so the engine must take the setting when it is
        // created, and later tests do not inherit it.
        unsetenv("YORLITH_DONT_CHANGE_XMODEM_SEND_PACKET_SIZE");
        sender->Begin();
        Feed(*sender, "C");
        std::vector<std::size_t> sizes;
        std::string data;
        // The lone EOT (0x04) marks the end of the data. The limit of 10 blocks stops the loop if
        // a sender does not get there.
        for (std::string block = session_.TakeWritten(); block != "\x04" && sizes.size() < 10;
             block = session_.TakeWritten()) {
            ASSERT_TRUE(IsIntact(Bytes(block), true));
            sizes.push_back(block.size());
            // Leaves out the 3 leading bytes and the 2 of the CRC.
            data += block.substr(3, block.size() - 5);
            Feed(*sender, "\x06");
        }
        EXPECT_EQ(sizes, c.blocks);
        EXPECT_EQ(data, contents + std::string(c.padding, static_cast<char>(SUB)));
        // The ACK for the EOT, without which the sender would not be done.
        Feed(*sender, "\x06");
        EXPECT_EQ(sender->GetState(), XYModemTransfer::kDone);
    }
}

TEST_F(XYModemTest, AReceiverThatKeepsAnsweringTheFirst1KBlockWrongGetsSmallBlocks) {
    WriteBytes("out.bin", RandomBytes(3000, 3));
    auto sender =
        XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_), 1024, Folder("out.bin"));
    sender->Begin();
    Feed(*sender, "C");
    EXPECT_EQ(session_.TakeWritten().size(), BlockSize(STX, true));
    // In Xmodem only "C" can be such an answer: other bytes are skipped.
    Feed(*sender, "C");
    Feed(*sender, "xC");
    // Two wrong answers have been counted so far, and the "x" was not one of them. The third "C"
    // below makes the sender start over.
    EXPECT_EQ(session_.TakeWritten(), "");
    Feed(*sender, "C");
    const std::string restarted = session_.TakeWritten();
    ASSERT_EQ(restarted.size(), BlockSize(SOH, true));
    // The small block has number 1 again and holds the start of the file, so nothing of the
    // refused 1K block is skipped.
    EXPECT_EQ(restarted.substr(0, 3), std::string("\x01\x01\xFE"));
    EXPECT_EQ(restarted.substr(3, 128), ReadBytes("out.bin").substr(0, 128));
}

TEST_F(XYModemTest, AConnectionThatTakesAFewBytesAtATimeStillGetsWholeBlocks) {
    const std::string contents = RandomBytes(1024, 4);
    WriteBytes("out.bin", contents);
    auto sender =
        XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_), 1024, Folder("out.bin"));
    sender->Begin();
    // With 7 bytes a write, the 1029 bytes of the block take 147 writes, well within the 200
    // rounds below. The engine has to remember where it stopped and go on from there.
    session_.acceptLimit = 7;
    Feed(*sender, "C");
    for (int i = 0; i < 200 && session_.written.size() < BlockSize(STX, true); ++i) {
        sender->OnReadyToSend();
    }
    const std::string block = session_.TakeWritten();
    ASSERT_EQ(block.size(), BlockSize(STX, true));
    EXPECT_TRUE(IsIntact(Bytes(block), true));
    EXPECT_EQ(block.substr(3, 1024), contents);
}

// A remote that echoes input is no sender: its "C" cannot start a block, so the receiver cancels
// at once and does not wait for its timeouts. The error differs from the one for a peer that does
// not answer.
TEST_F(XYModemTest, AnEchoedStartByteEndsTheReceiveAtOnce) {
    auto receiver =
        XYModemTransfer::ReceiveXmodem(session_.Parts(), Screen(session_), Folder("in/x.bin"));
    receiver->Begin();
    EXPECT_EQ(session_.TakeWritten(), "C");
    Feed(*receiver, "C");
    EXPECT_TRUE(receiver->IsFinished());
    EXPECT_EQ(session_.TakeWritten(), xymodem::CancelSequence());
    EXPECT_EQ(session_.Matching("report"), std::vector<std::string>{"report 0xE100000E"});
    // Neither the file nor its partial file may be left behind.
    EXPECT_EQ(FilesIn("in"), std::vector<std::string>{});
}

TEST_F(XYModemTest, AReceiverWhoseSenderStopsGivesUpWithinTheRetryBound) {
    const struct {
        const char* name;
        bool oneBlockFirst;
    } cases[] = {{"before the first block", false}, {"after a block", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use one session, so earlier reports are dropped before counting this case's
        // single report.
        session_.calls.clear();
        auto receiver =
            XYModemTransfer::ReceiveXmodem(session_.Parts(), Screen(session_), Folder("in/x.bin"));
        receiver->Begin();
        if (c.oneBlockFirst) {
            Feed(*receiver, Block(SOH, 1, "one", true));
        }
        // Four "C", then NAK until the bound (ten more) runs out.
        EXPECT_LE(WaitsUntilFinished(*receiver, XYModemTransfer::kWaitMilliseconds),
                  4 + XYModemTransfer::kMaxTimeouts + 1);
        EXPECT_TRUE(receiver->IsFinished());
        EXPECT_EQ(session_.Matching("report").size(), 1u);
        // Holds for the second case as well, where a block had already arrived: giving up removes
        // the partial file.
        EXPECT_EQ(FilesIn("in"), std::vector<std::string>{});
    }
}

TEST_F(XYModemTest, ADamagedBlockIsPurgedAndAskedForAgain) {
    auto receiver =
        XYModemTransfer::ReceiveXmodem(session_.Parts(), Screen(session_), Folder("in/x.bin"));
    receiver->Begin();
    session_.TakeWritten();
    std::string damaged = Block(SOH, 1, "first", true);
    // Byte 10 lies in the data, after the 3 leading bytes, so the block number is still right and
    // only the CRC fails.
    damaged[10] ^= 0x10;
    // A block may arrive in pieces, and the receiver has to gather all 133 bytes before it judges
    // them.
    Feed(*receiver, damaged.substr(0, 60));
    Feed(*receiver, damaged.substr(60));
    // No answer yet: the receiver first waits for the line to fall quiet, so that the rest of a
    // damaged block is not taken for the start of the repeated one.
    EXPECT_EQ(session_.TakeWritten(), "");
    Advance(XYModemTransfer::kPurgeMilliseconds);
    // The first block is asked for with "C" again in CRC mode.
    EXPECT_EQ(session_.TakeWritten(), "C");
    Feed(*receiver, Block(SOH, 1, "first", true));
    EXPECT_EQ(session_.TakeWritten(), "\x06");
    // The same block again (our ACK was lost) is acknowledged and not written twice.
    Feed(*receiver, Block(SOH, 1, "first", true));
    EXPECT_EQ(session_.TakeWritten(), "\x06");
    Feed(*receiver, "\x04");
    // The first EOT is answered with NAK and only its repetition with ACK, so a single stray 0x04
    // does not end the file.
    EXPECT_EQ(session_.TakeWritten(), "\x15");
    Feed(*receiver, "\x04");
    EXPECT_EQ(session_.TakeWritten(), "\x06");
    EXPECT_EQ(receiver->GetState(), XYModemTransfer::kDone);
    // Xmodem does not transmit the file's size, so the 123 padding bytes stay in the file.
    std::string expected = "first";
    expected.resize(128, static_cast<char>(SUB));
    EXPECT_EQ(ReadBytes("in/x.bin"), expected);
}

TEST_F(XYModemTest, AFirstBlockOrHeaderTheReceiverCouldNotReadGoesOutAgain) {
    WriteBytes("out.bin", RandomBytes(300, 8));
    // An Xmodem CRC receiver asks for the first block with "C" again.
    auto xmodem =
        XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_), 0, Folder("out.bin"));
    xmodem->Begin();
    Feed(*xmodem, "C");
    const std::string first = session_.TakeWritten();
    // With 128-byte blocks one "C" is enough for a repeat, whereas a first 1K block waits for
    // three.
    Feed(*xmodem, "C");
    EXPECT_EQ(session_.TakeWritten(), first);
    // Ends the first engine before the next one uses the same session.
    xmodem.reset();

    // A Ymodem receiver asks for the header with NAK.
    auto ymodem =
        XYModemTransfer::SendYmodem(session_.Parts(), Screen(session_), 0, {Folder("out.bin")});
    ymodem->Begin();
    Feed(*ymodem, "C");
    const std::string header = session_.TakeWritten();
    // The file's name and size travel in a block of their own, 133 bytes with the CRC.
    ASSERT_EQ(header.size(), BlockSize(SOH, true));
    Feed(*ymodem, "\x15");
    EXPECT_EQ(session_.TakeWritten(), header);
    // "C" (the request for the data) when our acknowledgement went astray.
    Feed(*ymodem, "C");
    EXPECT_EQ(session_.TakeWritten(), header);
}

TEST_F(XYModemTest, AYmodemReceiverAsksForADamagedFirstDataBlockWithNak) {
    auto receiver =
        XYModemTransfer::ReceiveYmodem(session_.Parts(), Screen(session_), Folder("in"));
    receiver->Begin();
    Feed(*receiver, YmodemHeader("a.bin", 3));
    // The "C" that began the session, the ACK for the header and the "C" that asks for the data.
    // The literal is split because "\x06C" would be read as a single hex escape.
    EXPECT_EQ(session_.TakeWritten(),
              "C\x06"
              "C");
    std::string damaged = Block(SOH, 1, "abc", true);
    // Changes the "b" of "abc", so the CRC no longer fits.
    damaged[4] ^= 1;
    Feed(*receiver, damaged);
    Advance(XYModemTransfer::kPurgeMilliseconds);
    // "C" would tell a Ymodem sender to go on with the next block.
    EXPECT_EQ(session_.TakeWritten(), "\x15");
}

TEST_F(XYModemTest, AYmodemBatchGoesOnWhenTheEndOfAFileIsAnsweredAstray) {
    // A receiver whose answer to the last EOT was lost hears it again.
    auto receiver =
        XYModemTransfer::ReceiveYmodem(session_.Parts(), Screen(session_), Folder("in"));
    receiver->Begin();
    // Header, data and both EOTs come in one chunk, which the receiver must work through to the
    // end without another call.
    Feed(*receiver, YmodemHeader("a.bin", 3) + Block(SOH, 1, "abc", true) + "\x04\x04");
    EXPECT_EQ(receiver->GetState(), XYModemTransfer::kReceiveWaitingForHeader);
    session_.TakeWritten();
    // A third EOT, after the file is already closed: the ACK and the "C" for the next header are
    // repeated, and the stored file does not change.
    Feed(*receiver, "\x04");
    EXPECT_EQ(session_.TakeWritten(),
              "\x06"
              "C");
    EXPECT_EQ(ReadBytes("in/a.bin"), "abc");

    // A sender that hears noise after its EOT does not take it for the end of the batch.
    WriteBytes("out.bin", "xyz");
    // Two files, so that the end of the first is not the end of the batch.
    auto sender = XYModemTransfer::SendYmodem(session_.Parts(), Screen(session_), 0,
                                              {Folder("out.bin"), Folder("out.bin")});
    sender->Begin();
    // "C" brings the header, the ACK and "C" the single data block, and the last ACK leads to the
    // EOT.
    Feed(*sender,
         "C\x06"
         "C\x06");
    EXPECT_EQ(sender->GetState(), XYModemTransfer::kSendWaitingForEotAck);
    Feed(*sender, "F");
    EXPECT_EQ(sender->GetState(), XYModemTransfer::kSendWaitingForEotAck);
}

TEST_F(XYModemTest, YmodemHeaderNamesCannotLeaveTheFolderAndFilesAreTrimmedToTheirSize) {
    std::filesystem::create_directory(Native("outside"));
    auto receiver =
        XYModemTransfer::ReceiveYmodem(session_.Parts(), Screen(session_), Folder("in"));
    receiver->Begin();
    const struct {
        const char* name;
        const char* contents;
    } files[] = {{"../outside/evil.bin", "12345"}, {"/etc/passwd", "abc"}, {"a\\b\\c.txt", ""}};
    EXPECT_EQ(session_.TakeWritten(), "C");
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // The size in the header lets the receiver cut the padding: of the 128 bytes that carry
        // "12345" the file keeps 5.
        Feed(*receiver, YmodemHeader(file.name, std::strlen(file.contents)));
        EXPECT_EQ(session_.TakeWritten(),
                  "\x06"
                  "C");
        // An empty file has no data block, so its EOT follows the header directly.
        if (*file.contents != '\0') {
            Feed(*receiver, Block(SOH, 1, file.contents, true));
            EXPECT_EQ(session_.TakeWritten(), "\x06");
        }
        // The answers to the pair are NAK, ACK and then "C" for the next header.
        Feed(*receiver, "\x04\x04");
        EXPECT_EQ(session_.TakeWritten(),
                  "\x15\x06"
                  "C");
    }
    // The empty header ends the batch.
    Feed(*receiver, Block(SOH, 0, std::string(DataSize(SOH), '\0'), true));
    EXPECT_EQ(session_.TakeWritten(), "\x06");
    EXPECT_EQ(receiver->GetState(), XYModemTransfer::kDone);
    EXPECT_EQ(FilesIn("in"), (std::vector<std::string>{"c.txt", "evil.bin", "passwd"}));
    EXPECT_EQ(ReadBytes("in/evil.bin"), "12345");
    EXPECT_EQ(ReadBytes("in/passwd"), "abc");
    EXPECT_EQ(FilesIn("outside"), std::vector<std::string>{});
}

TEST_F(XYModemTest, AYmodemNameWithControlCharactersIsRefused) {
    auto receiver =
        XYModemTransfer::ReceiveYmodem(session_.Parts(), Screen(session_), Folder("in"));
    receiver->Begin();
    Feed(*receiver, YmodemHeader("x\x1b]0;owned\x07", 3));
    // One refused name ends the whole transfer with a single report, and the batch does not go on
    // to another file.
    EXPECT_TRUE(receiver->IsFinished());
    EXPECT_EQ(session_.Matching("report").size(), 1u);
    EXPECT_EQ(FilesIn("in"), std::vector<std::string>{});
}

TEST_F(XYModemTest, FilesArriveWholeThroughALinkThatDamagesSomeChunks) {
    const std::string first = RandomBytes(20000, 5);
    const std::string second = RandomBytes(1500, 6);
    WriteBytes("first.bin", first);
    WriteBytes("second.bin", second);
    WriteBytes("empty.bin", "");
    const struct {
        const char* name;
        bool ymodem;
        int packetSize;
    } cases[] = {
        {"Xmodem", false, 0}, {"Xmodem with 1K blocks", false, 1024}, {"Ymodem", true, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, so that files from the case before cannot satisfy
        // or disturb the checks.
        std::filesystem::remove_all(Native("in"));
        std::filesystem::create_directory(Native("in"));
        // The receiver needs a session of its own, because RunLink tells the directions apart by
        // whose `written` holds the bytes.
        RecordingTransferSession far;
        auto sender = c.ymodem
                          ? XYModemTransfer::SendYmodem(
                                session_.Parts(), Screen(session_), c.packetSize,
                                {Folder("first.bin"), Folder("second.bin"), Folder("empty.bin")})
                          : XYModemTransfer::SendXmodem(session_.Parts(), Screen(session_),
                                                        c.packetSize, Folder("first.bin"));
        auto receiver =
            c.ymodem
                ? XYModemTransfer::ReceiveYmodem(far.Parts(), Screen(far), Folder("in"))
                : XYModemTransfer::ReceiveXmodem(far.Parts(), Screen(far), Folder("in/first.bin"));
        sender->Begin();
        receiver->Begin();
        // About one chunk in five is damaged, from the same seed in each case. The engines must
        // recover by repeating blocks within the 600 quiet seconds RunLink allows by default.
        ASSERT_TRUE(RunLink(*sender, session_, *receiver, far, FlipBitsInSomeChunks(5, 7)));
        EXPECT_EQ(sender->GetState(), XYModemTransfer::kDone);
        EXPECT_EQ(receiver->GetState(), XYModemTransfer::kDone);
        const std::string received = ReadBytes("in/first.bin");
        // Ymodem files come out exact since their size is sent. Xmodem files may end in padding:
        // in 128-byte blocks 20000 bytes take 157 blocks, which is 20064 bytes, so only the
        // beginning is compared.
        if (c.ymodem) {
            EXPECT_TRUE(received == first);
            EXPECT_TRUE(ReadBytes("in/second.bin") == second);
            EXPECT_EQ(FilesIn("in"),
                      (std::vector<std::string>{"empty.bin", "first.bin", "second.bin"}));
        } else {
            ASSERT_GE(received.size(), first.size());
            EXPECT_TRUE(received.substr(0, first.size()) == first);
        }
    }
}

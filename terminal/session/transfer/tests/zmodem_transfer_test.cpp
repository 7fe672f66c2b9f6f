// The Zmodem engine against scripted peers and against itself: receiving with frames split
// across reads, resume, hostile names, the end of a batch, the remote's cancel; sending
// with each escape choice and subpacket size through a connection that takes writes in
// part; the upload selection; waits that end; a link that damages frames.
#include "terminal/session/transfer/zmodem_transfer.h"

#include <filesystem>
#include <memory>

#include "terminal/session/transfer/tests/transfer_test_support.h"
#include "terminal/session/transfer/transfer_crc.h"

using namespace zmodem;

namespace {

using Lines = std::vector<std::string>;

class ZmodemTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        std::filesystem::create_directory(Native("in"));
        session_.downloadFolder = Folder("in");
    }
    std::unique_ptr<ZModemTransfer> Make(const ZmodemOptions& options = {}) {
        auto engine = std::make_unique<ZModemTransfer>(session_.Parts(), options);
        engine->Begin();
        return engine;
    }
    // What the engine wrote since the last look, as frame lines.
    Lines Answer() { return far_.Read(session_.TakeWritten()); }
    // Our sender (this session) sends the uploads to our receiver (`receiving`, whose
    // download folder "in" starts empty) over RunLink: whether both finished, and how.
    struct LinkEnd {
        bool finished;
        int sender;
        int receiver;
    };
    LinkEnd SendOverLink(const ZmodemOptions& options, std::vector<std::u16string> uploads,
                         RecordingTransferSession& receiving, const LinkDamage& damage) {
        std::filesystem::remove_all(Native("in"));
        std::filesystem::create_directory(Native("in"));
        receiving.downloadFolder = Folder("in");
        session_.TakeWritten();
        session_.uploadList = std::move(uploads);
        ZModemTransfer sender(session_.Parts(), options);
        ZModemTransfer receiver(receiving.Parts(), options);
        sender.Begin();
        receiver.Begin();
        // The receiver starts as a session does when it sees the sender's request.
        StringReceiveSource request(far_.Hex(ZRQINIT));
        receiver.OnDataReceived(request);
        const bool finished = RunLink(sender, session_, receiver, receiving, damage);
        return {finished, sender.GetState(), receiver.GetState()};
    }
    // A sender's whole batch of one file: ZRQINIT, then (after our ZRINIT) the file.
    std::string SenderScript(std::string_view name, const std::string& contents) const {
        return far_.Hex(ZRQINIT) + far_.File(name, contents.size()) + DataFrom(0, contents) +
               far_.Hex(ZEOF, static_cast<std::uint32_t>(contents.size())) + far_.Hex(ZFIN);
    }
    // ZDATA at the position and the bytes in subpackets of 100, the last ending the frame.
    std::string DataFrom(std::uint32_t position, std::string_view bytes) const {
        std::string out = far_.Binary(ZDATA, position);
        for (std::size_t at = 0; at < bytes.size() || at == 0; at += 100) {
            const bool last = at + 100 >= bytes.size();
            out += far_.Subpacket(bytes.substr(at, 100), last ? ZCRCE : ZCRCG);
        }
        return out;
    }

    ZmodemFarEnd far_;
};

// Damages the frames a link carries: the `nth` chunk (from 1) that holds `frame` gets the
// byte at `offset` within that frame XORed with `mask`.
struct FrameDamage {
    std::string frame;
    int nth;
    std::size_t offset;
    char mask;
};

LinkDamage DamageFrames(const std::vector<FrameDamage>& damages) {
    auto seen = std::make_shared<std::vector<int>>(damages.size(), 0);
    return [damages, seen](std::string& bytes) {
        for (std::size_t i = 0; i < damages.size(); ++i) {
            const std::size_t at = bytes.find(damages[i].frame);
            if (at != std::string::npos && ++(*seen)[i] == damages[i].nth) {
                bytes[at + damages[i].offset] =
                    static_cast<char>(bytes[at + damages[i].offset] ^ damages[i].mask);
            }
        }
    };
}

const Lines kReceiverAnswers = {"ZRINIT 00000003", "ZRPOS 00000000", "ZRINIT 00000003",
                                "ZFIN 00000000"};

}  // namespace

TEST_F(ZmodemTest, AFileArrivesWholeWhereverTheBytesAreSplit) {
    const std::string contents = RandomBytes(300, 1);
    const std::string script = SenderScript("split.bin", contents);
    for (std::size_t split = 1; split < script.size(); split += 7) {
        SCOPED_TRACE(split);
        std::filesystem::remove_all(Native("in"));
        std::filesystem::create_directory(Native("in"));
        session_.calls.clear();
        auto engine = Make();
        Feed(*engine, script.substr(0, split));
        Feed(*engine, script.substr(split));
        EXPECT_EQ(Answer(), kReceiverAnswers);
        EXPECT_EQ(engine->GetState(), ZModemTransfer::kWaitingOo);
        Feed(*engine, "OO");
        EXPECT_EQ(engine->GetState(), ZModemTransfer::kDone);
        EXPECT_TRUE(ReadBytes("in/split.bin") == contents);
        EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"split.bin"});
        EXPECT_EQ(session_.Matching("message"), Lines{});
    }
}

TEST_F(ZmodemTest, ASubpacketSplitAnywhereAmongItsEscapesAndFlowControlArrivesWhole) {
    // Every byte value, so that escapes stand all over the subpacket, with XON and XOFF (the
    // latter with the high bit) put in after every fifth byte on the wire, also between a
    // ZDLE and what it escapes; the subpacket is cut into two reads at every position.
    std::string contents;
    for (int round = 0; round < 2; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            contents += static_cast<char>(round == 0 ? byte : 255 - byte);
        }
    }
    const struct {
        const char* name;
        bool crc32;
        bool escapeControls;
    } cases[] = {{"16-bit CRC", false, false}, {"32-bit CRC, every control escaped", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        far_.writer.SetEscapes(c.escapeControls, true);
        const std::string head = far_.Hex(ZRQINIT) + far_.File("cut.bin", contents.size()) +
                                 far_.Binary(ZDATA, 0, c.crc32);
        std::string body;
        const std::string wire = far_.Subpacket(contents, ZCRCE, c.crc32);
        for (std::size_t i = 0; i < wire.size(); ++i) {
            body += wire[i];
            if (i % 5 == 4) {
                body += i % 10 == 4 ? '\x11' : '\x93';
            }
        }
        const std::string tail =
            far_.Hex(ZEOF, static_cast<std::uint32_t>(contents.size())) + far_.Hex(ZFIN);
        for (std::size_t cut = 0; cut <= body.size(); ++cut) {
            SCOPED_TRACE(cut);
            std::filesystem::remove_all(Native("in"));
            std::filesystem::create_directory(Native("in"));
            session_.calls.clear();
            auto engine = Make();
            Feed(*engine, head + body.substr(0, cut));
            Feed(*engine, body.substr(cut) + tail);
            ASSERT_EQ(engine->GetState(), ZModemTransfer::kWaitingOo);
            ASSERT_TRUE(ReadBytes("in/cut.bin") == contents);
            ASSERT_EQ(session_.Matching("message"), Lines{});
        }
    }
}

// A receiver takes every byte of a subpacket as it comes: the connection gives a session
// no room while a few KiB are unread, so an engine that waited for a subpacket's end before
// taking any of it would stall on a subpacket longer than that (lrzsz's 8 KiB ones, escaped
// up to twice as long) and on one that never ends.
TEST_F(ZmodemTest, ASubpacketIsTakenAsItsBytesComeWhateverItsLength) {
    // Bytes that all need escaping: the largest subpacket is twice as long on the wire.
    const std::string escaped(kMaxSubpacketData, '\x18');
    const struct {
        const char* name;
        std::string body;
        Lines answers;
        bool arrives;
    } cases[] = {
        {"the largest subpacket, every byte escaped, 32-bit CRC",
         far_.Binary(ZDATA, 0, true) + far_.Subpacket(escaped, ZCRCE, true) +
             far_.Hex(ZEOF, kMaxSubpacketData),
         Lines{"ZRINIT 00000023"}, true},
        // Taken and dropped once it passed the longest a subpacket may be; its data is
        // asked for again.
        {"a subpacket that never ends", far_.Binary(ZDATA, 0, true) + std::string(40000, 'x'),
         Lines{"ZRPOS 00000000"}, false},
    };
    // Reads of the size a connection hands over at most while a transfer runs.
    constexpr std::size_t kReadSize = 4096;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Native("in"));
        std::filesystem::create_directory(Native("in"));
        session_.calls.clear();
        auto engine = Make({.crc32 = true});
        Feed(*engine, far_.Hex(ZRQINIT) + far_.File("long.bin", kMaxSubpacketData));
        Answer();
        for (std::size_t at = 0; at < c.body.size(); at += kReadSize) {
            Feed(*engine, std::string_view{c.body}.substr(at, kReadSize));
            ASSERT_EQ(received_.Unread(), "") << "after " << at + kReadSize << " bytes";
        }
        EXPECT_EQ(Answer(), c.answers);
        EXPECT_FALSE(engine->IsFinished());
        if (c.arrives) {
            EXPECT_TRUE(ReadBytes("in/long.bin") == escaped);
        }
    }
}

TEST_F(ZmodemTest, AResumedFileContinuesItsPartialFile) {
    const std::string contents = RandomBytes(3000, 2);
    WriteBytes("in/big.bin.part", contents.substr(0, 1000));
    auto engine = Make();
    Feed(*engine, far_.Hex(ZRQINIT) + far_.File("big.bin", contents.size(), ZCRESUM));
    EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZRPOS e8030000"}));
    EXPECT_NE(session_.terminal.find("Transferring big.bin"), std::string::npos);
    Feed(*engine, DataFrom(1000, std::string_view{contents}.substr(1000)) + far_.Hex(ZEOF, 3000));
    EXPECT_EQ(Answer(), Lines{"ZRINIT 00000003"});
    EXPECT_TRUE(ReadBytes("in/big.bin") == contents);
    EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"big.bin"});
}

TEST_F(ZmodemTest, RemoteNamesStayInTheFolderAndNeverReplaceAFile) {
    std::filesystem::create_directory(Native("outside"));
    WriteBytes("in/taken.txt", "mine");
    const struct {
        const char* name;
        Lines answers;
        const char* landsAs;
    } cases[] = {
        {"../outside/up.txt", {"ZRPOS 00000000"}, "up.txt"},
        {"/etc/passwd", {"ZRPOS 00000000"}, "passwd"},
        {"taken.txt", {"ZRPOS 00000000"}, "taken-1.txt"},
        {"..", {"ZSKIP 00000000"}, nullptr},
        {"esc\x1b]2;x\x07", {"ZSKIP 00000000"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        auto engine = Make();
        Feed(*engine, far_.Hex(ZRQINIT));
        Answer();
        Feed(*engine, far_.File(c.name, 2));
        EXPECT_EQ(Answer(), c.answers);
        if (c.landsAs != nullptr) {
            Feed(*engine, DataFrom(0, "ok") + far_.Hex(ZEOF, 2));
            EXPECT_EQ(ReadBytes(std::string("in/") + c.landsAs), "ok");
        } else {
            // The name is shown without its control characters.
            ASSERT_EQ(session_.Matching("message").size(), 1u);
            EXPECT_EQ(session_.Matching("message")[0].find('\x1b'), std::string::npos);
        }
    }
    EXPECT_EQ(ReadBytes("in/taken.txt"), "mine");
    EXPECT_EQ(FilesIn("outside"), std::vector<std::string>{});
}

// A file name takes at most 255 bytes: a name that fits arrives under that name (its
// partial file, which has a suffix, takes a shorter one), even when resumed; a longer name
// is skipped with a message, and the batch goes on with its next file.
TEST_F(ZmodemTest, NamesUpToTheLengthLimitArriveAndLongerOnesAreSkipped) {
    std::string twoByteCharacters;
    for (int i = 0; i < 127; ++i) {
        twoByteCharacters += "\xc3\xa9";  // é
    }
    const struct {
        const char* name;
        std::string fileName;
        bool arrives;
    } cases[] = {
        {"251 bytes", std::string(247, 'n') + ".bin", true},
        {"255 bytes", std::string(251, 'n') + ".bin", true},
        {"255 bytes of two-byte characters and one more", twoByteCharacters + "x", true},
        {"256 bytes", std::string(252, 'n') + ".bin", false},
        {"4000 bytes", std::string(4000, 'n'), false},
    };
    const std::string contents = RandomBytes(1000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Native("in"));
        std::filesystem::create_directory(Native("in"));
        session_.calls.clear();
        session_.TakeWritten();
        {
            auto engine = Make();
            Feed(*engine, far_.Hex(ZRQINIT) + far_.File(c.fileName, contents.size()));
            if (!c.arrives) {
                EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZSKIP 00000000"}));
                EXPECT_EQ(session_.Matching("message").size(), 1u);
                Feed(*engine, SenderScript("next.bin", contents).substr(far_.Hex(ZRQINIT).size()));
                EXPECT_EQ(engine->GetState(), ZModemTransfer::kWaitingOo);
                EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"next.bin"});
                EXPECT_EQ(session_.Matching("choose folder"), Lines{});
                continue;
            }
            // Half of it, then the transfer breaks off.
            Feed(*engine, DataFrom(0, std::string_view{contents}.substr(0, 500)));
            Answer();
        }
        auto engine = Make();
        Feed(*engine, far_.Hex(ZRQINIT) + far_.File(c.fileName, contents.size(), ZCRESUM));
        EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZRPOS f4010000"}));
        Feed(*engine, DataFrom(500, std::string_view{contents}.substr(500)) +
                          far_.Hex(ZEOF, static_cast<std::uint32_t>(contents.size())));
        EXPECT_EQ(FilesIn("in"), std::vector<std::string>{c.fileName});
        EXPECT_TRUE(ReadBytes("in/" + c.fileName) == contents);
        EXPECT_EQ(session_.Matching("message"), Lines{});
        EXPECT_EQ(session_.Matching("report"), Lines{});
    }
    // A name of 255 bytes that is taken: its numbered name is cut short before the number.
    const std::string taken = std::string(251, 'n') + ".bin";
    WriteBytes("in/" + taken, "earlier");
    auto engine = Make();
    Feed(*engine, SenderScript(taken, contents));
    EXPECT_EQ(ReadBytes("in/" + taken), "earlier");
    EXPECT_TRUE(ReadBytes("in/" + std::string(249, 'n') + "-1.bin") == contents);
    EXPECT_EQ(session_.Matching("report"), Lines{});
}

TEST_F(ZmodemTest, ADownloadFolderThatDoesNotExistYetIsMade) {
    session_.downloadFolder = Folder("new/downloads");
    auto engine = Make();
    Feed(*engine, SenderScript("first.bin", "made"));
    EXPECT_EQ(Answer(), kReceiverAnswers);
    EXPECT_EQ(ReadBytes("new/downloads/first.bin"), "made");
    EXPECT_EQ(session_.Matching("choose folder"), Lines{});
    EXPECT_EQ(session_.Matching("message"), Lines{});
}

TEST_F(ZmodemTest, TheBatchEndsWithOoOrAnyTwoBytesOrAfterTenSeconds) {
    const struct {
        const char* name;
        const char* after;
        int state;
        const char* message;
    } cases[] = {
        {"OO", "OO", ZModemTransfer::kDone, nullptr},
        {"two other bytes", "\r\n", ZModemTransfer::kDone, nullptr},
        {"nothing", "", ZModemTransfer::kAborted,
         "message Remote peer never sent OO.  Sending cancel and exiting."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        auto engine = Make();
        Feed(*engine, far_.Hex(ZRQINIT) + far_.Hex(ZFIN));
        EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZFIN 00000000"}));
        Feed(*engine, c.after);
        if (*c.after == '\0') {
            Advance(ZModemTransfer::kWaitMilliseconds);
            const std::string cancel(zmodem::CancelSequence());
            EXPECT_EQ(session_.TakeWritten(), cancel + cancel + cancel + cancel);
        }
        EXPECT_EQ(engine->GetState(), c.state);
        EXPECT_EQ(session_.Matching("message"), c.message ? Lines{c.message} : Lines{});
    }
}

TEST_F(ZmodemTest, TheRemotesCancelEndsTheTransferAndLeavesNoFile) {
    const std::string start = far_.Hex(ZRQINIT) + far_.File("c.bin", 500) + far_.Binary(ZDATA, 0);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"five CAN within a subpacket", "some data\x18\x18\x18\x18\x18"},
        {"four CAN and one more byte", "more\x18\x18\x18\x18x"},
        {"the cancel sequence between frames",
         far_.Subpacket("abc", ZCRCW) + "\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b\b\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        auto engine = Make();
        Feed(*engine, start + c.bytes);
        EXPECT_EQ(engine->GetState(), ZModemTransfer::kAborted);
        EXPECT_EQ(session_.Matching("report"), Lines{"report 0xA1000050"});
        engine.reset();
        // The partial file stays for a resume, but nothing has the final name.
        EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"c.bin.part"});
        std::filesystem::remove(Native("in/c.bin.part"));
    }
}

TEST_F(ZmodemTest, EscapesDecodeAsTheyShould) {
    auto engine = Make();
    Feed(*engine, far_.Hex(ZRQINIT) + far_.File("e.bin", 4) + far_.Binary(ZDATA, 0));
    // ZDLE ZDLE ZDLE "A" is one escaped 0x01; ZDLE "l" and "m" are 0x7F and 0xFF.
    std::string data =
        "\x18\x18\x18"
        "A"
        "\x18l\x18mz";
    std::uint16_t crc = 0;
    for (const int byte : {0x01, 0x7F, 0xFF, int{'z'}}) {
        crc = transfer_crc::Crc16Byte(crc, static_cast<std::uint8_t>(byte));
    }
    data += "\x18h";
    crc = transfer_crc::Crc16Byte(crc, ZCRCE);
    data += static_cast<char>(crc >> 8);
    data += static_cast<char>(crc & 0xFF);
    Feed(*engine, data + far_.Hex(ZEOF, 4));
    EXPECT_EQ(ReadBytes("in/e.bin"), "\x01\x7F\xFFz");
}

TEST_F(ZmodemTest, ASenderEscapesAsTheReceiverAndTheOptionsAsk) {
    std::string contents;
    for (int i = 0; i < 3000; ++i) {
        contents.push_back(static_cast<char>(i % 256));
    }
    WriteBytes("out.bin", contents);
    const struct {
        const char* name;
        ZmodemOptions options;
        std::uint8_t receiverFlags;
        bool raw7fFf;
        bool rawCr;
        std::size_t firstSubpacket;
    } cases[] = {
        {"DEL encoded", {.encodeDel = true}, CANFDX, false, true, 0},
        {"DEL as it is", {.encodeDel = false}, CANFDX, true, true, 0},
        {"every control escaped", {}, CANFDX | ESCCTL | CANFC32, false, false, 0},
        {"1024-byte subpackets",
         {.crc32 = true, .force1024 = true},
         CANFDX | CANFC32,
         false,
         true,
         1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.uploadList = {Folder("out.bin")};
        session_.acceptLimit = 100;
        auto engine = Make(c.options);
        Feed(*engine, far_.HexFlags(ZRINIT, c.receiverFlags));
        for (int i = 0; i < 100; ++i) {
            engine->OnReadyToSend();
        }
        const Lines announcement = Answer();
        ASSERT_EQ(announcement.size(), 2u);
        EXPECT_EQ(announcement[0], "ZFILE 00000600");
        EXPECT_TRUE(announcement[1].starts_with("data ") && announcement[1].ends_with(" k"));
        EXPECT_EQ(far_.data.substr(0, 13), std::string("out.bin\0"
                                                       "3000 ",
                                                       13));
        far_.data.clear();
        Feed(*engine, far_.Hex(ZRPOS));
        for (int i = 0; i < 1000 && engine->GetState() == ZModemTransfer::kSending; ++i) {
            engine->OnReadyToSend();
            DispatchWaitingMessages();
        }
        const std::string wire = session_.written;
        const Lines lines = Answer();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "ZDATA 00000000");
        EXPECT_EQ(lines.back(), "ZEOF b80b0000");
        if (c.firstSubpacket != 0) {
            EXPECT_EQ(lines, (Lines{"ZDATA 00000000", "data 1024 i", "data 1024 i", "data 952 h",
                                    "ZEOF b80b0000"}));
        }
        EXPECT_TRUE(far_.data == contents);
        far_.data.clear();
        // The data frames, before the hex header ZEOF.
        const std::string data = wire.substr(0, wire.find("**\x18"
                                                          "B"));
        EXPECT_EQ(data.find('\x7f') != std::string::npos, c.raw7fFf);
        EXPECT_EQ(data.find('\xff') != std::string::npos, c.raw7fFf);
        EXPECT_EQ(data.find('\r') != std::string::npos, c.rawCr);
        // XON and XOFF never go out as they are.
        EXPECT_EQ(data.find_first_of("\x11\x13\x91\x93"), std::string::npos);
        Feed(*engine, far_.HexFlags(ZRINIT, c.receiverFlags));
        EXPECT_EQ(Answer(), Lines{"ZFIN 00000000"});
        Feed(*engine, far_.Hex(ZFIN));
        EXPECT_EQ(session_.TakeWritten(), "OO");
        EXPECT_EQ(engine->GetState(), ZModemTransfer::kDone);
    }
}

TEST_F(ZmodemTest, AReceiverStartedByHandShowsTheUploadSelection) {
    WriteBytes("chosen.txt", "hi");
    const struct {
        const char* name;
        std::vector<std::u16string> chosen;
        Lines answers;
    } cases[] = {
        {"files chosen", {Folder("chosen.txt")}, {"ZFILE 00000600", "data 38 k"}},
        {"cancelled", {}, {"ZFIN 00000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        session_.selectedFiles = c.chosen;
        auto engine = Make();
        Feed(*engine, far_.HexFlags(ZRINIT, CANFDX));
        EXPECT_EQ(session_.Matching("select"), Lines{"select Zmodem"});
        EXPECT_EQ(Answer(), c.answers);
        far_.data.clear();
    }
}

TEST_F(ZmodemTest, ACommandIsShownAndIgnored) {
    auto engine = Make();
    Feed(*engine, far_.Hex(ZRQINIT) + far_.BinaryFlags(ZCOMMAND, 0) +
                      far_.Subpacket(std::string("rm -rf ~\0", 9), ZCRCW));
    EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZCOMPL 00000000"}));
    EXPECT_EQ(session_.Matching("message"),
              Lines{"message ZCommand received (and ignored): rm -rf ~"});
}

TEST_F(ZmodemTest, APeerThatStopsAnsweringEndsTheTransferWithinTheRetryBound) {
    const struct {
        const char* name;
        std::string start;
    } cases[] = {
        {"a receiver waiting for data", far_.Hex(ZRQINIT) + far_.File("d.bin", 100)},
        {"a receiver within a subpacket that stops short",
         far_.Hex(ZRQINIT) + far_.File("d.bin", 100) + far_.Binary(ZDATA, 0) + "part of it"},
        {"a sender waiting for the receiver", far_.HexFlags(ZRINIT, CANFDX)},
    };
    WriteBytes("out.bin", "data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        session_.uploadList = {Folder("out.bin")};
        auto engine = Make();
        Feed(*engine, c.start);
        int waits = 0;
        while (!engine->IsFinished() && waits < 100) {
            // A connection that keeps saying it is ready says nothing of the peer.
            engine->OnReadyToSend();
            Advance(ZModemTransfer::kWaitMilliseconds);
            ++waits;
        }
        EXPECT_EQ(waits, ZModemTransfer::kMaxRetries + 1);
        EXPECT_EQ(session_.Matching("report"), Lines{"report 0xE1000051"});
    }
}

TEST_F(ZmodemTest, ARequestPastTheFilesEndSendsNothingThere) {
    const std::string contents(300, 'x');
    WriteBytes("out.bin", contents);
    const struct {
        const char* name;
        // Requests past the end before the receiver asks for the start (none: it never does).
        int pastEndRequests;
        bool thenFromStart;
    } cases[] = {
        {"a damaged request, then the real one", 1, true},
        {"a receiver that holds a longer file", ZModemTransfer::kMaxRetries + 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        session_.uploadList = {Folder("out.bin")};
        auto engine = Make();
        Feed(*engine, far_.HexFlags(ZRINIT, CANFDX));
        engine->OnReadyToSend();
        ASSERT_EQ(Answer().front(), "ZFILE 00000600");
        far_.data.clear();
        for (int i = 0; i < c.pastEndRequests && !engine->IsFinished(); ++i) {
            Feed(*engine, far_.Hex(ZRPOS, 303));
            engine->OnReadyToSend();
            // No data and no end of file at a position the file does not have.
            for (const std::string& line : Answer()) {
                EXPECT_FALSE(line.starts_with("ZDATA") || line.starts_with("ZEOF")) << line;
            }
        }
        if (c.thenFromStart) {
            Feed(*engine, far_.Hex(ZRPOS));
            for (int i = 0; i < 100 && engine->GetState() == ZModemTransfer::kSending; ++i) {
                engine->OnReadyToSend();
            }
            EXPECT_EQ(Answer().back(), "ZEOF 2c010000");
            EXPECT_TRUE(far_.data == contents);
            EXPECT_EQ(session_.Matching("report"), Lines{});
        } else {
            EXPECT_TRUE(engine->IsFinished());
            EXPECT_EQ(session_.Matching("report"), Lines{"report 0xE1000052"});
        }
        far_.data.clear();
        session_.TakeWritten();
    }
}

TEST_F(ZmodemTest, ADamagedFileAnnouncementIsAskedForAgain) {
    auto engine = Make();
    std::string announcement = far_.File("a.bin", 10);
    announcement[announcement.size() - 6] ^= 0x01;
    Feed(*engine, far_.Hex(ZRQINIT) + announcement);
    // A ZRPOS would start the data of a file never opened.
    EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZNAK 00000000"}));
    Feed(*engine, far_.File("a.bin", 10));
    EXPECT_EQ(Answer(), Lines{"ZRPOS 00000000"});
}

TEST_F(ZmodemTest, ALostZfinGoesOutAgain) {
    // Our sender: the receiver repeats its ZRINIT, asks with ZNAK, or stays silent.
    auto sender = Make();
    Feed(*sender, far_.HexFlags(ZRINIT, CANFDX));
    EXPECT_EQ(Answer(), Lines{"ZFIN 00000000"});
    Feed(*sender, far_.HexFlags(ZRINIT, CANFDX));
    EXPECT_EQ(Answer(), Lines{"ZFIN 00000000"});
    Feed(*sender, far_.Hex(ZNAK));
    EXPECT_EQ(Answer(), Lines{"ZFIN 00000000"});
    Advance(ZModemTransfer::kWaitMilliseconds);
    EXPECT_EQ(Answer(), Lines{"ZFIN 00000000"});
    // Every file went before: when the repeats run out, the transfer is done.
    for (int i = 0; i < ZModemTransfer::kMaxRetries && !sender->IsFinished(); ++i) {
        Advance(ZModemTransfer::kWaitMilliseconds);
    }
    EXPECT_EQ(sender->GetState(), ZModemTransfer::kDone);
    EXPECT_EQ(session_.Matching("report"), Lines{});

    // Our receiver: the sender repeats its ZFIN, then says "OO".
    session_.TakeWritten();
    auto receiver = Make();
    Feed(*receiver, far_.Hex(ZRQINIT) + far_.Hex(ZFIN));
    EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZFIN 00000000"}));
    Feed(*receiver, far_.Hex(ZFIN) + "OO");
    EXPECT_EQ(Answer(), Lines{"ZFIN 00000000"});
    EXPECT_EQ(receiver->GetState(), ZModemTransfer::kDone);
}

TEST_F(ZmodemTest, FilesArriveWholeThroughALinkThatDamagesSomeFrames) {
    const std::string big = RandomBytes(200000, 3);
    WriteBytes("big.bin", big);
    WriteBytes("empty.bin", "");
    const struct {
        const char* name;
        ZmodemOptions options;
    } cases[] = {{"16-bit CRC", {}},
                 {"32-bit CRC, every subpacket 1024 bytes", {.crc32 = true, .force1024 = true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTransferSession receiving;
        const LinkEnd end = SendOverLink(c.options, {Folder("big.bin"), Folder("empty.bin")},
                                         receiving, FlipBitsInSomeChunks(3, 4));
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.sender, ZModemTransfer::kDone);
        EXPECT_EQ(end.receiver, ZModemTransfer::kDone);
        EXPECT_TRUE(ReadBytes("in/big.bin") == big);
        EXPECT_EQ(FilesIn("in"), (std::vector<std::string>{"big.bin", "empty.bin"}));
        EXPECT_EQ(receiving.Matching("report"), Lines{});
    }
}

TEST_F(ZmodemTest, ABatchEndsWellWhenTheReceiversZfinIsLost) {
    // The second ZFIN on the link is the receiver's answer; its ZDLE (offset 2) turned into
    // another byte hides the header from the sender, a flipped check digit (offset 16) makes
    // the sender ask with ZNAK. Either way the sender repeats its ZFIN before the receiver
    // stops waiting for "OO".
    const std::string contents = RandomBytes(3000, 5);
    WriteBytes("one.bin", contents);
    const std::string fin = far_.Hex(ZFIN);
    const std::string nak = far_.Hex(ZNAK);
    const struct {
        const char* name;
        std::vector<FrameDamage> damages;
    } cases[] = {
        {"answer unreadable", {{fin, 2, 2, 0x10}}},
        {"answer refused, its ZNAK unreadable", {{fin, 2, 16, 0x01}, {nak, 1, 2, 0x10}}},
        {"answer and its repeat unreadable", {{fin, 2, 2, 0x10}, {fin, 4, 2, 0x10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        RecordingTransferSession receiving;
        const LinkEnd end =
            SendOverLink({}, {Folder("one.bin")}, receiving, DamageFrames(c.damages));
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.sender, ZModemTransfer::kDone);
        EXPECT_EQ(end.receiver, ZModemTransfer::kDone);
        EXPECT_TRUE(ReadBytes("in/one.bin") == contents);
        EXPECT_EQ(session_.Matching("report"), Lines{});
        EXPECT_EQ(receiving.Matching("report"), Lines{});
        EXPECT_EQ(receiving.Matching("message"), Lines{});
    }
}

TEST_F(ZmodemTest, AReceiverWaitingForOoReadsPastADamagedRepeatOfZfin) {
    // The sender repeated its ZFIN, then said "OO"; a damaged repeat is no header to wait
    // for, but two bytes of any kind, as the "OO" behind it is.
    const std::string fin = far_.Hex(ZFIN);
    std::string zdleDamaged = fin;
    zdleDamaged[2] = '\x08';
    std::string kindDamaged = fin;
    kindDamaged[3] = 'b';
    const struct {
        const char* name;
        std::string first;
        std::string rest;
        Lines answer;
    } cases[] = {
        {"ZDLE damaged", zdleDamaged + "OO", "", {}},
        {"header kind damaged", kindDamaged + "OO", "", {}},
        {"whole, split across reads", fin.substr(0, 8), fin.substr(8) + "OO", {"ZFIN 00000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.calls.clear();
        auto receiver = Make();
        StringReceiveSource received(far_.Hex(ZRQINIT) + fin);
        receiver->OnDataReceived(received);
        EXPECT_EQ(Answer(), (Lines{"ZRINIT 00000003", "ZFIN 00000000"}));
        received.Append(c.first);
        receiver->OnDataReceived(received);
        if (!c.rest.empty()) {
            EXPECT_EQ(receiver->GetState(), ZModemTransfer::kWaitingOo);
            received.Append(c.rest);
            receiver->OnDataReceived(received);
        }
        EXPECT_EQ(Answer(), c.answer);
        EXPECT_EQ(receiver->GetState(), ZModemTransfer::kDone);
        EXPECT_EQ(session_.Matching("message"), Lines{});
    }
}

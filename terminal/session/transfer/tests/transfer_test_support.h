// Support for the tests of the transfer engines: a fixture with a temporary folder, a
// recording session and the virtual clock, and a Zmodem far end that writes frames and
// reads what an engine wrote as one line per frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "platform/window/message_clock.h"
#include "terminal/session/transfer/testing/random_bytes.h"
#include "terminal/session/transfer/testing/recording_transfer_session.h"
#include "terminal/session/transfer/zmodem_frames.h"
#include "terminal/session/transfer/zmodem_reader.h"

// Dispatches the messages waiting for the calling thread (the engines' timers once the
// virtual clock made them due, and their own notifications).
void DispatchWaitingMessages();

// What a link between two engines does to the bytes on their way (RunLink).
using LinkDamage = std::function<void(std::string& bytes)>;

class TransferTest : public TempFolderTest {
protected:
    // Moves the virtual clock and delivers the timers that became due.
    void Advance(platform::ULONGLONG milliseconds) {
        clock_.Advance(milliseconds);
        DispatchWaitingMessages();
    }
    std::u16string Folder(const std::string& name) const {
        const YUnicodeString path = Path(name);
        return ToU16String(path);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Native(name)); }
    // The names in a folder of the temporary folder, sorted.
    std::vector<std::string> FilesIn(const std::string& folder) const;
    // Hands bytes from the remote to an engine.
    void Feed(FileTransfer& transfer, std::string_view bytes) {
        received_.Append(bytes);
        transfer.OnDataReceived(received_);
    }

    // Two engines talking to each other: what one writes, the other receives (each chunk
    // through `damage` when given). When neither has anything to say, the virtual clock
    // moves a second so that their waits run out. True when both finished within the
    // given seconds of such quiet.
    bool RunLink(FileTransfer& first, RecordingTransferSession& firstSession, FileTransfer& second,
                 RecordingTransferSession& secondSession, const LinkDamage& damage = {},
                 int quietSeconds = 600);

    platform::VirtualClock clock_;
    RecordingTransferSession session_;
    StringReceiveSource received_;
};

// The Zmodem far end of a test: frames to send, and what an engine sent as lines:
// "ZRINIT 00000023" (a header's type and ZP0..ZP3 in hex), "data 1024 i" (a subpacket's
// length and frame end; its data bytes are appended to `data`), "cancel" (the cancel
// sequence), "OO" and "bad" (bytes that are no frame).
class ZmodemFarEnd {
public:
    ZmodemFarEnd() { writer.SetEscapes(false, true); }

    std::string Hex(std::uint8_t type, std::uint32_t position = 0) const;
    std::string HexFlags(std::uint8_t type, std::uint8_t zf0) const;
    std::string Binary(std::uint8_t type, std::uint32_t position, bool crc32 = false) const;
    std::string BinaryFlags(std::uint8_t type, std::uint8_t zf0, bool crc32 = false) const;
    std::string Subpacket(std::string_view data, std::uint8_t end, bool crc32 = false) const;
    // A ZFILE announcing a name and size (and its subpacket).
    std::string File(std::string_view name, std::uint64_t size, std::uint8_t zf0 = 0) const;

    // Reads what the engine wrote; data subpackets follow the binary headers that carry
    // them (CRC kind as those headers say).
    std::vector<std::string> Read(const std::string& wire);

    zmodem::ZmodemFrameWriter writer;
    std::string data;
};

std::string ZmodemFrameName(std::uint8_t type);

// A damage for RunLink: one bit flipped in one chunk of `every` (of those longer than a
// byte), chosen at random.
LinkDamage FlipBitsInSomeChunks(int every, unsigned seed);

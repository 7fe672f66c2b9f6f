// Fuzzes the Zmodem engine and the Xmodem and Ymodem receivers with hostile bytes from the
// remote, split into reads.
//
// The first byte picks the engine (Zmodem, Xmodem receiving, Ymodem receiving) and the
// size of every read. Whatever arrives, files are made only inside the download folder,
// and the engine's output stays bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/fuzz/fuzz_support.h"
#include "platform/text.h"
#include "terminal/session/transfer/file_transfer_screen.h"
#include "terminal/session/transfer/testing/recording_transfer_session.h"
#include "terminal/session/transfer/xymodem_transfer.h"
#include "terminal/session/transfer/zmodem_transfer.h"

namespace {

using fuzz::Check;

// A work folder of this run: "in" is the download folder, "out.bin" a file to upload.
const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made(fuzz::TemporaryFolder("receivers"));
        std::filesystem::create_directory(made / "in");
        std::ofstream(made / "out.bin") << "an upload";
        return made;
    }();
    return folder;
}

std::u16string Utf16(const std::filesystem::path& path) {
    return platform::ToUtf16(path.string(), platform::CP_UTF8);
}

std::unique_ptr<FileTransfer> MakeEngine(int kind, RecordingTransferSession& session) {
    const std::filesystem::path& work = WorkFolder();
    switch (kind) {
        case 0:
            return std::make_unique<ZModemTransfer>(session.Parts(), ZmodemOptions{.crc32 = true});
        case 1:
            return XYModemTransfer::ReceiveXmodem(
                session.Parts(), std::make_unique<FileTransferScreen>(session.Parts(), u"xmodem"),
                Utf16(work / "in" / "x.bin"));
        default:
            return XYModemTransfer::ReceiveYmodem(
                session.Parts(), std::make_unique<FileTransferScreen>(session.Parts(), u"ymodem"),
                Utf16(work / "in"));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::filesystem::path& work = WorkFolder();
    RecordingTransferSession session;
    session.downloadFolder = Utf16(work / "in");
    session.uploadList = {Utf16(work / "out.bin")};
    const size_t step = std::max<size_t>(1, data[0] >> 2);
    {
        std::unique_ptr<FileTransfer> engine = MakeEngine(data[0] % 3, session);
        engine->Begin();
        StringReceiveSource received;
        for (size_t offset = 1; offset < size && !engine->IsFinished(); offset += step) {
            const size_t piece = std::min(step, size - offset);
            received.Append(std::string_view(reinterpret_cast<const char*>(data) + offset, piece));
            engine->OnDataReceived(received);
            engine->OnReadyToSend();
            // Answers stay in proportion to what came: no byte makes the engine run away.
            Check(session.written.size() <= 64 * 1024 + 64 * (offset + piece));
            session.written.clear();
        }
    }
    // Nothing but the download folder and the upload were made or changed.
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        Check(name == "in" || name == "out.bin");
    }
    Check(std::filesystem::is_directory(work / "in") && !std::filesystem::is_symlink(work / "in"));
    for (const auto& entry : std::filesystem::directory_iterator(work / "in")) {
        std::filesystem::remove_all(entry.path());
    }
    return 0;
}

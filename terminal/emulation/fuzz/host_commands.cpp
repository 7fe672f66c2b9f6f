// Fuzzes the host command channel with arbitrary host text: the one path from the host to
// programs and files.
//
// The first byte chooses the options (exit codes suppressed, the encoding, whether the
// launchers exist); the rest is handed to the channel byte by byte, opened again after
// each command, so that one input runs many commands. The launchers are recording doubles:
// no program starts and no document or address opens, whatever the text asks. Files are
// named only inside a temporary download folder made for the run, which is emptied after
// each input. Checks: nothing reads or writes out of bounds (the sanitizers), every reply
// is one of the channel's forms, and no file appears beside the download folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "terminal/emulation/host_command_channel.h"
#include "terminal/emulation/testing/fake_encodings.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/recording_roles.h"

namespace {

// The folder of the run: a download folder inside a folder of its own, so that a file
// beside the download folder (a name that escaped it) is seen.
struct FuzzFolders {
    TempFolder root{"ondrel-fuzz-host"};
    std::filesystem::path downloads = std::filesystem::path(root.Path()) / "downloads";
    FuzzFolders() { std::filesystem::create_directory(downloads); }
};

FuzzFolders& Folders() {
    static FuzzFolders* const folders = new FuzzFolders;
    return *folders;
}

// True when the replies are made of the channel's answers only: "S", "F", a version text
// or a byte count, each of the last two ended by CR.
bool RepliesWellFormed(std::string_view replies, std::string_view version) {
    while (!replies.empty()) {
        if (replies.front() == 'S' || replies.front() == 'F') {
            replies.remove_prefix(1);
        } else if (replies.starts_with(version)) {
            replies.remove_prefix(version.size());
        } else {
            const std::size_t end = replies.find(" bytes\r");
            if (end == std::string_view::npos || end == 0 ||
                replies.substr(0, end).find_first_not_of("0123456789") != std::string_view::npos) {
                return false;
            }
            replies.remove_prefix(end + 7);
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 14) {
        return 0;
    }
    FuzzFolders& folders = Folders();
    if (folders.root.Path().empty()) {
        std::abort();
    }
    const std::uint8_t flags = data[0];
    EmulationOptions options;
    options.executeEscapeSequence = true;
    options.suppressExecuteEscapeSequenceExitCodes = (flags & 0x01) != 0;
    const bool withLaunchers = (flags & 0x04) == 0;
    RecordingHostLink link;
    RecordingHostCommandServices services;
    services.downloadFolder = platform::ToUtf16(folders.downloads.string(), platform::CP_UTF8);
    FakeDocument document;
    FakeApplication application;
    std::unique_ptr<IEncodingTransformer> transformer =
        MakeTestTransformer((flags & 0x02) != 0 ? TestEncoding::Utf8 : TestEncoding::Ansi);
    const EmulationHost host =
        withLaunchers ? EmulationHost{&document, &application} : EmulationHost{};
    HostCommandChannel channel(link, services, services, options, host);

    channel.Open();
    for (std::size_t i = 1; i < size; ++i) {
        channel.TakeByte(data[i], *transformer);
        if (!channel.IsOpen()) {
            services.receiveFile.Close();
            channel.Open();
        }
    }
    services.receiveFile.Close();

    if (!RepliesWellFormed(link.replies, application.versionText + "\r")) {
        std::abort();
    }
    for (const auto& entry : std::filesystem::directory_iterator(folders.root.Path())) {
        if (entry.path() != folders.downloads) {
            std::abort();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folders.downloads)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
    return 0;
}

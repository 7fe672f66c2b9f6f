// ondrel_startup_probe: the program's start-up as the program runs it, on the window core
// alone (no display), with the file types' icons made to fail: one of the fixed images
// names an icon the program does not have. When the run is over it writes to standard
// error, after whatever the run wrote there itself, what the run left behind, one line each:
//   box TEXT        a message box it showed (answered OK)
//   exit N          the run's exit code
//   unloaded N      how often the loaded test plug-in was unloaded
//   threads N       the threads still running (ten seconds on) that were not there at its
//                   start
//   thread NAME     when threads were left, each running besides the main one, by name
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/command_line.h"
#include "foundation/strings.h"
#include "linkdesk/config/protocol_table.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"
#include "platform/shared_library.h"
#include "platform/version_note.h"
#include "terminal/app/file_type_icons.h"
#include "terminal/app/plugin_services.h"
#include "terminal/app/process_objects.h"
#include "terminal/app/term_app.h"

// Counted among the maker's programs, as the program itself is.
DEFINE_VERSION_NOTE(gProbeVersionNote, platform::VFT_APP, (kVersionMajor << 16) | kVersionMinor,
                    (kVersionPatch << 16) | kVersionBuild, (kVersionMajor << 16) | kVersionMinor,
                    (kVersionPatch << 16) | kVersionBuild, "Yorlith Software, Inc.", "Ondrel");

namespace {

// The names of the process's threads but the main one.
std::vector<std::string> OtherThreads() {
    std::vector<std::string> names;
    const std::string main = std::to_string(getpid());
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.' || entry->d_name == main) {
                continue;
            }
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            names.push_back(name);
        }
        closedir(tasks);
    }
    return names;
}

// How often the test plug-in was unloaded; -1 when no plug-in that counts was loaded.
int PluginUnloads() {
    using Count = int (*)();
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        if (table[i].module == nullptr) {
            continue;
        }
        if (auto count = reinterpret_cast<Count>(
                platform::GetProcAddress(table[i].module, "TestPluginUnloadCount"))) {
            return count();
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t threadsBefore = OtherThreads().size();
    YUnicodeString commandLine;
    if (!BuildCommandLine(argc, argv, commandLine)) {
        return 254;
    }
    std::mutex lock;
    std::string boxes;
    platform::SetModalResponder([&](const platform::ModalPrompt& prompt) -> std::optional<int> {
        std::lock_guard guard(lock);
        boxes += "box ";
        for (const char16_t unit : prompt.text) {
            boxes += unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : ' ';
        }
        boxes += "\n";
        return prompt.kind == platform::ModalPrompt::Kind::MessageBox ? platform::IDOK
                                                                      : platform::IDCANCEL;
    });
    // Slot 0 names no icon of the program.
    std::array<unsigned, 15> icons{};
    std::copy(std::begin(FileTypeIcons::kFixedImageIcons),
              std::end(FileTypeIcons::kFixedImageIcons), icons.begin());
    icons[0] = 1;
    int code = 0;
    int unloads = -1;
    {
        ProcessRegistrations registrations;
        TermApp app;
        ProcessServices services;
        app.SetCommandLineText(ToU16String(commandLine));
        app.SetCanShowWindows(true);
        app.SetFileTypeIcons(std::make_unique<FileTypeIcons>(icons));
        code = app.RunApplication();
        unloads = PluginUnloads();
    }
    platform::SetModalResponder(nullptr);
    // A thread that was waited for may still be on its way out: it gets ten seconds.
    std::vector<std::string> threads = OtherThreads();
    for (int tries = 0; tries < 1000 && threads.size() > threadsBefore; ++tries) {
        usleep(10000);
        threads = OtherThreads();
    }
    std::fprintf(stderr, "%sexit %d\nunloaded %d\nthreads %d\n", boxes.c_str(), code, unloads,
                 static_cast<int>(threads.size() - threadsBefore));
    for (std::size_t i = 0; threads.size() > threadsBefore && i < threads.size(); ++i) {
        std::fprintf(stderr, "thread %s\n", threads[i].c_str());
    }
    return 0;
}

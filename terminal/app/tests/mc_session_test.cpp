// A full-screen program in a session with the default settings, as a person runs one: mc in
// a UTF-8 locale draws its panels with line-drawing characters, which the window shows as
// joined frames (compared with a reviewed picture).
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ondrel_process.h"
#include "ondrel_windows.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace ondreltest;

class McSessionTest : public OndrelRunTest {
protected:
    void TearDown() override {
        fs::remove_all(kFolder);
        OndrelRunTest::TearDown();
    }

    // mc shows its folder's path and the times of its files: a fixed folder holds files of
    // fixed sizes and times, the folder above it a fixed time too.
    void MakeFolderToShow() const {
        fs::remove_all(kFolder);
        fs::create_directories(kFolder / "files");
        const struct {
            const char* name;
            std::size_t size;
            fs::perms perms;
        } files[] = {
            {"notes.txt", 120, fs::perms::owner_read | fs::perms::owner_write},
            {"photo.png", 2048, fs::perms::owner_read | fs::perms::owner_write},
            {"run.sh", 64, fs::perms::owner_all},
        };
        using namespace std::chrono;
        const fs::file_time_type time =
            file_clock::from_sys(sys_seconds{sys_days{year{2024} / March / 5}});
        for (const auto& file : files) {
            const fs::path path = kFolder / "files" / file.name;
            std::ofstream(path) << std::string(file.size, 'x');
            fs::permissions(path, file.perms);
            fs::last_write_time(path, time);
        }
        fs::last_write_time(kFolder / "files", time);
        fs::last_write_time(kFolder, time);
    }

    // mc's settings: no hint line, no shell prompt and no free space figure (each changes
    // from run to run or machine to machine).
    void WriteMcSettings(const fs::path& home) const {
        fs::create_directories(home / ".config" / "mc");
        std::ofstream(home / ".config" / "mc" / "ini")
            << "[Layout]\nmessage_visible=false\ncommand_prompt=false\nfree_space=false\n";
    }

    const fs::path kFolder = fs::temp_directory_path() / "ondrel_mc";
};

TEST_F(McSessionTest, McInTheDefaultSessionShowsItsPanelsWithJoinedFrames) {
    ONDREL_REQUIRE_XSERVER();
    MakeFolderToShow();
    const fs::path home = root_ / "mc_home";
    WriteMcSettings(home);
    // A session with the default settings (emulation VT100, the output transformer of the
    // locale's code page); the program runs in a UTF-8 locale, as a person's desktop does,
    // with no code page pinned.
    AddSession("Files");
    auto environment = Environment(true);
    environment["LANG"] = "C.UTF-8";
    environment["LC_ALL"] = "C.UTF-8";
    environment["ONDREL_ACP"] = "";
    // mc needs a terminal: script gives it one of 24 rows and 80 columns, with the terminal
    // type that the session names (its emulation).
    environment["ONDREL_TEST_PIPE_PROGRAM"] =
        "cd '" + (kFolder / "files").string() + "' && HOME='" + home.string() +
        "' XDG_CONFIG_HOME='" + (home / ".config").string() +
        "' TZ=UTC TERM=vt100 exec script -qfec 'stty rows 24 cols 80; exec mc -u' /dev/null";
    OndrelProcess run(Arguments({"/S", "Files"}), environment);
    ASSERT_TRUE(ShowsOneFrame(run));
    const ::Window frame = OndrelFrames().front();
    ExpectLooksReviewed(frame, "mc_panels", 24);

    CloseAndConfirm(frame);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

}  // namespace

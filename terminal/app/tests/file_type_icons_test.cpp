// The file types' image lists made at start-up: the program's icons fill both lists in step,
// each image drawn, and a fixed image without an icon fails the preparation; start-up then
// ends without a window, a message, a thread or a loaded plug-in left. Start-up also tells
// of global options it could not save.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/image_lists.h"
#include "platform/framework/device_context.h"
#include "platform/tests/temp_folder.h"
#include "terminal/app/file_type_icons.h"
#include "terminal/app/ondrel_module.h"
#include "terminal/app/tests/ondrel_process.h"

namespace {

using platform::HIMAGELIST;

// How many pixels of image `index` differ from the white they are drawn over.
int PaintedPixels(HIMAGELIST list, int index) {
    int width = 0;
    int height = 0;
    platform::ImageList_GetIconSize(list, &width, &height);
    const std::vector<platform::DWORD> white(static_cast<std::size_t>(width * height), 0xFFFFFF);
    platform::HBITMAP surface = platform::CreateBitmap(width, height, 1, 32, white.data());
    std::unique_ptr<platform::DeviceContext> context = platform::MakeRasterContext(surface);
    platform::HDC dc = platform::BindDeviceContext(context.get());
    const bool drawn = platform::ImageList_Draw(list, index, dc, 0, 0, platform::ILD_NORMAL);
    platform::UnbindDeviceContext(dc);
    context.reset();
    const std::vector<platform::DWORD> pixels = platform::GetBitmapPixels(surface);
    platform::DeleteObject(surface);
    if (!drawn) {
        return -1;
    }
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](platform::DWORD pixel) {
        return (pixel & 0xFFFFFFu) != 0xFFFFFFu;
    }));
}

// One object for the whole suite: its file-type manager reads every association of the
// registry when it is made (seconds under the sanitizers), and no case needs a fresh one. Each
// case starts from the program's icon table, which the object reads at every preparation.
class FileTypeIconsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { icons_ = new FileTypeIcons(table_); }
    static void TearDownTestSuite() {
        delete icons_;
        icons_ = nullptr;
    }
    void SetUp() override { UseTheProgramsIcons(); }

    static void UseTheProgramsIcons() {
        std::copy(std::begin(FileTypeIcons::kFixedImageIcons),
                  std::end(FileTypeIcons::kFixedImageIcons), table_.begin());
    }

    static inline std::array<unsigned, 15> table_{};
    static inline FileTypeIcons* icons_ = nullptr;
};

TEST_F(FileTypeIconsTest, TheProgramsIconsFillBothListsInStep) {
    ASSERT_NE(GetOndrelModule(), nullptr);
    FileTypeIcons& icons = *icons_;
    ASSERT_TRUE(icons.Prepare());
    const HIMAGELIST small = icons.GetSmallImages();
    const HIMAGELIST large = icons.GetLargeImages();
    int side = 0;
    platform::ImageList_GetIconSize(small, &side, &side);
    EXPECT_EQ(side, 16);
    platform::ImageList_GetIconSize(large, &side, &side);
    EXPECT_EQ(side, 32);
    // Every fixed image but the executables' has a place of its own, the same in both lists.
    std::vector<int> positions;
    for (int slot = 0; slot < 15; ++slot) {
        const int position = icons.GetIconManager()->ImageIndex(slot);
        if (slot == IconManager::IMGINDX_EXECUTABLE) {
            EXPECT_EQ(position, -1);
            continue;
        }
        ASSERT_GE(position, 0) << "slot " << slot;
        positions.push_back(position);
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
    EXPECT_EQ(platform::ImageList_GetImageCount(small), 14);
    EXPECT_EQ(platform::ImageList_GetImageCount(large), 14);
    // Each image shows a picture at both sizes, not an empty square.
    for (const int position : positions) {
        EXPECT_GT(PaintedPixels(small, position), 16 * 16 / 8) << "small image " << position;
        EXPECT_GT(PaintedPixels(large, position), 32 * 32 / 8) << "large image " << position;
    }
    // A second preparation makes the lists again with the same images.
    ASSERT_TRUE(icons.Prepare());
    EXPECT_EQ(platform::ImageList_GetImageCount(icons.GetLargeImages()), 14);
}

TEST_F(FileTypeIconsTest, AFixedImageWithoutAnIconFailsThePreparation) {
    struct Case {
        int slot;
        unsigned icon;
        bool prepared;
    };
    // 1 and 65000 name no icon; the executables' image never enters the lists.
    const Case cases[] = {
        {0, 1, false},
        {IconManager::IMGINDX_FOLDER_OPEN, 65000, false},
        {14, 0, false},
        {IconManager::IMGINDX_EXECUTABLE, 1, true},
    };
    for (const Case& c : cases) {
        UseTheProgramsIcons();
        table_[c.slot] = c.icon;
        EXPECT_EQ(icons_->Prepare(), c.prepared) << "slot " << c.slot;
    }
}

// Start-up run by the probe (tools/startup_probe.cpp) with the file-transfer program installed
// beside it (any program file of the maker counts) and the program's icons failing: start-up
// ends there, after it has read and saved the settings of its configuration folder.
class StartupProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path probe = ONDREL_STARTUP_PROBE;
        const fs::path folder = probe.parent_path();
        std::error_code failed;
        for (const auto& [from, to] :
             {std::pair{fs::path(ONDREL_TEST_PROGRAM_FOLDER) / "Telnet.so", folder / "Telnet.so"},
              std::pair{probe, folder / "Ferrowin"}}) {
            fs::remove(to, failed);
            fs::create_hard_link(from, to, failed);
            if (failed) {
                fs::copy_file(from, to, failed);
            }
            ASSERT_FALSE(failed) << to;
        }
        fs::create_directories(config_ / "Sessions");
        fs::create_directories(fs::path(root_.Path()) / "runtime");
        fs::permissions(fs::path(root_.Path()) / "runtime", fs::perms::owner_all);
        std::ofstream(config_ / "Sessions" / "Default.ini")
            << "S:\"Protocol Name\"=Telnet\r\nS:\"Hostname\"=localhost\r\n";
    }

    // Runs start-up on the configuration folder; what the probe wrote to standard error.
    std::string Run(int& exitCode) {
        // Whatever the run writes itself comes before the probe's account of it.
        OndrelProcess run({"/F", config_.string()},
                          {{"ONDREL_REGISTRY_ROOT", root_.Path() + "/registry"},
                           {"XDG_RUNTIME_DIR", root_.Path() + "/runtime"},
                           {"XDG_CONFIG_HOME", root_.Path() + "/home"},
                           {"DISPLAY", ""}},
                          ONDREL_STARTUP_PROBE);
        exitCode = run.Wait();
        return run.ErrorOutput();
    }

    TempFolder root_{"ondrel-icons"};
    const std::filesystem::path config_ = std::filesystem::path(root_.Path()) / "config";
};

// Start-up ends without a message, with exit code 0, its threads ended and the plug-ins it
// loaded unloaded.
TEST_F(StartupProbeTest, AStartWhoseIconsCannotBePreparedEndsCleanly) {
    std::ofstream(config_ / "global.ini")
        << "S:\"Version\"=7B2F2717-85C8-4729-8394-3B7697039CEB\r\n"
        << "D:\"Show Connect Dialog\"=00000000\r\n";
    int exitCode = -1;
    EXPECT_EQ(Run(exitCode), "exit 0\nunloaded 1\nthreads 0\n");
    EXPECT_EQ(exitCode, 0);
}

// A folder where the global options' file belongs: the options start-up saves do not reach
// it, and the user is told once which file was not written.
TEST_F(StartupProbeTest, GlobalOptionsThatCannotBeSavedAreReportedOnceByTheirFile) {
    std::filesystem::create_directories(config_ / "Global.ini");
    int exitCode = -1;
    EXPECT_EQ(Run(exitCode), "box The settings could not be saved in the file " +
                                 (config_ / "Global.ini").string() +
                                 ".  \nexit 0\nunloaded 1\nthreads 0\n");
    EXPECT_EQ(exitCode, 0);
}

}  // namespace

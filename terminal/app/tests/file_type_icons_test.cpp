// The file types' image lists made at start-up: the program's icons fill both lists in step,
// each image drawn, and a fixed image without an icon fails the preparation; start-up then
// ends without a window, a message, a thread or a loaded plug-in left.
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

TEST(FileTypeIconsTest, TheProgramsIconsFillBothListsInStep) {
    ASSERT_NE(GetOndrelModule(), nullptr);
    FileTypeIcons icons;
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

TEST(FileTypeIconsTest, AFixedImageWithoutAnIconFailsThePreparation) {
    struct Case {
        int slot;
        unsigned icon;
        bool prepared;
    };
    // 1 and 249 name no icon; the executables' image never enters the lists.
    const Case cases[] = {
        {0, 1, false},
        {IconManager::IMGINDX_FOLDER_OPEN, 249, false},
        {14, 0, false},
        {IconManager::IMGINDX_EXECUTABLE, 1, true},
    };
    for (const Case& c : cases) {
        std::array<unsigned, 15> table{};
        std::copy(std::begin(FileTypeIcons::kFixedImageIcons),
                  std::end(FileTypeIcons::kFixedImageIcons), table.begin());
        table[c.slot] = c.icon;
        FileTypeIcons icons(table);
        EXPECT_EQ(icons.Prepare(), c.prepared) << "slot " << c.slot;
    }
}

// The file-transfer program is installed beside the program (any program file of the maker
// counts), and the program's icons fail: start-up ends there, without a message, with exit
// code 0, its threads ended and the plug-ins it loaded unloaded.
TEST(FileTypeIconsStartupTest, AStartWhoseIconsCannotBePreparedEndsCleanly) {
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
    TempFolder root("ondrel-icons");
    const fs::path config = fs::path(root.Path()) / "config";
    fs::create_directories(config / "Sessions");
    fs::create_directories(fs::path(root.Path()) / "runtime");
    fs::permissions(fs::path(root.Path()) / "runtime", fs::perms::owner_all);
    std::ofstream(config / "global.ini") << "S:\"Version\"=7B2F2717-85C8-4729-8394-3B7697039CEB\r\n"
                                         << "D:\"Show Connect Dialog\"=00000000\r\n";
    std::ofstream(config / "Sessions" / "Default.ini")
        << "S:\"Protocol Name\"=Telnet\r\nS:\"Hostname\"=localhost\r\n";

    // Whatever the run writes itself comes before the probe's account of it.
    OndrelProcess run({"/F", config.string()},
                      {{"ONDREL_REGISTRY_ROOT", root.Path() + "/registry"},
                       {"XDG_RUNTIME_DIR", root.Path() + "/runtime"},
                       {"XDG_CONFIG_HOME", root.Path() + "/home"},
                       {"DISPLAY", ""}},
                      probe.string());
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(run.ErrorOutput(), "exit 0\nunloaded 1\nthreads 0\n");
}

}  // namespace

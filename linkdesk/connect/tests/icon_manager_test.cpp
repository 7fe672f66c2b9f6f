// The icon manager over fixture class roots and icon files the tests build: the colour
// depth from the user's setting and the display, icon groups picked by depth, position and
// id, the fixed images' order, types and extensions mapped to list positions, refreshes in
// place, and every icon handed out destroyed once.
#include <gtest/gtest.h>

#include <fstream>

#include "connect_test_support.h"
#include "file_types_test_support.h"
#include "linkdesk/connect/icon_loading.h"
#include "linkdesk/connect/icon_manager.h"
#include "platform/drawing/display_colors.h"
#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/icon_handles.h"
#include "platform/drawing/tests/icon_file_builders.h"
#include "platform/registry/registry.h"
#include "platform/text.h"

using namespace platform;
using icon_fixtures::Image;

namespace {

// The framework's own icons stand in for the program's fixed images.
constexpr unsigned kApplicationIcon = 32512;
constexpr unsigned kErrorIcon = 32513;
constexpr unsigned kQuestionIcon = 32514;

// An icon image whose palette colour 1 (its left half) is `rgb` instead of red.
std::string Recoloured(int side, int bits, std::uint32_t rgb) {
    // The image starts with a 40-byte bitmap header, followed by palette entries of four bytes in
    // the order blue, green, red, unused. Colour 1 therefore starts at 40 + 4 = 44. For 0x00FF00
    // the three bytes become 00, FF, 00.
    std::string image = icon_fixtures::IconImage(side, bits);
    image[44] = static_cast<char>(rgb & 0xFF);
    image[45] = static_cast<char>((rgb >> 8) & 0xFF);
    image[46] = static_cast<char>((rgb >> 16) & 0xFF);
    return image;
}

// An icon file of the given images, each recoloured.
std::string IconFileOf(const std::vector<std::pair<Image, std::uint32_t>>& images) {
    std::string out = icon_fixtures::GroupHeader(images.size());
    std::string data;
    for (const auto& [image, rgb] : images) {
        const std::string bits = Recoloured(image.side, image.bits, rgb);
        icon_fixtures::PutEntryStart(out, image, bits.size());
        // Completes the 16-byte directory entry with the offset of its image: the 6-byte header,
        // all the entries, then the images before this one. With five images the first lies at 6 +
        // 16 * 5 = 86 and the second at 86 plus the first one's size. The images are gathered in
        // `data` because they must follow the whole directory.
        icon_fixtures::Put32(out, static_cast<std::uint32_t>(6 + 16 * images.size() + data.size()));
        data += bits;
    }
    return out + data;
}

// The colour of the icon's left half (a pixel of its second row), as 0xRRGGBB; 0 for none.
std::uint32_t LeftColour(HICON icon) {
    std::optional<GdiObject> found = FindGdiObject(icon);
    if (!found || !std::holds_alternative<BitmapObject>(*found)) {
        return 0;
    }
    const PixelImage& image = *std::get<BitmapObject>(*found).image;
    // Takes the first pixel of the row at half the height, index 16 * 8 = 128 in a 16 by 16 image.
    // The mask drops the top byte, so only the colour is compared.
    return image.pixels[static_cast<std::size_t>(image.width) * (image.height / 2)] & 0xFFFFFF;
}

int Side(HICON icon) {
    std::optional<GdiObject> found = FindGdiObject(icon);
    // A handle that is not in the object table gives 0, so an expected side of 16 or 32 also
    // proves that the icon exists.
    return found && std::holds_alternative<BitmapObject>(*found)
               ? std::get<BitmapObject>(*found).image->width
               : 0;
}

class IconManagerTest : public FileTypesTest {
protected:
    void TearDown() override {
        // The managers write the list handles through the pointers to these members, and the
        // fixture destroys the lists once the tests' local managers are gone.
        ImageList_Destroy(small_);
        ImageList_Destroy(large_);
        // The display depth is global state and the depth test leaves it at 8, so it is set back
        // for the tests that follow.
        SetDisplayColorDepth(32);
        FileTypesTest::TearDown();
    }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        WriteBytes(name, bytes);
        return ToUtf16(Native(name), CP_UTF8);
    }
    void SetShellIconBpp(const char16_t* value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Control Panel\\Desktop\\WindowMetrics", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  0);
        const std::u16string text(value);
        // The size is in bytes and includes the terminating zero: "16" takes (2 + 1) * 2 = 6
        // bytes, and an empty setting still takes 2.
        RegSetValueExW(key, u"Shell Icon BPP", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
        RegCloseKey(key);
    }

    HIMAGELIST small_ = nullptr;
    HIMAGELIST large_ = nullptr;
};

TEST_F(IconManagerTest, TheColourDepthFollowsTheUsersSettingAndTheDisplay) {
    const struct {
        const char16_t* setting;  // null: not set
        int display;
        int depth;
        UINT flag;
    } cases[] = {
        {nullptr, 32, 16, ILC_COLOR16}, {nullptr, 16, 16, ILC_COLOR16}, {nullptr, 8, 4, ILC_COLOR4},
        {nullptr, 2, 4, ILC_COLOR},     {u"4", 32, 4, ILC_COLOR4},      {u"8", 32, 4, ILC_COLOR4},
        {u"16", 32, 16, ILC_COLOR16},   {u"8x", 32, 16, ILC_COLOR16},   {u"", 8, 4, ILC_COLOR4},
    };
    FileTypeManager types;
    // The cases without a setting must come first, because nothing deletes the value once a case
    // has written it. The display caps the result: unset gives 16 on a 32-bit display but 4 on an
    // 8-bit one. "8" gives 4, while "8x" does not count as a number and gives 16 as if unset.
    for (const auto& testCase : cases) {
        if (testCase.setting != nullptr) {
            SetShellIconBpp(testCase.setting);
        }
        SetDisplayColorDepth(testCase.display);
        IconManager icons(&types, &small_, &large_);
        // Starts at a value no case expects. ILC_COLOR is 0, so a start at 0 would hide a flag
        // that was never written.
        UINT flag = 0xFFFF;
        EXPECT_EQ(icons.GetIconColourDepth(&flag), testCase.depth)
            << (testCase.setting != nullptr ? ConnectText(std::u16string(testCase.setting)) : "-")
            << " at " << testCase.display;
        EXPECT_EQ(flag, testCase.flag);
    }
}

TEST_F(IconManagerTest, GroupsArePickedByDepthPositionAndId) {
    const std::u16string file = Write("depths.ico", IconFileOf({{{16, 4}, 0x00FF00},
                                                                {{16, 8}, 0x0000FF},
                                                                {{32, 4}, 0xFFFF00},
                                                                {{32, 8}, 0x00FFFF},
                                                                {{24, 8}, 0xFF00FF}}));
    const struct {
        int maxDepth;
        std::uint32_t small;
        std::uint32_t large;
    } depths[] = {{16, 0x0000FF, 0x00FFFF}, {4, 0x00FF00, 0xFFFF00}, {32, 0x0000FF, 0x00FFFF}};
    // The deepest image within the limit wins for each size: a limit of 16 or 32 picks the 8-bit
    // images, and 4 picks the 4-bit ones. The 24-pixel image matches neither size, so its colour
    // must not appear.
    for (const auto& depth : depths) {
        HICON large = nullptr;
        HICON small = nullptr;
        ASSERT_TRUE(LoadIconsByColourDepth(file.c_str(), 0, &large, &small, depth.maxDepth));
        EXPECT_EQ(LeftColour(small), depth.small) << depth.maxDepth;
        EXPECT_EQ(LeftColour(large), depth.large) << depth.maxDepth;
        EXPECT_EQ(Side(small), 16);
        EXPECT_EQ(Side(large), 32);
        EXPECT_TRUE(DestroyIcon(large));
        EXPECT_TRUE(DestroyIcon(small));
    }
    HICON large = nullptr;
    HICON small = nullptr;
    // No image has a depth of 1 or less, so nothing is loaded. The next call fails for its
    // position: an icon file has one group, at 0.
    EXPECT_FALSE(LoadIconsByColourDepth(file.c_str(), 0, &large, &small, 1));
    EXPECT_FALSE(LoadIconsByColourDepth(file.c_str(), 1, &large, &small, 16));

    // Groups 5 (only 16 pixels) and 9 (only 32): a negative index names the id, and the
    // missing size is the other one, scaled.
    const std::u16string library =
        Write("icons.dll", icon_fixtures::Executable({{5, {{16, 4}}}, {9, {{32, 8}, {48, 8}}}}));
    EXPECT_EQ(FindIconGroupPosition(library.c_str(), 9), 1);
    EXPECT_EQ(FindIconGroupPosition(library.c_str(), 7), -1);
    ASSERT_TRUE(LoadIconsByColourDepth(library.c_str(), -9, &large, &small, 16));
    // Group 9 has no 16-pixel image, so the small icon is scaled from a larger one and keeps the
    // builder's red. Position 0 below is group 5, where the large icon is scaled up from 16
    // pixels.
    EXPECT_EQ(Side(small), 16);
    EXPECT_EQ(LeftColour(small), 0xFF0000u);
    DestroyIcon(large);
    DestroyIcon(small);
    ASSERT_TRUE(LoadIconsByColourDepth(library.c_str(), 0, &large, &small, 16));
    EXPECT_EQ(Side(large), 32);
    DestroyIcon(large);
    DestroyIcon(small);
    // No group has id 6, and position 2 is one past the last of the two groups.
    EXPECT_FALSE(LoadIconsByColourDepth(library.c_str(), -6, &large, &small, 16));
    EXPECT_FALSE(LoadIconsByColourDepth(library.c_str(), 2, &large, &small, 16));
}

TEST_F(IconManagerTest, FixedImagesTakeTheirOrderAndShiftPastSlotsWithoutIcons) {
    FileTypeManager types;
    IconManager icons(&types, &small_, &large_);
    for (int slot = 0; slot < 15; ++slot) {
        icons.SetResourceNumber(slot, kApplicationIcon);
    }
    icons.SetResourceNumber(3, 0);   // no image
    icons.SetResourceNumber(9, 0);   // no image for unknown extensions
    icons.SetResourceNumber(12, 1);  // a number without an icon
    // The slots run from 0 to 14, so 15 is the first number refused.
    EXPECT_THROW(icons.SetResourceNumber(15, kApplicationIcon), YArray<unsigned>::OutOfRange);
    ASSERT_TRUE(icons.PrepareImageLists());
    // Order 0, 1, 2, 4, (3), 5, 6, 8, 7, (9), 11, (12), 13, 14.
    const int expected[15] = {0, 1, 2, -1, 3, 4, 5, 7, 6, -1, -1, 8, -1, 9, 10};
    // Slot 8 is loaded before slot 7, hence 6 and 7 the other way round. Slot 10 has an icon
    // number but no place in the order, so it gives -1 like the emptied slots. Fifteen slots less
    // 3, 9, 10 and 12 leave the 11 images counted below.
    for (int slot = 0; slot < 15; ++slot) {
        EXPECT_EQ(icons.ImageIndex(slot), expected[slot]) << slot;
    }
    EXPECT_EQ(icons.ImageIndex(IconManager::IMGINDX_NONE), -1);
    EXPECT_EQ(ImageList_GetImageCount(large_), 11);
    EXPECT_EQ(ImageList_GetImageCount(small_), 11);
    // An extension without a type falls back to slot 9, which has no image here.
    EXPECT_EQ(icons.ImageIndex(u"nothing-holds-this"), -1);
}

TEST_F(IconManagerTest, TypesAndExtensionsMapToTheirImagesLoadedOnce) {
    const std::u16string pages = Write("pages.ico", IconFileOf({{{16, 8}, 0x0000FF}}));
    FileTypeManager types;
    IconManager icons(&types, &small_, &large_);
    icons.SetResourceNumber(IconManager::IMGINDX_UNKNOWN_EXTENSION, kQuestionIcon);
    icons.SetResourceNumber(IconManager::IMGINDX_EXECUTABLE, kErrorIcon);
    ASSERT_TRUE(icons.PrepareImageLists());
    const int unknown = icons.ImageIndex(IconManager::IMGINDX_UNKNOWN_EXTENSION);
    ASSERT_GE(unknown, 0);
    // Images of types are appended behind the fixed ones, so the first type to be loaded gets the
    // index `base`.
    const int base = ImageList_GetImageCount(large_);

    const int html = types.FindFileTypeIndex(u"HTML Document", true);
    types.SetIcon(html, pages.c_str(), 0);
    // The first lookup loads the icon and keeps its index in the type's itemData. The second, for
    // another extension of the same type, finds it there, so the list grows by one image only.
    EXPECT_EQ(icons.ImageIndex(u"HTM"), base);
    EXPECT_EQ(icons.ImageIndex(u"html"), base);
    EXPECT_EQ(types.Definition(html)->itemData, base);
    EXPECT_EQ(ImageList_GetImageCount(large_), base + 1);
    EXPECT_EQ(icons.ImageIndex(u"unknown"), unknown);
    // The icon file "%1" of a type that is not the executable type finds no shell icon.
    EXPECT_EQ(icons.TypeImageIndex(types.FindFileTypeIndex(u"Icon", true)), -1);
    // The type itself has no image, but a lookup by extension then falls back to the image for
    // unknown extensions instead of -1.
    EXPECT_EQ(icons.ImageIndex(u"ico"), unknown);

    // The executable type: the slot 10 icon, as two icons that are each destroyed once.
    const int exe = types.FindFileTypeIndex(u"Application", true);
    HICON large = nullptr;
    HICON small = nullptr;
    ASSERT_TRUE(icons.GetIcons(exe, &large, &small, 16));
    EXPECT_NE(large, small);
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_TRUE(DestroyIcon(small));
    // A second destroy fails because the handle is gone. Had both sizes shared one handle, the
    // destroy of `small` before this would have failed already.
    EXPECT_FALSE(DestroyIcon(small));
    // The executable type gets its image only now, on first request, and so lands behind the HTML
    // type at `base`.
    EXPECT_EQ(icons.TypeImageIndex(exe), base + 1);

    // An edit replaces the type's images in place; a type whose icon is gone loses its place.
    types.SetIcon(html, Write("other.ico", IconFileOf({{{32, 8}, 0x00FF00}})).c_str(), 0);
    EXPECT_EQ(icons.RefreshTypeImage(html), base);
    // Still two type images, HTML and executable: the refresh overwrote the one at `base` and
    // added none.
    EXPECT_EQ(ImageList_GetImageCount(large_), base + 2);
    types.SetIcon(html, u"/nonexistent.ico", 0);
    EXPECT_EQ(icons.RefreshTypeImage(html), -1);
    EXPECT_EQ(types.Definition(html)->itemData, -1);

    // The icon is given back first, since a type without one gets no place in the rebuilt lists.
    // The rebuild then swaps the two types' indexes, so an index taken before it must not be used
    // afterwards.
    types.SetIcon(html, pages.c_str(), 0);
    ASSERT_TRUE(icons.RebuildImageLists());
    // Types in list order: the executable type first.
    EXPECT_EQ(types.Definition(exe)->itemData, base);
    EXPECT_EQ(types.Definition(html)->itemData, base + 1);
    EXPECT_EQ(ImageList_GetImageCount(large_), base + 2);
    EXPECT_EQ(ImageList_GetImageCount(small_), base + 2);
}

TEST_F(IconManagerTest, IconFilesAndPngFilesGiveBothSizes) {
    FileTypeManager types;
    IconManager icons(&types, &small_, &large_);
    HICON large = nullptr;
    HICON small = nullptr;
    // An unexpanded "%1", an empty name and a null name are all refused, whatever the depth.
    EXPECT_FALSE(icons.GetIconsFromFile(u"%1", 0, &large, &small, 16));
    EXPECT_FALSE(icons.GetIconsFromFile(u"", 0, &large, &small, 0));
    EXPECT_FALSE(icons.GetIconsFromFile(nullptr, 0, &large, &small, 16));
    const std::u16string only32 = Write("only32.ico", IconFileOf({{{32, 32}, 0}}));
    // Each of these depths is below the file's only image, which has 32 bits, and yet both sizes
    // must come back. LoadIconsByColourDepth alone returns false when no image is within the
    // limit.
    for (const int depth : {0, 4, 16}) {
        ASSERT_TRUE(icons.GetIconsFromFile(only32.c_str(), 0, &large, &small, depth)) << depth;
        EXPECT_EQ(Side(large), 32);
        EXPECT_EQ(Side(small), 16);
        EXPECT_TRUE(DestroyIcon(large));
        EXPECT_TRUE(DestroyIcon(small));
    }
}

}  // namespace

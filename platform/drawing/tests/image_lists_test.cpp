// Image lists: images cut from bitmaps, masks and mask colours, icons, replacing and
// removing, and drawing blended over a raster surface and into the recording log.
#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "platform/drawing/image_lists.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/framework_resources.h"

namespace platform {
namespace {

// Exercises image lists by filling them from small coloured strips and then checking either one
// pixel drawn on a white raster surface or the lines of a recording context. The fixture gives
// each of its tests a fresh list of 2 x 2 images and cleans up the list and the kept bitmaps
// afterwards; the icon and limit tests make their own lists. Pixel values are written as 0xRRGGBB,
// whereas a COLORREF has red in its low byte.
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kMagenta = 0xFF00FF;

// A bitmap of `count` 2 x 2 images, image i filled with colours[i].
HBITMAP Strip(const std::vector<DWORD>& colours) {
    const int width = static_cast<int>(colours.size()) * 2;
    std::vector<DWORD> bits(width * 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
            // Two columns share a colour: with three colours the strip is 6 wide, and x = 2 and 3
            // take colours[1].
            bits[y * width + x] = colours[x / 2];
        }
    }
    return CreateBitmap(width, 2, 1, 32, bits.data());
}

class ImageListTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so the list and each bitmap passed to Keep are released
    // whatever the test did.
    void TearDown() override {
        ImageList_Destroy(list);
        for (HBITMAP bitmap : bitmaps) {
            DeleteObject(bitmap);
        }
    }
    // Returns its argument so that a bitmap can be created and handed over within one call. A
    // bitmap given to Keep must not be deleted by the test as well.
    HBITMAP Keep(HBITMAP bitmap) {
        bitmaps.push_back(bitmap);
        return bitmap;
    }
    // The colour drawn at the top-left pixel of a white 2 x 2 surface.
    DWORD DrawnOnWhite(int index, UINT style) {
        const DWORD white[] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        HBITMAP surface = CreateBitmap(2, 2, 1, 32, white);
        {
            // The inner scope ends the context's life before the surface is read and deleted.
            test::BoundContext context(MakeRasterContext(surface));
            EXPECT_TRUE(ImageList_Draw(list, index, context.Get(), 0, 0, style));
        }
        // Drops the top byte, so only the colour is compared.
        const DWORD pixel = GetBitmapPixels(surface)[0] & 0x00FFFFFFu;
        DeleteObject(surface);
        return pixel;
    }

    // Made anew for each test while the fixture is constructed, before the test body runs.
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 4, 4);
    std::vector<HBITMAP> bitmaps;
};

TEST_F(ImageListTest, AddCutsTheBitmapIntoImagesAndRemoveShiftsTheRest) {
    ASSERT_NE(list, nullptr);
    // Add returns the index of the first image it appended: 0 for the strip of three, then 3 for
    // the next one.
    EXPECT_EQ(ImageList_Add(list, Keep(Strip({kRed, 0x00FF00, 0x0000FF})), nullptr), 0);
    EXPECT_EQ(ImageList_Add(list, Keep(Strip({0x111111})), nullptr), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 2);
    EXPECT_EQ(DrawnOnWhite(1, ILD_NORMAL), 0x00FF00u);

    EXPECT_TRUE(ImageList_Remove(list, 1));
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    // Blue moved down from index 2 when green was removed.
    EXPECT_EQ(DrawnOnWhite(1, ILD_NORMAL), 0x0000FFu);
    EXPECT_TRUE(ImageList_Replace(list, 0, Keep(Strip({0x222222})), nullptr));
    EXPECT_EQ(DrawnOnWhite(0, ILD_NORMAL), 0x222222u);

    // Three images are left, so 2 is the last valid index and 3 is refused.
    EXPECT_FALSE(ImageList_Remove(list, 3));
    EXPECT_FALSE(ImageList_Replace(list, 3, bitmaps[0], nullptr));
    EXPECT_FALSE(ImageList_Draw(list, 3, nullptr, 0, 0, ILD_NORMAL));
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    // The index -1 removes all images at once, and the list itself stays usable.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // A bitmap narrower than one image adds nothing.
    EXPECT_EQ(ImageList_Add(list, Keep(CreateBitmap(1, 2, 1, 32, nullptr)), nullptr), -1);
}

TEST_F(ImageListTest, MasksAndMaskColoursMakePixelsTransparent) {
    const DWORD maskBits[] = {0xFFFFFF, 0, 0, 0};  // only the top-left pixel transparent
    HBITMAP mask = Keep(CreateBitmap(2, 2, 1, 32, maskBits));
    EXPECT_EQ(ImageList_Add(list, Keep(Strip({kRed})), mask), 0);
    // The strip holds two images, so the returned 1 is the first of them. Image 1 is all mask
    // colour and vanishes, leaving the white surface; image 2 has none of it and stays red.
    EXPECT_EQ(ImageList_AddMasked(list, Keep(Strip({kMagenta, kRed})), RGB(255, 0, 255)), 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(DrawnOnWhite(0, ILD_TRANSPARENT), 0xFFFFFFu);
    EXPECT_EQ(DrawnOnWhite(1, ILD_TRANSPARENT), 0xFFFFFFu);
    EXPECT_EQ(DrawnOnWhite(2, ILD_TRANSPARENT), kRed);
}

TEST_F(ImageListTest, SelectedImagesBlendWithTheHighlightColour) {
    ImageList_Add(list, Keep(Strip({0xFFFFFF})), nullptr);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const DWORD drawn = DrawnOnWhite(0, ILD_SELECTED);
    // Half of white and half of the highlight colour, channel by channel.
    EXPECT_NEAR(static_cast<int>((drawn >> 16) & 0xFF), (255 + (highlight & 0xFF)) / 2, 1);
    EXPECT_NEAR(static_cast<int>(drawn & 0xFF), (255 + ((highlight >> 16) & 0xFF)) / 2, 1);

    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{50, 50}));
    ImageList_Draw(list, 0, context.Get(), 5, 6, ILD_FOCUS);
    ImageList_Draw(list, 0, context.Get(), 0, 0, ILD_NORMAL);
    // Focus blends a quarter of the highlight, against a half for selection. The box is the
    // position plus the 2 x 2 image size.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"image 5,6-7,8 blend #0078D7 25%", "image 0,0-2,2"}));
}

TEST(ImageListIconTest, IconsFromResourcesAreDecodedAndScaledToTheImageSize) {
    HCURSOR hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(AFX_IDC_HAND));
    ASSERT_NE(hand, nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(list, hand), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, hand), 0);
    // Replacing never appends: index 1 equals the count, so it fails and the count stays 1.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 1, hand), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);

    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{64, 64}));
    ImageList_Draw(list, 0, context.Get(), 1, 2, ILD_TRANSPARENT);
    EXPECT_TRUE(DrawIcon(context.Get(), 0, 0, hand));
    EXPECT_TRUE(DrawIconEx(context.Get(), 0, 0, hand, 8, 8, 0, nullptr, DI_NORMAL));
    // A width of 5000 is refused and must leave no line in the log.
    EXPECT_FALSE(DrawIconEx(context.Get(), 0, 0, hand, 5000, 8, 0, nullptr, DI_NORMAL));
    // The same icon is drawn at three sizes: the list's 16 x 16, DrawIcon's 32 x 32 and the 8 x 8
    // asked of DrawIconEx.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"image 1,2-17,18", "image 0,0-32,32", "image 0,0-8,8"}));
    // A resource's image is shared and never deleted.
    EXPECT_TRUE(DeleteObject(hand));
    EXPECT_TRUE(DrawIcon(context.Get(), 0, 0, hand));
    ImageList_Destroy(list);
}

TEST(ImageListLimitsTest, SizesOutsideTheLimitsAndUnknownListsFail) {
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
    EXPECT_EQ(ImageList_Create(16, 300, ILC_COLOR32, 1, 1), nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is stale from here on: a second destroy fails, the count reads 0 and adding gives
    // -1.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
}

}  // namespace
}  // namespace platform

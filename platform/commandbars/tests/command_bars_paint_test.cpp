// The bars of a frame painted by the raster back end (menu bar in menu mode and with its Edit menu
// open, toolbar with icons, captions, groups, a checked and a disabled button, status bar with a
// disabled pane, a tooltip) and compared with the reviewed image frame_bars.png within a tolerance
// for anti-aliasing; the pictures of commands on toolbar buttons (their size, their mask
// colour, the caption shown without one). Set ONDREL_WRITE_PAINT_LOG=1 to write the image afresh
// after a reviewed change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bars_test_support.h"
#include "platform/commandbars/bar_metrics.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using test::BarsFixture;

const std::string kFrameBarsImage = std::string(ONDREL_COMMANDBARS_FIXTURES) + "/frame_bars.png";

// The bars and, over them, their pop-up windows where they are on the screen, as a user sees
// them.
void PaintAsShown(const CommandBars& bars, HDC dc) {
    bars.Paint(dc);
    POINT origin{0, 0};
    ClientToScreen(bars.GetOwner(), &origin);
    for (HWND popup : bars.GetPopupWindows()) {
        RECT place{};
        GetWindowRect(popup, &place);
        const int width = place.right - place.left;
        const int height = place.bottom - place.top;
        HBITMAP part = CreateBitmap(width, height, 1, 32, nullptr);
        std::unique_ptr<DeviceContext> source = MakeRasterContext(part);
        HDC sourceDc = BindDeviceContext(source.get());
        bars.PaintPopupWindow(popup, sourceDc);
        BitBlt(dc, place.left - origin.x, place.top - origin.y, width, height, sourceDc, 0, 0,
               SRCCOPY);
        UnbindDeviceContext(sourceDc);
        DeleteObject(part);
    }
}

TEST(CommandBarsPainting, AFramesBarsPaintAsReviewed) {
    VirtualClock clock;
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    fixture.frame.states[ID_EDIT_PASTE].enabled = false;
    fixture.frame.states[ID_QUICK_CONNECT].check = 1;
    fixture.frame.states[ID_PANE_EMULATION].text = u"VT100";
    fixture.frame.states[ID_PANE_CAPS].enabled = false;
    bars.GetStatusBar().SetPaneText(0, u"Ready");
    CommandBar& toolbar = *bars.FindCommandBar(133);
    toolbar.GetAt(1)->caption = u"&Quick";
    toolbar.GetAt(1)->style = BarButtonStyle::Caption;
    toolbar.GetAt(4)->caption = u"&Run";
    toolbar.GetAt(3)->caption = u"&Paste";
    toolbar.GetAt(3)->style = BarButtonStyle::IconAndCaption;
    bars.UpdateCommandUI();
    // Above: the bars in menu mode with a tooltip; below: the same with a menu open.
    const RECT client{0, 0, 480, 150};
    bars.RecalcLayout(client);
    fixture.Press(VK_MENU);
    fixture.Mouse(WM_MOUSEMOVE, toolbar.GetAt(2)->rect);
    clock.Advance(kTooltipInitialDelay);
    fixture.Pump();
    HBITMAP rendered = CreateBitmap(client.right, client.bottom * 2, 1, 32, nullptr);
    std::unique_ptr<DeviceContext> target = MakeRasterContext(rendered);
    HDC dc = BindDeviceContext(target.get());
    for (int half = 0; half < 2; ++half) {
        if (half == 1) {
            fixture.Press(VK_RIGHT);
            fixture.Press(VK_DOWN);
            fixture.Press(VK_DOWN);
        }
        HBITMAP part = CreateBitmap(client.right, client.bottom, 1, 32, nullptr);
        std::unique_ptr<DeviceContext> source = MakeRasterContext(part);
        HDC sourceDc = BindDeviceContext(source.get());
        FillRect(sourceDc, &client, GetSysColorBrush(COLOR_WINDOW));
        PaintAsShown(bars, sourceDc);
        BitBlt(dc, 0, client.bottom * half, client.right, client.bottom, sourceDc, 0, 0, SRCCOPY);
        UnbindDeviceContext(sourceDc);
        DeleteObject(part);
    }
    UnbindDeviceContext(dc);

    const std::string actual = ::testing::TempDir() + "frame_bars.actual.png";
    ASSERT_TRUE(SaveBitmapPng(rendered, actual));
    if (std::getenv("ONDREL_WRITE_PAINT_LOG") != nullptr) {
        SaveBitmapPng(rendered, kFrameBarsImage);
    }
    HBITMAP reviewed = LoadBitmapPng(kFrameBarsImage);
    ASSERT_NE(reviewed, nullptr) << "no reviewed image; the rendering is in " << actual;
    const std::vector<DWORD> want = GetBitmapPixels(reviewed);
    const std::vector<DWORD> got = GetBitmapPixels(rendered);
    ASSERT_EQ(want.size(), got.size());
    EXPECT_LT(ImageBlockDifference(want, got, client.right), 40) << "see " << actual;
    DeleteObject(reviewed);
    DeleteObject(rendered);
}

// A system colour as the pixels hold it (0xRRGGBB).
DWORD SystemPixel(int colorIndex) {
    const DWORD color = GetSysColor(colorIndex);  // 0xBBGGRR
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// The pixels of the bars and their pop-ups painted over a client area of the window colour.
std::vector<DWORD> PaintedBars(const CommandBars& bars, const RECT& client) {
    HBITMAP surface = CreateBitmap(client.right, client.bottom, 1, 32, nullptr);
    std::unique_ptr<DeviceContext> target = MakeRasterContext(surface);
    HDC dc = BindDeviceContext(target.get());
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    PaintAsShown(bars, dc);
    UnbindDeviceContext(dc);
    std::vector<DWORD> pixels = GetBitmapPixels(surface);
    DeleteObject(surface);
    return pixels;
}

// A paint of one status pane (the frame's paint when only that pane changed) draws that
// pane's text and none of the other panes' nor the bars' above.
TEST(CommandBarsPainting, APaintDrawsOnlyTheBarsAndPanesInItsArea) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    fixture.frame.states[ID_PANE_EMULATION].text = u"VT100";
    bars.GetStatusBar().SetPaneText(0, u"Ready");
    bars.UpdateCommandUI();
    const RECT pane = bars.GetStatusBar().GetPane(1)->rect;
    auto log = std::make_shared<DrawingLog>();
    std::unique_ptr<DeviceContext> context = MakeRecordingContext(log, SIZE{480, 300});
    HDC dc = BindDeviceContext(context.get());
    IntersectClipRect(dc, pane.left, pane.top, pane.right, pane.bottom);
    bars.Paint(dc);
    UnbindDeviceContext(dc);
    std::vector<std::string> texts;
    for (const std::string& line : log->lines) {
        if (line.rfind("text ", 0) == 0) {
            texts.push_back(line);
        }
    }
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("\"VT100\""), std::string::npos) << texts[0];
}

TEST(CommandBarsPainting, ADisabledButtonsIconIsGreyed) {
    BarsFixture fixture;
    const RECT client{0, 0, 480, 150};
    fixture.bars->RecalcLayout(client);
    CommandBarControl& connect = *fixture.bars->FindCommandBar(133)->GetAt(0);
    ASSERT_NE(connect.iconId, 0u);
    const DWORD face = SystemPixel(COLOR_BTNFACE);
    // Over the button: how many pixels have a colour, and how many the icon changed.
    auto count = [&](const std::vector<DWORD>& pixels, int& coloured, int& drawn) {
        coloured = 0;
        drawn = 0;
        for (int y = connect.rect.top; y < connect.rect.bottom; ++y) {
            for (int x = connect.rect.left; x < connect.rect.right; ++x) {
                const DWORD pixel = pixels[static_cast<std::size_t>(y * client.right + x)];
                const DWORD red = (pixel >> 16) & 0xFF;
                const DWORD green = (pixel >> 8) & 0xFF;
                const DWORD blue = pixel & 0xFF;
                coloured += red != green || green != blue ? 1 : 0;
                drawn += (pixel & 0xFFFFFF) != face ? 1 : 0;
            }
        }
    };
    int coloured = 0;
    int drawn = 0;
    count(PaintedBars(*fixture.bars, client), coloured, drawn);
    EXPECT_GT(coloured, 20) << "enabled: the icon in its colours";
    connect.enabled = false;
    count(PaintedBars(*fixture.bars, client), coloured, drawn);
    EXPECT_EQ(coloured, 0) << "disabled: grey only";
    EXPECT_GT(drawn, 20) << "disabled: the icon still shows";
}

TEST(CommandBarsPainting, EachThemeHasALookOfItsOwn) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    const RECT client{0, 0, 480, 150};
    bars.RecalcLayout(client);
    // The Edit menu open with an item highlighted.
    fixture.Press(VK_MENU);
    fixture.Press(VK_RIGHT);
    fixture.Press(VK_DOWN);
    fixture.Press(VK_DOWN);
    std::vector<std::vector<DWORD>> looks;
    for (const int theme : {4, 0, 2, 5}) {
        bars.SetTheme(theme);
        looks.push_back(PaintedBars(bars, client));
    }
    for (std::size_t a = 0; a < looks.size(); ++a) {
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            EXPECT_NE(looks[a], looks[b]) << "themes " << a << " and " << b;
        }
    }
}

TEST(CommandBarsPainting, AFocusedComboShowsItsCaretAndItsDroppedList) {
    BarsFixture fixture;
    CommandBarControl& combo =
        *fixture.bars->FindCommandBar(133)->Add(BarControlType::ComboBox, 32951);
    combo.items = {u"Default", u"Work"};
    combo.text = u"Default";
    combo.selection = 0;
    const RECT client{0, 0, 480, 150};
    fixture.bars->RecalcLayout(client);
    fixture.Click(
        RECT{combo.rect.right - 5, combo.rect.top, combo.rect.right - 3, combo.rect.bottom});
    fixture.Press(VK_DOWN);
    ASSERT_EQ(fixture.bars->GetListHot(), 1);
    const std::vector<DWORD> pixels = PaintedBars(*fixture.bars, client);
    auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y * client.right + x)] & 0xFFFFFF;
    };
    const RECT list = fixture.bars->GetListRect();
    const int second = list.top + 1 + ListEntryHeight() + 1;
    EXPECT_EQ(at(list.right - 3, second), SystemPixel(COLOR_HIGHLIGHT));
    EXPECT_EQ(at(list.right - 3, list.top + 2), SystemPixel(COLOR_WINDOW));
    // The caret stands after the text, where the field is otherwise blank.
    const int caret = combo.rect.left + 4 + MeasureBarText(u"Default").cx;
    EXPECT_EQ(at(caret, (combo.rect.top + combo.rect.bottom) / 2), SystemPixel(COLOR_WINDOWTEXT));
    EXPECT_EQ(at(caret + 3, (combo.rect.top + combo.rect.bottom) / 2), SystemPixel(COLOR_WINDOW));
}

// The size of a picture in a button's picture area: its own when it fits, else scaled down
// with its proportions kept.
TEST(CommandBarPictures, PicturesFitTheAreaKeepingTheirProportions) {
    struct Case {
        SIZE picture;
        SIZE drawn;
    };
    const Case cases[] = {
        {{16, 16}, {16, 16}}, {{17, 16}, {17, 16}}, {{8, 5}, {8, 5}},
        {{32, 32}, {16, 16}}, {{34, 32}, {17, 16}}, {{64, 16}, {17, 4}},
        {{16, 64}, {4, 16}},  {{1, 200}, {1, 16}},  {{400, 1}, {17, 1}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.picture.cx << "x" << entry.picture.cy);
        const SIZE drawn = FitPicture(entry.picture, SIZE{17, 16});
        EXPECT_EQ(drawn.cx, entry.drawn.cx);
        EXPECT_EQ(drawn.cy, entry.drawn.cy);
    }
}

// A bitmap of one colour with a square of another in its middle, `inset` from each side.
HBITMAP SquareOnColor(int side, int inset, DWORD outside, DWORD square) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(side * side), outside);
    for (int y = inset; y < side - inset; ++y) {
        for (int x = inset; x < side - inset; ++x) {
            pixels[static_cast<std::size_t>(y * side + x)] = square;
        }
    }
    return CreateBitmap(side, side, 1, 32, pixels.data());
}

TEST(CommandBarPictures, AButtonShowsItsCommandsPictureOrElseItsCaption) {
    constexpr DWORD kRed = 0xFF0000;
    constexpr DWORD kMagenta = 0xFF00FF;
    constexpr UINT kCommand = 10000;
    BarsFixture fixture;
    CommandBar& toolbar = *fixture.bars->FindCommandBar(133);
    CommandBarControl& button = *toolbar.Add(BarControlType::Button, kCommand);
    button.caption = u"Deploy";
    button.iconId = kCommand;
    ImageManager& images = fixture.bars->GetImageManager();
    HBITMAP picture = SquareOnColor(16, 4, kMagenta, kRed);
    ASSERT_TRUE(images.SetIcon(picture, kCommand));
    DeleteObject(picture);  // the manager keeps its own copy

    const RECT client{0, 0, 480, 150};
    const DWORD face = SystemPixel(COLOR_BTNFACE);
    auto redCount = [&](const std::vector<DWORD>& pixels, bool& magentaSeen) {
        int red = 0;
        magentaSeen = false;
        for (int y = button.rect.top; y < button.rect.bottom; ++y) {
            for (int x = button.rect.left; x < button.rect.right; ++x) {
                const DWORD pixel =
                    pixels[static_cast<std::size_t>(y * client.right + x)] & 0xFFFFFF;
                red += pixel == kRed ? 1 : 0;
                magentaSeen = magentaSeen || pixel == kMagenta;
            }
        }
        return red;
    };

    // The picture, centred, its magenta background showing the button's face; no caption.
    fixture.bars->RecalcLayout(client);
    EXPECT_EQ(button.rect.right - button.rect.left, toolbar.buttonSize.cx);
    std::vector<DWORD> pixels = PaintedBars(*fixture.bars, client);
    bool magentaSeen = true;
    EXPECT_EQ(redCount(pixels, magentaSeen), 8 * 8);
    EXPECT_FALSE(magentaSeen);
    const int left = button.rect.left + (toolbar.buttonSize.cx - 16) / 2;
    const int top = button.rect.top + (toolbar.buttonSize.cy - 16) / 2;
    EXPECT_EQ(pixels[static_cast<std::size_t>((top + 8) * client.right + left + 8)] & 0xFFFFFF,
              kRed);
    EXPECT_EQ(pixels[static_cast<std::size_t>((top + 1) * client.right + left + 1)] & 0xFFFFFF,
              face);

    // A larger picture replaces it and is scaled down into the picture area.
    picture = SquareOnColor(64, 0, kRed, kRed);
    ASSERT_TRUE(images.SetIcon(picture, kCommand));
    DeleteObject(picture);
    fixture.bars->RecalcLayout(client);
    EXPECT_EQ(redCount(PaintedBars(*fixture.bars, client), magentaSeen), 16 * 16);

    // Without a picture the button shows its caption, and is as wide as it needs.
    images.RemoveIcon(kCommand);
    fixture.bars->RecalcLayout(client);
    EXPECT_GT(button.rect.right - button.rect.left, toolbar.buttonSize.cx);
    pixels = PaintedBars(*fixture.bars, client);
    EXPECT_EQ(redCount(pixels, magentaSeen), 0);
    int text = 0;
    for (int x = button.rect.left; x < button.rect.right; ++x) {
        for (int y = button.rect.top; y < button.rect.bottom; ++y) {
            text +=
                (pixels[static_cast<std::size_t>(y * client.right + x)] & 0xFFFFFF) != face ? 1 : 0;
        }
    }
    EXPECT_GT(text, 20) << "the caption's text";
}

TEST(CommandBarPictures, TheManagerKeepsBoundedCopiesAndFallsBackToIconResources) {
    BarsFixture fixture;  // registers the icon resources
    ImageManager images;
    EXPECT_FALSE(images.SetIcon(nullptr, 10000));
    HBRUSH brush = CreateSolidBrush(0x0000FF);
    EXPECT_FALSE(images.SetIcon(reinterpret_cast<HBITMAP>(brush), 10000));
    DeleteObject(brush);
    EXPECT_EQ(images.GetIcon(10000), nullptr);

    // A huge picture is kept at most kMaxPictureSide wide, its proportions kept.
    HBITMAP huge = CreateBitmap(1000, 500, 1, 32, nullptr);
    ASSERT_TRUE(images.SetIcon(huge, 10000));
    DeleteObject(huge);
    SIZE kept{};
    ASSERT_TRUE(GetBitmapSize(reinterpret_cast<HBITMAP>(images.GetIcon(10000)), &kept));
    EXPECT_EQ(kept.cx, kMaxPictureSide);
    EXPECT_EQ(kept.cy, kMaxPictureSide / 2);

    // Without a picture of its own a command shows its icon resource, if it has one.
    EXPECT_FALSE(images.HasOwnIcon(ID_CONNECT));
    EXPECT_NE(images.GetIcon(ID_CONNECT), nullptr);
    EXPECT_EQ(images.GetIcon(ID_UNHANDLED), nullptr);
    HBITMAP own = CreateBitmap(16, 16, 1, 32, nullptr);
    ASSERT_TRUE(images.SetIcon(own, ID_CONNECT));
    DeleteObject(own);
    EXPECT_TRUE(images.HasOwnIcon(ID_CONNECT));
    EXPECT_NE(images.GetIcon(ID_CONNECT), LoadIconW(nullptr, MAKEINTRESOURCEW(ID_CONNECT)));
    images.RemoveAll();
    EXPECT_FALSE(images.HasOwnIcon(10000));
    EXPECT_EQ(images.GetIcon(ID_CONNECT), LoadIconW(nullptr, MAKEINTRESOURCEW(ID_CONNECT)));
}

}  // namespace
}  // namespace platform

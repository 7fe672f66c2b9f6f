// A dialog holding one of every control, painted through the recording back end: the call
// log of each control, in z-order, compared with the reviewed log in every_control.log, and
// the raster rendering of the whole dialog compared with every_control.png.
// Set ONDREL_WRITE_PAINT_LOG=1 to write both afresh after a reviewed change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "control_test_support.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/progress.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tests/test_controls.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/tree_view.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/bitmap_files.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/icon_handles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/dialog.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/resources.h"

namespace platform {
namespace {

// Makes controls paint through a swapped-in device context factory, then checks the recorded
// drawing calls or the rendered pixels. The pattern is shared: set the control's state, install a
// recording or raster factory while keeping the one it replaces, invalidate and update the window
// so that it paints at once, and put the old factory back. The whole-dialog test does this through
// PaintLogOf and RenderDialog, which paint the same filled dialog one after the other. The colour
// tests instead register a parent window procedure that answers the controls' colour questions,
// and look for those colours in the log.
const std::string kPaintLogPath = std::string(ONDREL_CONTROLS_FIXTURES) + "/every_control.log";
const std::string kPaintImagePath = std::string(ONDREL_CONTROLS_FIXTURES) + "/every_control.png";

// The static's initialiser runs on the first call and not again, so repeated calls do not register
// the resources twice. The call has to come before a dialog is made from the IDD_EVERY_CONTROL
// template.
void RegisterPaintResources() {
    static const bool registered = [] {
        InitCommonControls();
        RegisterResources(nullptr, &kControlsTestResources);
        return true;
    }();
    (void)registered;
}

// Fills the list and the tree and sets the other controls' states.
void FillEveryControl(HWND dialog) {
    auto item = [dialog](UINT id) { return Wnd::FromHandle(dialog)->GetDlgItem(id); };
    SetWindowTextW(item(IDC_NAME), u"host");
    SendMessageW(item(IDC_CHECK), BM_SETCHECK, BST_CHECKED, 0);
    HWND list = item(IDC_LIST);
    // The titles are mutable strings because the record takes a non-const text pointer, which
    // data() gives for a non-const string.
    std::u16string titles[] = {u"Name", u"Aliases"};
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW record{LVCF_TEXT | LVCF_WIDTH, 0, 80, titles[column].data(), 0, 0};
        // SendMessageW returns after the message is handled, so a record on the stack lives long
        // enough.
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&record));
    }
    std::u16string rows[] = {u"vt100", u"plain"};
    for (int row = 0; row < 2; ++row) {
        LVITEMW record{};
        record.mask = LVIF_TEXT | LVIF_STATE;
        record.iItem = row;
        record.pszText = rows[row].data();
        // State and mask get the same bits: row 0 becomes selected and focused, while row 1 has an
        // empty mask and so keeps the default state. Both looks of a row are painted this way.
        record.state = record.stateMask = row == 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&record));
    }
    HWND tree = item(IDC_TREE);
    auto insert = [tree](HTREEITEM parent, const char16_t* text) {
        return test::InsertTreeItem(tree, parent, text);
    };
    for (const char16_t* text : {u"first", u"second"}) {
        SendMessageW(item(IDC_ITEMS), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(item(IDC_CHOICE), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Indexes count from zero, so the list box marks "second" while the combo box shows "first" in
    // its field.
    SendMessageW(item(IDC_ITEMS), LB_SETCURSEL, 1, 0);
    SendMessageW(item(IDC_CHOICE), CB_SETCURSEL, 0, 0);
    std::u16string pages[] = {u"General", u"Keys"};
    for (auto& page : pages) {
        TCITEMW tab{TCIF_TEXT, 0, 0, page.data(), 0, 0, 0};
        // Index 9 lies past the last tab, which appends: General comes first and Keys after it.
        SendMessageW(item(IDC_PAGES), TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&tab));
    }
    SendMessageW(item(IDC_PROGRESS), PBM_SETPOS, 40, 0);
    SendMessageW(item(IDC_SLIDER), TBM_SETPOS, TRUE, 70);
    // The range goes in before the position, so that 12 is judged against 0 to 99 and not against
    // the control's first range.
    SendMessageW(item(IDC_COUNT_ARROWS), UDM_SETRANGE32, 0, 99);
    SendMessageW(item(IDC_COUNT_ARROWS), UDM_SETPOS32, 0, 12);
    const HTREEITEM root = insert(TVI_ROOT, u"Sessions");
    const HTREEITEM folder = insert(root, u"Folder");
    insert(folder, u"inside");
    insert(root, u"session");
    // Only the root is opened. The tree then shows Sessions, Folder and session, with "inside"
    // hidden under the closed folder, so an open folder, a closed one and a plain item are all
    // painted. Opening the root first also means that Folder is already a shown row when it
    // becomes the selected one.
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
}

// Repaints the controls one by one and gathers their calls in one text: a "window ID" heading,
// then that control's lines indented by two spaces. The recording factory shares the log with this
// function, which empties it between controls.
std::string PaintLogOf(HWND dialog) {
    auto log = std::make_shared<DrawingLog>();
    const DeviceContextFactory previous = SetDeviceContextFactory(RecordingContextFactory(log));
    std::ostringstream text;
    for (HWND child : ChildWindows(dialog)) {
        // Emptied before the repaint, so that the block below holds the calls of this child alone.
        log->lines.clear();
        InvalidateRect(child, nullptr, TRUE);
        UpdateWindow(child);
        // Names the control by its id, which stays the same from run to run; a window handle need
        // not, and would spoil the comparison with a stored log.
        text << "window " << GetWindowLongPtrW(child, GWLP_ID) << "\n";
        for (const std::string& line : log->lines) {
            text << "  " << line << "\n";
        }
    }
    SetDeviceContextFactory(previous);
    return text.str();
}

// Paints a window (its frame too when it is a child) and everything inside it.
void PaintWhole(HWND window, bool child) {
    // The outermost window is painted without its frame; each window below it gets a frame, since
    // the recursion passes true. A wParam of 1 asks for the whole frame, not an update region.
    if (child) {
        SendMessageW(window, WM_NCPAINT, 1, 0);
    }
    InvalidateRect(window, nullptr, TRUE);
    // Sent directly, so the parent has finished painting before its children start.
    SendMessageW(window, WM_PAINT, 0, 0);
    for (HWND inside : ChildWindows(window)) {
        PaintWhole(inside, true);
    }
}

// The dialog as the raster back end paints and composes it, as a display shows it.
HBITMAP RenderDialog(HWND dialog) {
    // Holds what the windows paint, so it has to outlive the painting and the call to Picture. The
    // old factory can go back before that call, as composing needs no more painting by the
    // controls.
    RasterWindows windows;
    const DeviceContextFactory previous = SetDeviceContextFactory(windows.Factory());
    PaintWhole(dialog, false);
    SetDeviceContextFactory(previous);
    // The bitmap passes to the caller, who deletes it.
    return windows.Picture(dialog);
}

TEST(ControlPainting, EveryControlOfADialogPaintsAsReviewed) {
    RegisterPaintResources();
    Dialog dialog(IDD_EVERY_CONTROL);
    ASSERT_TRUE(dialog.Create(IDD_EVERY_CONTROL));
    FillEveryControl(dialog.GetSafeHwnd());
    // Takes the focus away from whichever control the dialog gave it to, so that the painting does
    // not depend on focus marks.
    SetFocus(nullptr);
    const std::string painted = PaintLogOf(dialog.GetSafeHwnd());
    if (std::getenv("ONDREL_WRITE_PAINT_LOG") != nullptr) {
        // The temporary stream is closed at the end of this statement, so the new log is complete
        // on disk before it is opened for reading below. A run with the variable set therefore
        // compares the log with itself.
        std::ofstream(kPaintLogPath) << painted;
    }
    std::ifstream reviewed(kPaintLogPath);
    ASSERT_TRUE(reviewed) << "no reviewed log at " << kPaintLogPath;
    std::stringstream expected;
    expected << reviewed.rdbuf();
    EXPECT_EQ(painted, expected.str());

    // The same dialog rendered by the raster back end, within a tolerance for anti-aliasing.
    HBITMAP rendered = RenderDialog(dialog.GetSafeHwnd());
    // Written on every run and before the comparison, so a failing run leaves its picture to look
    // at.
    const std::string actual = ::testing::TempDir() + "every_control.actual.png";
    ASSERT_TRUE(SaveBitmapPng(rendered, actual));
    if (std::getenv("ONDREL_WRITE_PAINT_LOG") != nullptr) {
        SaveBitmapPng(rendered, kPaintImagePath);
    }
    HBITMAP reviewedImage = LoadBitmapPng(kPaintImagePath);
    ASSERT_NE(reviewedImage, nullptr) << "no reviewed image; the rendering is in " << actual;
    const std::vector<DWORD> want = GetBitmapPixels(reviewedImage);
    const std::vector<DWORD> got = GetBitmapPixels(rendered);
    // The block comparison gets a single width for both pictures, so differing pixel counts end
    // the test first.
    ASSERT_EQ(want.size(), got.size());
    SIZE size{};
    GetBitmapSize(rendered, &size);
    // The log has to match exactly, but the pixels may differ as long as the block difference
    // stays below 40.
    EXPECT_LT(ImageBlockDifference(want, got, size.cx), 40) << "see " << actual;
    DeleteObject(reviewedImage);
    DeleteObject(rendered);
    dialog.DestroyWindow();
}

// A parent that gives its statics blue text on no background, as a hyperlink asks.
LRESULT BlueTextParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The control passes its device context in wParam, and the colours set on it here apply to the
    // text it draws next. The returned brush is what the control fills its background with. RGB(0,
    // 0, 0xEE) is stored as 0x00EE0000, with blue in the high byte, and the log shows it as
    // #0000EE.
    if (message == WM_CTLCOLORSTATIC) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0xEE));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(ControlPainting, AStaticTakesItsColoursFromItsParent) {
    InitCommonControls();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &BlueTextParent;
    windowClass.lpszClassName = u"BlueTextParent";
    RegisterClassW(&windowClass);
    HWND parent = CreateWindowExW(0, u"BlueTextParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 100, nullptr, nullptr, nullptr, nullptr);
    HWND link = CreateWindowExW(0, WC_STATIC, u"site", WS_CHILD | WS_VISIBLE, 0, 0, 60, 13, parent,
                                nullptr, nullptr, nullptr);
    auto log = std::make_shared<DrawingLog>();
    const DeviceContextFactory previous = SetDeviceContextFactory(RecordingContextFactory(log));
    InvalidateRect(link, nullptr, TRUE);
    UpdateWindow(link);
    SetDeviceContextFactory(previous);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // drawn.
    ASSERT_FALSE(log->lines.empty());
    // The text must be the last thing drawn; the same line must carry the parent's blue.
    EXPECT_NE(log->lines.back().find("\"site\""), std::string::npos);
    EXPECT_NE(log->lines.back().find("#0000EE"), std::string::npos);
    for (const std::string& line : log->lines) {
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the line begins with "fill".
        EXPECT_EQ(line.rfind("fill", 0), std::string::npos)
            << line;  // the null brush fills nothing
    }
    DestroyWindow(parent);
}

// A parent that answers one WM_CTLCOLOR... message with a yellow background and blue text
// (as a page colours its title), and leaves the others to the default.
UINT colouredMessage = 0;

// Compares with colouredMessage, which the test changes between repaints, so one window class
// serves all the cases. While it is 0 no colour question matches.
LRESULT ColouringParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Made at the first message and kept, because the control uses the returned handle after this
    // procedure has returned.
    static HBRUSH yellow = CreateSolidBrush(RGB(0xFF, 0xFF, 0));
    if (message == colouredMessage) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0xEE));
        return reinterpret_cast<LRESULT>(yellow);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Each control is painted twice: once while the parent answers the question the control should
// ask, and once while it answers WM_CTLCOLORDLG instead. The colours must show the first time and
// be absent the second, which proves that the control asks the right question and not just some
// question.
TEST(ControlPainting, ControlsTakeTheColoursTheirParentAnswers) {
    InitCommonControls();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ColouringParent;
    windowClass.lpszClassName = u"ColouringParent";
    RegisterClassW(&windowClass);
    HWND parent = CreateWindowExW(0, u"ColouringParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // One control to create. A read-only edit is expected to ask as a static does, unlike a
    // writable one.
    struct Case {
        const char16_t* className;
        DWORD style;
        UINT asks;  // the message whose answer colours the control
    };
    const Case cases[] = {
        {WC_STATIC, SS_LEFT, WM_CTLCOLORSTATIC},
        {WC_BUTTON, BS_AUTOCHECKBOX, WM_CTLCOLORSTATIC},
        {WC_BUTTON, BS_AUTORADIOBUTTON, WM_CTLCOLORSTATIC},
        {WC_BUTTON, BS_GROUPBOX, WM_CTLCOLORSTATIC},
        {WC_EDIT, 0, WM_CTLCOLOREDIT},
        {WC_EDIT, ES_READONLY, WM_CTLCOLORSTATIC},
    };
    auto log = std::make_shared<DrawingLog>();
    const DeviceContextFactory previous = SetDeviceContextFactory(RecordingContextFactory(log));
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(test.className)) + " style " +
                     std::to_string(test.style));
        HWND control =
            CreateWindowExW(0, test.className, u"text", WS_CHILD | WS_VISIBLE | test.style, 0, 0,
                            80, 20, parent, nullptr, nullptr, nullptr);
        // The cast gives both list elements the type UINT, which a braced list in a range-for
        // needs.
        for (const UINT answered : {test.asks, static_cast<UINT>(WM_CTLCOLORDLG)}) {
            colouredMessage = answered;
            log->lines.clear();
            InvalidateRect(control, nullptr, TRUE);
            UpdateWindow(control);
            auto has = [&](const std::string& part) {
                return std::any_of(log->lines.begin(), log->lines.end(), [&](const auto& line) {
                    return line.find(part) != std::string::npos;
                });
            };
            // One flag serves both checks, so a missing colour and a colour that should not be
            // there both fail.
            const bool coloured = answered == test.asks;
            EXPECT_EQ(has("#FFFF00"), coloured) << ::testing::PrintToString(log->lines);
            // Text, font and colour are sought as one piece, so the blue must belong to the
            // control's own text.
            EXPECT_EQ(has("\"text\" font \"MS Shell Dlg\" -11 400 #0000EE"), coloured)
                << ::testing::PrintToString(log->lines);
        }
        DestroyWindow(control);
    }
    SetDeviceContextFactory(previous);
    // Cleared before the parent goes, so the messages of its destruction get default handling.
    colouredMessage = 0;
    DestroyWindow(parent);
}

// What a push button with BS_ICON draws on its face: the icon given with BM_SETIMAGE, small
// and centred, in place of its text; while it is disabled, the icon's etched form (two
// images: the highlight one pixel right and down, then the shadow in place).
TEST(ControlPainting, AnIconButtonShowsItsIconOrItsDisabledForm) {
    InitCommonControls();
    HWND parent = CreateWindowExW(0, WC_STATIC, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExW(0, WC_BUTTON, u"Play", WS_CHILD | WS_VISIBLE | BS_ICON, 0, 0, 40,
                                  24, parent, nullptr, nullptr, nullptr);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_APPLICATION)));
    // The button is 40 by 24 and the icon 16 by 16, so centring gives (40 - 16) / 2 = 12 and (24 -
    // 16) / 2 = 4, hence 12,4-28,20. The highlight adds one to each coordinate: 13,5-29,21.
    const struct {
        bool enabled;
        std::vector<std::string> images;
    } cases[] = {
        {true, {"image 12,4-28,20"}},
        {false, {"image 13,5-29,21", "image 12,4-28,20"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.enabled);
        EnableWindow(button, entry.enabled ? TRUE : FALSE);
        auto log = std::make_shared<DrawingLog>();
        const DeviceContextFactory previous = SetDeviceContextFactory(RecordingContextFactory(log));
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
        SetDeviceContextFactory(previous);
        std::vector<std::string> images;
        // Keeps the image lines in the order drawn, so the comparison also holds that the
        // highlight comes before the shadow.
        std::copy_if(log->lines.begin(), log->lines.end(), std::back_inserter(images),
                     [](const std::string& line) { return line.rfind("image ", 0) == 0; });
        EXPECT_EQ(images, entry.images) << ::testing::PrintToString(log->lines);
        for (const std::string& line : log->lines) {
            EXPECT_EQ(line.find("Play"), std::string::npos) << line;
        }
    }
    DestroyWindow(parent);
}

// In pixels: an enabled icon button shows the icon's own colour; a disabled one none of
// it, but the icon's shape in the shadow colour.
TEST(ControlPainting, ADisabledIconButtonGreysItsPicture) {
    InitCommonControls();
    constexpr DWORD kRed = 0xFFFF0000;
    std::vector<DWORD> red(16 * 16, kRed);
    const HBITMAP colour = CreateBitmap(16, 16, 1, 32, red.data());
    // An icon with its hot spot in the middle and no mask, so its shape rests on the colour
    // bitmap, opaque in all 256 pixels.
    ICONINFO info{TRUE, 8, 8, nullptr, colour};
    const HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    HWND parent = CreateWindowExW(0, WC_STATIC, u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExW(0, WC_BUTTON, u"", WS_CHILD | WS_VISIBLE | BS_ICON, 0, 0, 40, 24,
                                  parent, nullptr, nullptr, nullptr);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    const COLORREF shadowColour = GetSysColor(COLOR_3DSHADOW);
    // A COLORREF has red in its low byte, while the pixels have blue there, so the outer two bytes
    // change places and full alpha is added: 0x00332211 becomes 0xFF112233.
    const DWORD shadow = 0xFF000000u | ((shadowColour & 0xFFu) << 16) | (shadowColour & 0xFF00u) |
                         ((shadowColour >> 16) & 0xFFu);
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        EnableWindow(button, enabled ? TRUE : FALSE);
        // A new set of surfaces for each state, so the disabled picture holds nothing of the
        // enabled one.
        RasterWindows windows;
        const DeviceContextFactory previous = SetDeviceContextFactory(windows.Factory());
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
        SetDeviceContextFactory(previous);
        const HBITMAP picture = windows.Picture(button);
        const std::vector<DWORD> pixels = GetBitmapPixels(picture);
        DeleteObject(picture);
        const auto reds = std::count(pixels.begin(), pixels.end(), kRed);
        const auto shadows = std::count(pixels.begin(), pixels.end(), shadow);
        if (enabled) {
            // Exactly 256 pixels: the icon is drawn at its own size, unblended and uncovered.
            EXPECT_EQ(reds, 16 * 16);
        } else {
            EXPECT_EQ(reds, 0);
            // The shadow covers the icon but for the highlight's overlap at the right and
            // bottom edges, which the shadow painted last leaves whole.
            EXPECT_GE(shadows, 16 * 16);
        }
    }
    // The button goes with its parent before the icon it shows is destroyed. The icon has its own
    // copy of the bitmap, so the bitmap is deleted separately.
    DestroyWindow(parent);
    DestroyIcon(icon);
    DeleteObject(colour);
}

}  // namespace
}  // namespace platform

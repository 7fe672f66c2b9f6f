// The dialogs on an X server, as a person sees and uses them: each painted and compared
// with a reviewed image in 8 x 8 blocks, then driven with XTest keys and clicks.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "dialogs_test_support.h"
#include "platform/controls/list_box.h"
#include "platform/dialogs/color_chooser.h"
#include "platform/dialogs/file_chooser.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/dialogs/folder_chooser.h"
#include "platform/dialogs/font_chooser.h"
#include "platform/dialogs/message_box_dialog.h"
#include "platform/dialogs/print_setup_chooser.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wnd.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/window/registered_messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_timers.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

using dialogtest::DialogDriver;
using dialogtest::FixtureFolder;

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;
// How long a dialog may take to end after the input that ends it.
constexpr UINT kDialogWatchdogMs = 15000;

const std::string kFixtures = ONDREL_DIALOGS_FIXTURES;

// Closes the watched dialog when the input did not end it, so that a failure shows as a
// failure rather than a test that waits for ever.
class Watchdog {
public:
    Watchdog() { timer_ = SetTimer(nullptr, 0, kDialogWatchdogMs, &Watchdog::Fire); }
    ~Watchdog() {
        KillTimer(nullptr, timer_);
        watched = nullptr;
    }
    static inline HWND watched = nullptr;

private:
    static void Fire(HWND, UINT, UINT_PTR, DWORD) {
        if (watched != nullptr && IsWindow(watched)) {
            PostMessageW(watched, WM_CLOSE, 0, 0);
        }
    }
    UINT_PTR timer_;
};

// Waits until the server shows the dialog, and gives it the keyboard focus as a window
// manager would, so that keys reach it.
void WaitUntilShown(HWND dialog) {
    Watchdog::watched = dialog;
    const unsigned long xid = X11WindowOf(dialog);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    Display* peer = x11test::Server().peer;
    XSetInputFocus(peer, xid, RevertToParent, CurrentTime);
    XSync(peer, False);
}

// The dialog's client area as the server shows it, compared with the reviewed image of
// that name; parts of the client area that show the machine's own data (folders, fonts)
// are blanked in both. The image of this run is written beside the test's other files.
void ExpectLooksReviewed(HWND dialog, const std::string& name, std::vector<RECT> blanked = {}) {
    WaitUntilShown(dialog);
    const std::string written = ::testing::TempDir() + name + ".png";
    EXPECT_LE(x11test::CompareWithReviewedImage(dialog, kFixtures + "/" + name + ".png", written,
                                                kBlockTolerance, blanked),
              kBlockTolerance)
        << "compare " << written << " with the reviewed " << kFixtures << "/" << name << ".png";
}

// A point of a dialog's item on the screen: its centre, or a point of its client area.
POINT OnScreen(HWND dialog, int id, POINT inItem = POINT{-1, -1}) {
    const HWND item = GetDlgItem(dialog, id);
    RECT rect{};
    GetClientRect(item, &rect);
    POINT point = inItem.x >= 0 ? inItem : POINT{rect.right / 2, rect.bottom / 2};
    ClientToScreen(item, &point);
    return point;
}

// Clicks at a point of the screen, each half of the click waited for as a person's hand
// would: a window manager holds the pointer while it looks at a press, and a press that
// comes meanwhile may go to it.
void ClickOnScreen(POINT point) {
    x11test::MovePointer(point.x, point.y);
    for (const bool down : {true, false}) {
        x11test::PressButton(1, down);
        EXPECT_TRUE(x11test::PumpUntil(
            [down] { return ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) == down; }));
    }
}

void TapKeysym(unsigned long keysym) {
    x11test::PressKeysym(keysym, true);
    x11test::PressKeysym(keysym, false);
}

// Types lower-case letters, digits, '.' and '/' through the keyboard.
void TypeText(const std::string& text) {
    for (char c : text) {
        TapKeysym(c == '.' ? XK_period : c == '/' ? XK_slash : static_cast<unsigned long>(c));
    }
}

// A list box item's centre on the screen.
POINT ListItemOnScreen(HWND dialog, int id, const std::u16string& text) {
    const HWND list = GetDlgItem(dialog, id);
    const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
}

// An item's window (scroll bars included) in its dialog's client coordinates.
RECT InsideItem(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(dialog, &corner);
    return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left),
                corner.y + (rect.bottom - rect.top)};
}

class DialogsOnX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
    }
    Watchdog watchdog_;
};

TEST_F(DialogsOnX11Test, AMessageBoxIsAnsweredWithAClick) {
    DialogDriver driver([](HWND box, int) -> std::optional<int> {
        ExpectLooksReviewed(box, "message_box");
        ClickOnScreen(OnScreen(box, IDNO));
        return std::nullopt;
    });
    EXPECT_EQ(MessageBoxW(nullptr,
                          u"The session \"build server\" has changed.\nSave the changes before "
                          u"closing it?",
                          u"Ondrel", MB_YESNOCANCEL | MB_ICONWARNING),
              IDNO);
}

TEST_F(DialogsOnX11Test, AFileIsChosenInAFixtureFolder) {
    FixtureFolder fixture;
    fixture.AddFolder("scripts");
    fixture.AddFile("notes.txt");
    fixture.AddFile("session.log");
    DialogDriver driver([](HWND dialog, int) -> std::optional<int> {
        ExpectLooksReviewed(dialog, "file_dialog", {InsideItem(dialog, kLookInBoxId)});
        ClickOnScreen(ListItemOnScreen(dialog, kFileListId, u"notes.txt"));
        ClickOnScreen(OnScreen(dialog, IDOK));
        return std::nullopt;
    });
    FileDialog dialog(true, u"txt", fixture.Path() + u"/", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    dialog.title = u"Select File to Send as ASCII";
    dialog.SetControlText(IDOK, u"Send");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), fixture.Path("notes.txt"));

    // Typed: a sub-folder opened by its name, then a name in it.
    fixture.AddFile("scripts/login.vbs");
    DialogDriver typing([](HWND dialog, int) -> std::optional<int> {
        WaitUntilShown(dialog);
        ClickOnScreen(OnScreen(dialog, kFileNameBoxId));
        TypeText("scripts");
        TapKeysym(XK_Return);
        TypeText("login.vbs");
        TapKeysym(XK_Return);
        return std::nullopt;
    });
    FileDialog typed(true, u"", fixture.Path() + u"/", OFN_FILEMUSTEXIST);
    ASSERT_EQ(typed.DoModal(), IDOK);
    EXPECT_EQ(typed.GetPathName(), fixture.Path("scripts/login.vbs"));
}

// The keyboard starts in the name box: a name typed at once is the choice, also when the
// owner had the keyboard back for a moment before the dialog was first activated (as a
// window manager gives it back to the owner of a question that just closed, a save asked
// for on closing). With the keys anywhere else the typed name was lost and the name the
// dialog started with was saved instead.
TEST_F(DialogsOnX11Test, ANameTypedAtOnceIsTheChoice) {
    FixtureFolder fixture;
    dialogtest::FindReportsWindow owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               RECT{40, 60, 440, 360}, nullptr, 0));
    const unsigned long ownerXid = X11WindowOf(owner.GetSafeHwnd());
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(ownerXid); }));
    for (const bool ownerFirst : {false, true}) {
        SCOPED_TRACE(ownerFirst ? "the owner had the keyboard first" : "alone");
        DialogDriver typing([&](HWND dialog, int) -> std::optional<int> {
            if (ownerFirst) {
                Display* peer = x11test::Server().peer;
                XSetInputFocus(peer, ownerXid, RevertToParent, CurrentTime);
                XSync(peer, False);
                // The disabled owner hands the keyboard back to its modal dialog.
                EXPECT_TRUE(x11test::PumpUntil(
                    [&] { return GetFocus() != nullptr && IsChild(dialog, GetFocus()); }));
            }
            WaitUntilShown(dialog);
            TypeText("mine.key");
            TapKeysym(XK_Return);
            return std::nullopt;
        });
        FileDialog dialog(false, u"key", fixture.Path("untitled.key"),
                          OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          u"Keymap Files (*.key)|*.key|All Files (*.*)|*.*||", &owner);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), fixture.Path("mine.key"));
    }
    owner.DestroyWindow();
}

TEST_F(DialogsOnX11Test, AFolderIsChosenInTheTree) {
    FixtureFolder fixture;
    fixture.AddFolder("downloads/alpha");
    fixture.AddFolder("downloads/beta");
    DialogDriver driver([](HWND dialog, int) -> std::optional<int> {
        ExpectLooksReviewed(
            dialog, "folder_dialog",
            {InsideItem(dialog, static_cast<int>(dialogs::FolderChooser::kTreeId))});
        // The start folder is selected: open it, down to its first folder, and OK.
        TapKeysym(XK_Right);
        TapKeysym(XK_Down);
        TapKeysym(XK_Return);
        return std::nullopt;
    });
    std::u16string path = fixture.Path("downloads");
    ASSERT_TRUE(BrowseForFolderDialog(nullptr,
                                      u"Select a folder to be used as the download directory:",
                                      path, BIF_RETURNONLYFSDIRS));
    EXPECT_EQ(path, fixture.Path("downloads/alpha"));
}

TEST_F(DialogsOnX11Test, ACustomColourIsEditedAndGivenBack) {
    COLORREF custom[16];
    std::fill(std::begin(custom), std::end(custom), RGB(255, 255, 255));
    custom[1] = RGB(0, 128, 0);
    CHOOSECOLORW record{sizeof(CHOOSECOLORW), nullptr, RGB(255, 0, 0), custom,
                        CC_RGBINIT | CC_FULLOPEN};
    DialogDriver driver([](HWND dialog, int) -> std::optional<int> {
        ExpectLooksReviewed(dialog, "color_dialog");
        // The first custom swatch, then its red value typed anew, added, OK.
        RECT swatch = dialogs::ColorChooser::SwatchRect(dialogs::ColorChooser::kBasicCount);
        MapDialogRect(dialog, &swatch);
        POINT point{(swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2};
        ClientToScreen(dialog, &point);
        ClickOnScreen(point);
        ClickOnScreen(OnScreen(dialog, dialogs::ColorChooser::kRedId));
        TapKeysym(XK_End);
        for (int i = 0; i < 3; ++i) {
            TapKeysym(XK_BackSpace);
        }
        TypeText("64");
        ClickOnScreen(OnScreen(dialog, dialogs::ColorChooser::kAddCustomId));
        ClickOnScreen(OnScreen(dialog, IDOK));
        return std::nullopt;
    });
    ASSERT_TRUE(ChooseColorW(&record));
    EXPECT_EQ(record.rgbResult, RGB(64, 255, 255));
    EXPECT_EQ(custom[0], RGB(64, 255, 255));
    EXPECT_EQ(custom[1], RGB(0, 128, 0));
}

TEST_F(DialogsOnX11Test, AFontIsChosen) {
    LOGFONTW font{};
    font.lfHeight = -13;
    font.lfWeight = 400;
    const std::u16string face = u"DejaVu Sans Mono";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    CHOOSEFONTW record{};
    record.lpLogFont = &font;
    record.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
    DialogDriver driver([](HWND dialog, int) -> std::optional<int> {
        ExpectLooksReviewed(dialog, "font_dialog",
                            {InsideItem(dialog, dialogs::FontChooser::kFamilyId)});
        ClickOnScreen(ListItemOnScreen(dialog, dialogs::FontChooser::kStyleId, u"Bold"));
        ClickOnScreen(ListItemOnScreen(dialog, dialogs::FontChooser::kSizeListId, u"14"));
        ClickOnScreen(OnScreen(dialog, IDOK));
        return std::nullopt;
    });
    ASSERT_TRUE(ChooseFontW(&record));
    EXPECT_EQ(std::u16string(font.lfFaceName), face);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(record.iPointSize, 140);
}

TEST_F(DialogsOnX11Test, APrinterIsChosen) {
    auto previous = SetPrintBackend(std::make_shared<RecordingPrintBackend>(
        std::vector<std::u16string>{u"Office Laser", u"Lab Inkjet"}));
    PrintSetupRecord record;
    DialogDriver driver([](HWND dialog, int) -> std::optional<int> {
        ExpectLooksReviewed(dialog, "print_setup_dialog");
        // The printer list has the focus: the next printer, landscape by its mnemonic, OK.
        TapKeysym(XK_Down);
        x11test::PressKeysym(XK_Alt_L, true);
        TapKeysym(XK_a);
        x11test::PressKeysym(XK_Alt_L, false);
        TapKeysym(XK_Return);
        return std::nullopt;
    });
    ASSERT_TRUE(PrintSetupDialog(&record));
    EXPECT_EQ(record.printerName, u"Lab Inkjet");
    EXPECT_EQ(record.orientation, 2);
    SetPrintBackend(previous);
}

TEST_F(DialogsOnX11Test, TheFindDialogReportsTypedText) {
    DialogDriver installed([](HWND, int) -> std::optional<int> { return IDCANCEL; });
    dialogtest::FindReportsWindow owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               RECT{40, 60, 440, 360}, nullptr, 0));
    char16_t text[64] = {};
    FINDREPLACEW record{sizeof(FINDREPLACEW), owner.GetSafeHwnd(), FR_DOWN, text, 64, 0};
    const HWND dialog = FindTextW(&record);
    ASSERT_NE(dialog, nullptr);
    ExpectLooksReviewed(dialog, "find_dialog");
    TypeText("error");
    TapKeysym(XK_Return);
    TapKeysym(XK_Escape);
    EXPECT_TRUE(dialogtest::PumpMessagesUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(owner.reports, (std::vector<std::u16string>{u"error 9", u"error 1 closing"}));
    owner.DestroyWindow();
}

}  // namespace
}  // namespace platform

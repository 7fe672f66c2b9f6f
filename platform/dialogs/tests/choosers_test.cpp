// The folder picker, the colour, font and print set-up dialogs and the modeless find
// dialog as a person uses them.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs_test_support.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/tree_view.h"
#include "platform/dialogs/color_chooser.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/dialogs/folder_chooser.h"
#include "platform/dialogs/font_chooser.h"
#include "platform/dialogs/print_setup_chooser.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/wnd.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/window/registered_messages.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

using dialogs::ColorChooser;
using dialogs::FolderChooser;
using dialogs::FontChooser;
using dialogs::PrintSetupChooser;
using dialogtest::Click;
using dialogtest::DialogDriver;
using dialogtest::FixtureFolder;
using dialogtest::ItemText;
using dialogtest::PressKey;

// The tree copies the label into the caller's buffer, at most 255 characters and a terminator. The
// buffer starts zeroed, so a query that writes nothing gives an empty string.
std::u16string TreeText(HWND tree, HTREEITEM item) {
    char16_t text[256] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

// `how` is one of the TVGN_ relations. TVGN_CARET asks for the selected item and needs no `item`,
// so null is passed for it; a null result ends the sibling loops below.
HTREEITEM TreeNext(HWND tree, WPARAM how, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// The dialog call blocks until the dialog ends, so the driver is set up first. Its lambda runs
// while the dialog is open and fills the captured variables, which are checked after the call.
TEST(FolderChooserTest, OpensOnTheStartFolderAndGivesTheChosenOne) {
    FixtureFolder fixture;
    // Creates both levels, so "logs" has exactly one child, "old", for the walk below to find.
    fixture.AddFolder("logs/old");
    fixture.AddFolder("scripts");
    fixture.AddFile("file.txt");
    std::u16string prompt;
    std::u16string selected;
    std::vector<std::u16string> siblings;
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        prompt = ItemText(dialog, static_cast<int>(FolderChooser::kPromptId));
        const HWND tree = GetDlgItem(dialog, static_cast<int>(FolderChooser::kTreeId));
        HTREEITEM caret = TreeNext(tree, TVGN_CARET, nullptr);
        selected = TreeText(tree, caret);
        // The folders beside the start folder, files left out; then down into "logs".
        HTREEITEM parent = TreeNext(tree, TVGN_PARENT, caret);
        // TVGN_CHILD gives the parent's first child and TVGN_NEXT each following sibling, so the
        // names arrive in the tree's own order. "file.txt" lies in the same folder and must not
        // turn up.
        for (HTREEITEM item = TreeNext(tree, TVGN_CHILD, parent); item != nullptr;
             item = TreeNext(tree, TVGN_NEXT, item)) {
            siblings.push_back(TreeText(tree, item));
        }
        for (HTREEITEM item = TreeNext(tree, TVGN_CHILD, parent); item != nullptr;
             item = TreeNext(tree, TVGN_NEXT, item)) {
            if (TreeText(tree, item) == u"logs") {
                // The branch is opened before its first child is asked for and made the caret
                // item. That child is "old", so OK has to give back "logs/old" and not the start
                // folder.
                SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
                SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET,
                             reinterpret_cast<LPARAM>(TreeNext(tree, TVGN_CHILD, item)));
            }
        }
        return IDOK;
    });
    // `path` works both ways: it names the folder to open on, and OK overwrites it with the chosen
    // one.
    std::u16string path = fixture.Path("scripts");
    ASSERT_TRUE(BrowseForFolderDialog(nullptr, u"Select a folder for storing application data:",
                                      path, BIF_RETURNONLYFSDIRS));
    EXPECT_EQ(prompt, u"Select a folder for storing application data:");
    EXPECT_EQ(selected, u"scripts");
    EXPECT_EQ(siblings, (std::vector<std::u16string>{u"logs", u"scripts"}));
    EXPECT_EQ(path, fixture.Path("logs/old"));

    // The new driver's responder replaces that of the first one, which is still in scope. Cancel
    // must return false and leave `path` at the folder chosen before.
    DialogDriver cancelling([](HWND, int) -> std::optional<int> { return IDCANCEL; });
    EXPECT_FALSE(BrowseForFolderDialog(nullptr, u"", path, 0));
    EXPECT_EQ(path, fixture.Path("logs/old"));
}

// The centre of a swatch in the dialog's client area.
POINT SwatchCentre(HWND dialog, int index) {
    RECT units = ColorChooser::SwatchRect(index);
    // SwatchRect answers in dialog units, which depend on the dialog's font. They are turned into
    // pixels in place before the centre is taken, because mouse input is given in pixels.
    MapDialogRect(dialog, &units);
    return POINT{(units.left + units.right) / 2, (units.top + units.bottom) / 2};
}

// The point is in the window's client coordinates. The callers pump messages afterwards, before
// they read what the click changed.
void ClickAt(HWND window, POINT point) {
    InjectMouseInput(window, WM_LBUTTONDOWN, point.x, point.y);
    InjectMouseInput(window, WM_LBUTTONUP, point.x, point.y);
}

// One record goes through two dialogs: the first edits a custom colour and ends with OK, the
// second starts from that result and is cancelled.
TEST(ColorChooserTest, ACustomColourIsEditedAndGivenBack) {
    COLORREF custom[16];
    std::fill(std::begin(custom), std::end(custom), RGB(255, 255, 255));
    custom[2] = RGB(1, 2, 3);
    // CC_RGBINIT makes rgbResult the colour the dialog starts on, here pure blue. The 16 custom
    // colours stay in the caller's array, and the dialog writes its changes there.
    CHOOSECOLORW record{sizeof(CHOOSECOLORW), nullptr, RGB(0, 0, 255), custom,
                        CC_RGBINIT | CC_FULLOPEN};
    std::vector<std::u16string> values;
    DialogDriver typing([&](HWND dialog, int) -> std::optional<int> {
        // Read before any click, so these are the start colour's parts: 0, 0 and 255.
        values = {ItemText(dialog, ColorChooser::kRedId), ItemText(dialog, ColorChooser::kGreenId),
                  ItemText(dialog, ColorChooser::kBlueId)};
        // Swatch indexes run through the basic colours first and then the custom ones, so
        // kBasicCount + 2 is custom[2]. Its red part of 1 shows that the click landed there.
        ClickAt(dialog, SwatchCentre(dialog, ColorChooser::kBasicCount + 2));
        dialogtest::PumpMessages();
        EXPECT_EQ(ItemText(dialog, ColorChooser::kRedId), u"1");
        SetWindowTextW(GetDlgItem(dialog, ColorChooser::kRedId), u"200");
        SetWindowTextW(GetDlgItem(dialog, ColorChooser::kGreenId), u"100");
        SetWindowTextW(GetDlgItem(dialog, ColorChooser::kBlueId), u"999");  // clamped to 255
        // Adding stores the edited colour in the custom swatch clicked last. custom[2] becomes
        // 200, 100, 255, while its neighbour custom[3] must stay white.
        Click(dialog, ColorChooser::kAddCustomId);
        return IDOK;
    });
    ASSERT_TRUE(ChooseColorW(&record));
    EXPECT_EQ(values, (std::vector<std::u16string>{u"0", u"0", u"255"}));
    EXPECT_EQ(record.rgbResult, RGB(200, 100, 255));
    EXPECT_EQ(custom[2], RGB(200, 100, 255));
    EXPECT_EQ(custom[3], RGB(255, 255, 255));

    // A basic colour clicked, then Cancel: nothing changes.
    DialogDriver cancelling([&](HWND dialog, int) -> std::optional<int> {
        // The dialog now starts at red 200. Seeing 255 after the click proves that the colour did
        // change inside the dialog, so the checks after Cancel really test that the change is
        // dropped.
        ClickAt(dialog, SwatchCentre(dialog, 8));
        dialogtest::PumpMessages();
        EXPECT_EQ(ItemText(dialog, ColorChooser::kRedId), u"255");
        return IDCANCEL;
    });
    EXPECT_FALSE(ChooseColorW(&record));
    EXPECT_EQ(record.rgbResult, RGB(200, 100, 255));
    EXPECT_EQ(custom[2], RGB(200, 100, 255));
}

TEST(FontChooserTest, FixedPitchFamiliesStylesAndSizes) {
    const std::vector<dialogs::FontFamily> installed = dialogs::InstalledFontFamilies();
    // The test takes whichever fixed-pitch family the machine has, so it depends on no font name,
    // and it is skipped where there is none.
    const auto mono = std::find_if(installed.begin(), installed.end(),
                                   [](const dialogs::FontFamily& f) { return f.fixedPitch; });
    if (mono == installed.end()) {
        GTEST_SKIP() << "no fixed-pitch font installed";
    }
    LOGFONTW font{};
    // A negative height is the character height in pixels. At 96 dots per inch 13 pixels are 13 *
    // 72 / 96 = 9.75 points, which the size box shows as 10.
    font.lfHeight = -13;
    font.lfWeight = 400;
    const std::u16string start = mono->name;
    // The copy adds no terminator; the zeroed structure supplies it. The name must therefore be
    // shorter than lfFaceName, which holds 32 characters.
    std::copy(start.begin(), start.end(), font.lfFaceName);
    CHOOSEFONTW record{};
    record.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from `font`, and CF_FIXEDPITCHONLY limits the
    // family list, which the loop after the dialog checks name by name.
    record.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
    std::vector<std::u16string> families;
    std::u16string startSize;
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        families = dialogtest::ListBoxItems(GetDlgItem(dialog, FontChooser::kFamilyId));
        startSize = ItemText(dialog, FontChooser::kSizeBoxId);
        // LB_SETCURSEL sends the dialog no LBN_SELCHANGE, so the weight and slant expected below
        // require OK to take the style from the list's selection.
        SendMessageW(GetDlgItem(dialog, FontChooser::kStyleId), LB_SETCURSEL, 3, 0);  // bold italic
        SetWindowTextW(GetDlgItem(dialog, FontChooser::kSizeBoxId), u"14");
        return IDOK;
    });
    ASSERT_TRUE(ChooseFontW(&record));
    for (const std::u16string& family : families) {
        const auto known =
            std::find_if(installed.begin(), installed.end(),
                         [&](const dialogs::FontFamily& f) { return f.name == family; });
        ASSERT_NE(known, installed.end());
        EXPECT_TRUE(known->fixedPitch);
    }
    EXPECT_EQ(startSize, u"10");  // 13 pixels at 96 dots per inch
    EXPECT_EQ(std::u16string(font.lfFaceName), start);
    // 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19 and kept negative as a character
    // height. iPointSize counts tenths of a point, hence 140 below.
    EXPECT_EQ(font.lfHeight, -19);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(record.iPointSize, 140);

    // A size that is no size keeps the dialog open with a message.
    DialogDriver refusing([&](HWND dialog, int attempt) -> std::optional<int> {
        // On the first attempt "0" is refused: the message box is answered by the driver and the
        // dialog stays open. It is then offered again as attempt 2, where "9" is accepted.
        SetWindowTextW(GetDlgItem(dialog, FontChooser::kSizeBoxId), attempt == 1 ? u"0" : u"9");
        return IDOK;
    });
    ASSERT_TRUE(ChooseFontW(&record));
    EXPECT_EQ(refusing.boxes.size(), 1u);
    // 9 points in tenths; the refused 0 has left no trace in the record.
    EXPECT_EQ(record.iPointSize, 90);
}

TEST(PrintSetupChooserTest, APrinterAndItsPageSettingsAreChosen) {
    auto backend =
        std::make_shared<RecordingPrintBackend>(std::vector<std::u16string>{u"Office", u"Lab"});
    // The backend is shared by the whole process, so the one it replaces is kept and put back at
    // the end.
    auto previous = SetPrintBackend(backend);
    PrintSetupRecord record;
    record.printerName = u"Gone";  // no longer there: the default printer is shown
    std::u16string shownPrinter;
    bool portrait = false;
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        shownPrinter = ItemText(dialog, PrintSetupChooser::kPrinterId);
        portrait = SendMessageW(GetDlgItem(dialog, PrintSetupChooser::kPortraitId), BM_GETCHECK, 0,
                                0) == BST_CHECKED;
        // CB_SETCURSEL sends no CBN_SELCHANGE, so this changes the printer without the notice that
        // refills the paper lists. PickPrinter further down sends that notice itself.
        SendMessageW(GetDlgItem(dialog, PrintSetupChooser::kPrinterId), CB_SETCURSEL, 1, 0);
        // A start index of -1 searches the list from its top, and the match is by the beginning of
        // the item's text.
        SendMessageW(GetDlgItem(dialog, PrintSetupChooser::kPaperSizeId), CB_SELECTSTRING,
                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"A4"));
        // 3 is a position in the list, not a source value: the fourth entry must come back as
        // paper source 4.
        SendMessageW(GetDlgItem(dialog, PrintSetupChooser::kPaperSourceId), CB_SETCURSEL, 3, 0);
        Click(dialog, PrintSetupChooser::kLandscapeId);
        return IDOK;
    });
    ASSERT_TRUE(PrintSetupDialog(&record));
    EXPECT_EQ(shownPrinter, u"Office");
    EXPECT_TRUE(portrait);
    EXPECT_EQ(record.printerName, u"Lab");
    // The record holds DEVMODE values: 9 is DMPAPER_A4, 4 is DMBIN_MANUAL and 2 is
    // DMORIENT_LANDSCAPE.
    EXPECT_EQ(record.paperSize, 9);
    EXPECT_EQ(record.paperSource, 4);
    EXPECT_EQ(record.orientation, 2);
    SetPrintBackend(previous);
}

// Two printers of their own paper: the office one offers Letter, A4 and Legal from three
// sources, the envelope one the #10 envelope and A4 from the manual feed only.
class PrintSetupPaperTest : public ::testing::Test {
protected:
    // "Office" comes first and is the printer shown when a record names none, which the keyboard
    // test relies on. Only A4 and the manual feed are offered by both printers, so a switch can
    // show a choice being kept as well as one being replaced.
    PrintSetupPaperTest() {
        PrinterModel office{u"Office"};
        office.paperSizes = {
            {DMPAPER_LETTER, u"Letter"}, {DMPAPER_A4, u"A4"}, {DMPAPER_LEGAL, u"Legal"}};
        office.paperSources = {{DMBIN_AUTO, u"Automatically Select"},
                               {DMBIN_UPPER, u"Upper Tray"},
                               {DMBIN_MANUAL, u"Manual Feed"}};
        PrinterModel envelopes{u"Envelopes"};
        envelopes.paperSizes = {{DMPAPER_ENV_10, u"Envelope #10"}, {DMPAPER_A4, u"A4"}};
        envelopes.paperSources = {{DMBIN_MANUAL, u"Manual Feed"}};
        previous_ = SetPrintBackend(
            std::make_shared<RecordingPrintBackend>(std::vector<PrinterModel>{office, envelopes}));
    }
    // Done in the destructor so that the old backend returns even when a failed ASSERT leaves the
    // test body early.
    ~PrintSetupPaperTest() override { SetPrintBackend(previous_); }

    // What the paper lists hold and show.
    struct Paper {
        std::vector<std::u16string> sizes;
        std::u16string size;
        std::vector<std::u16string> sources;
        std::u16string source;
        // Lets EXPECT_EQ compare whole vectors of snapshots, lists and shown texts together.
        bool operator==(const Paper&) const = default;
    };
    static Paper PaperOf(HWND dialog) {
        return Paper{
            dialogtest::ComboBoxItems(GetDlgItem(dialog, PrintSetupChooser::kPaperSizeId)),
            ItemText(dialog, PrintSetupChooser::kPaperSizeId),
            dialogtest::ComboBoxItems(GetDlgItem(dialog, PrintSetupChooser::kPaperSourceId)),
            ItemText(dialog, PrintSetupChooser::kPaperSourceId)};
    }
    // Picks a printer as a person does with the mouse: the selection, then its notice.
    static void PickPrinter(HWND dialog, WPARAM index) {
        // The selection must be set before the notice goes out, because the dialog looks up the
        // chosen printer when it handles the notice. The WM_COMMAND carries the control's id and
        // the notice code in its WPARAM and the control's window in its LPARAM.
        const HWND printers = GetDlgItem(dialog, PrintSetupChooser::kPrinterId);
        SendMessageW(printers, CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(PrintSetupChooser::kPrinterId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(printers));
    }

    // The expected texts stand in the order of the models in the constructor, since the dialog's
    // lists keep the printer's order.
    const std::vector<std::u16string> officeSizes_{u"Letter", u"A4", u"Legal"};
    const std::vector<std::u16string> officeSources_{u"Automatically Select", u"Upper Tray",
                                                     u"Manual Feed"};
    const std::vector<std::u16string> envelopeSizes_{u"Envelope #10", u"A4"};
    const std::vector<std::u16string> envelopeSources_{u"Manual Feed"};

private:
    std::shared_ptr<PrintBackend> previous_;
};

// Three snapshots follow the lists from Office to Envelopes and back, with the size changed by
// hand in between.
TEST_F(PrintSetupPaperTest, ThePaperListsFollowThePrinterPicked) {
    PrintSetupRecord record;
    record.printerName = u"Office";
    record.paperSize = DMPAPER_A4;
    record.paperSource = DMBIN_UPPER;
    std::vector<Paper> seen;
    DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
        seen.push_back(PaperOf(dialog));
        // A4 is kept, the upper tray is not offered: the first source is taken.
        PickPrinter(dialog, 1);
        seen.push_back(PaperOf(dialog));
        // The envelope is not offered back on the office printer: its first size.
        SendMessageW(GetDlgItem(dialog, PrintSetupChooser::kPaperSizeId), CB_SETCURSEL, 0, 0);
        PickPrinter(dialog, 0);
        seen.push_back(PaperOf(dialog));
        return IDOK;
    });
    ASSERT_TRUE(PrintSetupDialog(&record));
    // Size and source fall back independently. In the last row the envelope size gives way to
    // Letter, while Manual Feed is kept because Office offers it too, although it is not that
    // printer's first source.
    EXPECT_EQ(seen, (std::vector<Paper>{
                        {officeSizes_, u"A4", officeSources_, u"Upper Tray"},
                        {envelopeSizes_, u"A4", envelopeSources_, u"Manual Feed"},
                        {officeSizes_, u"Letter", officeSources_, u"Manual Feed"},
                    }));
    EXPECT_EQ(record.printerName, u"Office");
    EXPECT_EQ(record.paperSize, DMPAPER_LETTER);
    EXPECT_EQ(record.paperSource, DMBIN_MANUAL);
}

// The keyboard picks the next printer in the focused printer list; the combo box's own
// notice refills the paper lists, and Enter takes the envelope printer's paper.
TEST_F(PrintSetupPaperTest, TheKeyboardPicksAPrinterAndItsPaper) {
    PrintSetupRecord record;
    record.paperSize = DMPAPER_LEGAL;  // not offered by the envelope printer
    record.paperSource = DMBIN_MANUAL;
    std::vector<Paper> seen;
    DialogDriver driver([&](HWND dialog, int attempt) -> std::optional<int> {
        seen.push_back(PaperOf(dialog));
        if (attempt == 1) {
            // The key goes to the focus window, so this also needs the printer list to have the
            // focus when the dialog opens. The pump must run before the lists are read again.
            PressKey(VK_DOWN);
            dialogtest::PumpMessages();
            seen.push_back(PaperOf(dialog));
            PressKey(VK_RETURN);
            // Returning nothing hands control back to the dialog's own loop, which then handles
            // the queued Enter.
            return std::nullopt;
        }
        // Reached only if the dialog is still open on a second offer. Cancelling makes the call
        // return false, so the test fails instead of hanging.
        return IDCANCEL;  // Enter did not end the dialog
    });
    ASSERT_TRUE(PrintSetupDialog(&record));
    EXPECT_EQ(seen, (std::vector<Paper>{
                        {officeSizes_, u"Legal", officeSources_, u"Manual Feed"},
                        {envelopeSizes_, u"Envelope #10", envelopeSources_, u"Manual Feed"},
                    }));
    EXPECT_EQ(record.printerName, u"Envelopes");
    EXPECT_EQ(record.paperSize, DMPAPER_ENV_10);
    EXPECT_EQ(record.paperSource, DMBIN_MANUAL);
}

TEST(FindDialogTest, FindNextAndClosingAreReportedToTheOwner) {
    // Needed for the dialogs it installs. The find dialog is modeless, so the test works on its
    // window directly and not through the lambda.
    dialogtest::DialogDriver installed([](HWND, int) -> std::optional<int> { return IDCANCEL; });
    dialogtest::FindReportsWindow owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               RECT{0, 0, 400, 300}, nullptr, 0));
    // Eight characters with the terminator leave room for seven, so "password" is reported as
    // "passwor".
    char16_t text[8] = u"old";
    FINDREPLACEW record{
        sizeof(FINDREPLACEW), owner.GetSafeHwnd(), FR_DOWN | FR_MATCHCASE, text, 8, 0};
    // The call returns while the dialog is still open, so `record` and `text` must outlive the
    // dialog, which goes on using them.
    HWND dialog = FindTextW(&record);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, dialogs::FindDialog::kFindWhatId), u"old");
    EXPECT_EQ(
        SendMessageW(GetDlgItem(dialog, dialogs::FindDialog::kMatchCaseId), BM_GETCHECK, 0, 0),
        static_cast<LRESULT>(BST_CHECKED));
    // A longer text than the buffer is cut to fit; Enter finds the next match upwards.
    SetWindowTextW(GetDlgItem(dialog, dialogs::FindDialog::kFindWhatId), u"password");
    Click(dialog, dialogs::FindDialog::kUpId);
    PressKey(VK_RETURN);
    dialogtest::PumpMessages();
    // An empty search text must disable the find button. The buffer still holds the text of the
    // last search, which is why the closing report below names "passwor" and not an empty text.
    SetWindowTextW(GetDlgItem(dialog, dialogs::FindDialog::kFindWhatId), u"");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    PressKey(VK_ESCAPE);
    dialogtest::PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));
    // The numbers are flag sums. Up clears FR_DOWN (1), so Enter reports FR_MATCHCASE (4) +
    // FR_FINDNEXT (8) = 12, and closing reports FR_MATCHCASE alone.
    EXPECT_EQ(owner.reports, (std::vector<std::u16string>{u"passwor 12", u"passwor 4 closing"}));
    owner.DestroyWindow();
}

}  // namespace
}  // namespace platform

// Golden dumps of dialogs opened on the fixture configuration folder: every control of the
// colour-scheme editor, the firewall properties dialog and the sample options dialog (all
// its pages at once) as they open, then what OK changed in the folder (and, for the sample,
// which options it changed in memory). A changed dump shows
// as a diff against golden/*.txt; ONDREL_UPDATE_FIXTURES=1 rewrites the files for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tab_control.h"
#include "platform/drawing/bitmap_files.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/icon_handles.h"

using namespace platform;
using namespace dialogtest;

namespace {

// These tests turn dialogs into text and compare the text with lines in the test or with a golden
// file. The three golden tests go through Run: it snapshots the configuration folder, opens the
// dialog modally, dumps it before anything is touched, then lets the test act, confirms, saves and
// appends the folder's differences. The two tests of hand-filled controls skip Run; they create
// the window themselves, fill it by messages, and have to destroy it at their end.
class DialogDumpTest : public FixtureConfigTest {
protected:
    // Runs the dialog: dumps it as it opens, lets `act` change it, presses OK, and runs
    // `save` as the dialog's caller does; the dump and the folder's changes.
    std::string Run(Dialog& dialog, const std::function<void(HWND)>& act,
                    const std::function<void()>& save) {
        // The snapshot has to come before DoModal, so that a write by the dialog's own OK counts
        // as a change just as one by the save callback does.
        const ConfigSnapshot before(Native("config"));
        std::string dump;
        // DoModal does not return until the dialog ends, so the driver has to be in place first.
        // The dump is taken ahead of `act`, so a golden file's control section shows the state at
        // opening, and the effect of `act` shows only in what follows it.
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            dump = DumpDialog(window);
            act(window);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // A failed ASSERT inside the callback returns from that lambda alone, so Run goes on and
        // the golden comparison is still made.
        save();
        return dump + "-- changed by OK\n" + before.Changes();
    }

    // The call inside is qualified because class scope is searched first: the plain name would
    // find this member itself. A name such as "sample_options" becomes golden/sample_options.txt
    // under the test source folder.
    static void ExpectGolden(const std::string& name, const std::string& dump) {
        dialogtest::ExpectGolden(
            std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "golden" / (name + ".txt"), dump);
    }

    // As a member it exists before SetUp runs and until after TearDown, and so covers each window
    // a test makes.
    RecordedDrawing drawing_;
};

// The root line ends in "hidden" while its children's lines do not: the dump gives each window's
// own state, not whether it can be seen through its parent.
TEST_F(DialogDumpTest, ListsOfEveryKindShowTheirItemsAndSelection) {
    InitCommonControls();
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_DUMP_CONTROLS));
    const HWND window = dialog.GetSafeHwnd();
    for (const char16_t* text : {u"First", u"Second"}) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char16_t*>(text);
        // Position 9 lies past the end on both rounds, so the tabs land in the order they are
        // sent; the columns below use the same number the same way.
        SendMessageW(Item(window, IDC_DUMP_TABS), TCM_INSERTITEMW, 9,
                     reinterpret_cast<LPARAM>(&tab));
        SendMessageW(Item(window, IDC_DUMP_LIST_BOX), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(text));
    }
    // The tabs and the list box hold the same two texts but select different ones, so a mark read
    // from the wrong control or index would show.
    SendMessageW(Item(window, IDC_DUMP_TABS), TCM_SETCURSEL, 1, 0);
    SendMessageW(Item(window, IDC_DUMP_LIST_BOX), LB_SETCURSEL, 0, 0);
    const HWND list = Item(window, IDC_DUMP_LIST_VIEW);
    for (const char16_t* heading : {u"Name", u"Size"}) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<char16_t*>(heading);
        SendMessageW(list, LVM_INSERTCOLUMNW, 9, reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 0; row < 2; ++row) {
        // A writable array, since pszText is not const. Row 0 turns the final '0' into '1' and
        // gives "file1", row 1 gives "file2"; the control keeps its own copy, so the array may go
        // at the end of the round.
        char16_t name[] = u"file0";
        name[4] = static_cast<char16_t>(u'1' + row);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = name;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        char16_t size[] = u"10";
        item.iSubItem = 1;
        item.pszText = size;
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
    }
    // Only the bits in stateMask are changed. The message goes to row 1, which is why "file2"
    // carries the star in the expected text.
    LVITEMW state{};
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(DumpDialog(window),
              "0 OndrelFrameworkWindow \"Controls\" hidden\n"
              "  9512 SysTabControl32 \"\"\n"
              "        \"First\"\n"
              "      * \"Second\"\n"
              "  9510 ListBox \"\"\n"
              "      * \"First\"\n"
              "        \"Second\"\n"
              "  9511 SysListView32 \"\"\n"
              "      columns: Name | Size\n"
              "        file1 | 10\n"
              "      * file2 | 10\n");
    dialog.DestroyWindow();
}

// An icon static and an icon button name their icon by its resource id, so that a page that
// shows the wrong picture (or none) changes its golden dump.
TEST_F(DialogDumpTest, IconsShowByTheirResourceId) {
    InitCommonControls();
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_DUMP_CONTROLS));
    const HICON information = LoadIconW(nullptr, IDI_INFORMATION);
    // The copy is a new handle without a resource id, so it dumps as "icon made". The test owns it
    // and destroys it below; the loaded one is a shared system icon and must not be destroyed.
    const HICON made = CopyIcon(information);
    const struct {
        const char16_t* className;
        const char16_t* text;
        DWORD style;
        UINT setMessage;
        HICON icon;
        const char* line;
    } cases[] = {
        {WC_STATIC, u"", SS_ICON, STM_SETICON, information, "  701 Static \"\" icon 32516\n"},
        {WC_STATIC, u"", SS_ICON, STM_SETICON, made, "  702 Static \"\" icon made\n"},
        {WC_STATIC, u"", SS_ICON, STM_SETICON, nullptr, "  703 Static \"\" no icon\n"},
        {WC_BUTTON, u"Up", BS_PUSHBUTTON | BS_ICON, BM_SETIMAGE, information,
         "  704 Button \"Up\" icon 32516\n"},
        {WC_BUTTON, u"", BS_PUSHBUTTON, BM_SETIMAGE, information, "  705 Button \"\" icon 32516\n"},
        {WC_BUTTON, u"Plain", BS_PUSHBUTTON, BM_SETIMAGE, nullptr, "  706 Button \"Plain\"\n"},
    };
    // Ids are handed out in table order and repeated in the expected lines, so a row put in the
    // middle shifts the number of each row after it.
    UINT id = 701;
    for (const auto& entry : cases) {
        const HWND control =
            CreateWindowExW(0, entry.className, entry.text, WS_CHILD | WS_VISIBLE | entry.style, 0,
                            0, 20, 20, dialog.GetSafeHwnd(),
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id++)), nullptr, nullptr);
        // STM_SETICON takes the icon first; BM_SETIMAGE takes its kind first, then the icon.
        const auto icon = reinterpret_cast<WPARAM>(entry.icon);
        if (entry.setMessage == BM_SETIMAGE) {
            SendMessageW(control, BM_SETIMAGE, IMAGE_ICON, static_cast<LPARAM>(icon));
        } else {
            SendMessageW(control, STM_SETICON, icon, 0);
        }
    }
    // The template's own controls are in this dump too, hence a search for each line instead of a
    // full comparison. The newline that ends each expected line matters: without it, 706 would
    // also match if an icon were listed after "Plain".
    const std::string dump = DumpDialog(dialog.GetSafeHwnd());
    for (const auto& entry : cases) {
        EXPECT_NE(dump.find(entry.line), std::string::npos) << entry.line << dump;
    }
    // The window goes before the copied icon, which control 702 still shows.
    dialog.DestroyWindow();
    DestroyIcon(made);
}

TEST_F(DialogDumpTest, TheColourSchemeEditor) {
    ProfileColorSchemeList schemes;
    schemes.Load();
    const ProfileColorScheme scheme = schemes.Find(u"Yellow / Black");
    auto config = GetGlobalConfig();
    ColorSchemesDialog dialog(scheme, config.Get(), 0);
    const std::string dump = Run(
        dialog, [](HWND window) { Click(Item(window, ColorSchemesDialog::kOverstrikeBoldId)); },
        [&] {
            // The dialog leaves its result in editedScheme; it reaches the folder only when it
            // replaces the list entry of the same name and the list is saved.
            for (int index = 0; index < schemes.GetCount(); ++index) {
                if (schemes.GetAt(index).GetName() == YUnicodeString(u"Yellow / Black")) {
                    ASSERT_TRUE(schemes.SetAt(index, dialog.editedScheme, nullptr));
                }
            }
            ASSERT_TRUE(schemes.Save(nullptr, false));
        });
    ExpectGolden("color_scheme_editor", dump);
}

TEST_F(DialogDumpTest, TheFirewallPropertiesDialog) {
    YUnknownPointer<FirewallConfig> office(LoadFirewallConfig(YUnicodeString(u"Office")), true);
    ASSERT_NE(office.Get(), nullptr);
    FirewallPropertiesDialog dialog(office.Get(), false);
    // Nothing is changed here, so the last section of the golden file records what a plain OK and
    // save write.
    const std::string dump = Run(
        dialog, [](HWND) {},
        [&] { ASSERT_TRUE(SaveEditedFirewall(*office.Get(), dialog.GetOriginalName())); });
    ExpectGolden("firewall_properties", dump);
}

TEST_F(DialogDumpTest, TheSampleOptionsDialogWithAllItsPages) {
    SampleOptionsDialog::StateMap().Clear();
    auto config = GetGlobalConfig();
    SampleOptionsDialog dialog(*config.Get(), *sampleSession.Get());
    // Both checkpoints follow the dialog's construction and precede its run, so that the options
    // listed at the end are those changed from here on.
    config->Checkpoint();
    sampleSession->Checkpoint();
    std::string dump = Run(
        dialog,
        [&](HWND) {
            SelectPage(dialog, dialog.transfers);
            const HWND page = dialog.transfers.GetSafeHwnd();
            ChooseEntry(Item(page, IDC_SAMPLE_TRANSFER_TYPE), 1);
            SetText(Item(page, IDC_SAMPLE_DESCRIPTION), u"Two\r\nlines");
        },
        [] {});
    // The save callback was empty, so the folder section above holds only what the dialog itself
    // wrote; the changes in memory are added after it.
    dump += "-- options changed by OK\n" + ModifiedOptions("global", *config.Get()) +
            ModifiedOptions("session", *sampleSession.Get());
    ExpectGolden("sample_options", dump);
}

}  // namespace

// The Tabs page: its options through the controls with the ranges of the two widths, the
// preview's tabs and images following "Show status indicators", a click on a preview tab
// choosing that state's colour (Cancel keeping it, nothing while the indicators are off),
// and the width's up-down kept within 1 to 10.
#include <gtest/gtest.h>

#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/options/pages/global_tabs_page.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_options_fixture.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/image_lists.h"
#include "platform/framework/framework_messages.h"
#include "platform/text.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Drives the live page inside the options dialog and checks what reaches the configuration. The
// callback given to Run gets the open dialog, brings the Tabs page up with SelectPage, works its
// controls by id, and returns the button that ends the dialog; stored options and recorded
// messages are compared after that. Clicks on the preview and the spin are delivered as WM_NOTIFY
// messages sent straight to the page. The dialog's static state map outlives a single dialog, so
// tests that loop over refused widths or colours clear it between rows.
class GlobalTabsPageTest : public GlobalOptionsTest {
protected:
    GlobalTabsPage& Page(GlobalOptionsDialog& dialog) {
        // The cast is unchecked: it holds as long as the kGlobalTabsPage descriptor stands for a
        // GlobalTabsPage and the dialog contains that page.
        return *static_cast<GlobalTabsPage*>(dialog.FindPage(kGlobalTabsPage));
    }
    HWND Control(GlobalOptionsDialog& dialog, UINT id) {
        return Item(Page(dialog).GetSafeHwnd(), id);
    }
    // Selects the preview's tab and sends the click the tab control reports.
    void ClickPreviewTab(GlobalOptionsDialog& dialog, int tab) {
        const HWND preview = Control(dialog, IDC_TABS_PREVIEW);
        // The order matters: NMHDR has no field for a tab index, so the tab must be selected
        // before the click is reported. TCM_SETCURSEL itself sends the parent no TCN_SELCHANGE.
        SendMessageW(preview, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR header{preview, IDC_TABS_PREVIEW, NM_CLICK};
        SendMessageW(Page(dialog).GetSafeHwnd(), WM_NOTIFY, IDC_TABS_PREVIEW,
                     reinterpret_cast<LPARAM>(&header));
        PumpAsDialog();
    }
    int TabImage(GlobalOptionsDialog& dialog, int tab) {
        TCITEMW item{};
        // Only the image index is requested; -1 means that the tab has no image.
        item.mask = TCIF_IMAGE;
        SendMessageW(Control(dialog, IDC_TABS_PREVIEW), TCM_GETITEMW, static_cast<WPARAM>(tab),
                     reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }
};

TEST_F(GlobalTabsPageTest, TheOptionsReachTheirControlsAndBack) {
    EXPECT_EQ(Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                  SelectPage(dialog, Page(dialog));
                  // A click toggles a box, so the values expected below are the opposite of the
                  // starting ones: three options end on, and reuse ends off.
                  for (UINT box : {IDC_TABS_CONFIRM_CLOSE, IDC_TABS_MULTIPLE_ONLY, IDC_TABS_HISTORY,
                                   IDC_TABS_REUSE}) {
                      Click(Control(dialog, box));
                  }
                  // 10 and 300 are the upper ends of the two ranges, so this also shows that the
                  // limits themselves are accepted.
                  SetText(Control(dialog, IDC_TABS_INDICATOR_WIDTH), u"10");
                  SetText(Control(dialog, IDC_TABS_MIN_WIDTH), u"300");
                  ChooseEntry(Control(dialog, IDC_TABS_DOUBLE_CLICK), 2);
                  return IDOK;
              }),
              IDOK);
    EXPECT_TRUE(config->Get(opt::global::ConfirmCloseMultipleTabs));
    EXPECT_TRUE(config->Get(opt::global::ShowMultipleTabsOnly));
    EXPECT_TRUE(config->Get(opt::global::EnableTabSwitchingHistory));
    EXPECT_FALSE(config->Get(opt::global::ReuseDisconnectedTabs));
    EXPECT_EQ(config->Get(opt::global::StatusIndicatorWidth), 10);
    EXPECT_EQ(config->Get(opt::global::MinTabWidth), 300);
    EXPECT_EQ(config->Get(opt::global::DoubleClickAction), kDoubleClickCloneTab);
    // The colours were not touched, and are stored as they were.
    EXPECT_EQ(ModifiedOptions("global", *config.Get()).find("Color"), std::string::npos);
}

TEST_F(GlobalTabsPageTest, WidthsOutsideTheirRangesAreRefused) {
    // Each value lies one step outside its range: 0 and 11 around 1 to 10, 19 and 301 around 20 to
    // 300.
    const struct {
        UINT control;
        const char16_t* typed;
    } cases[] = {
        {IDC_TABS_INDICATOR_WIDTH, u"0"},
        {IDC_TABS_INDICATOR_WIDTH, u"11"},
        {IDC_TABS_MIN_WIDTH, u"19"},
        {IDC_TABS_MIN_WIDTH, u"301"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(FromUtf16(entry.typed, CP_UTF8));
        std::vector<std::u16string> messages;
        Run(
            [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                SelectPage(dialog, Page(dialog));
                SetText(Control(dialog, entry.control), entry.typed);
                // Asking for another page makes the current one check its values; a refusal shows
                // as the Tabs page still being current.
                SelectPage(dialog, *dialog.GetOptionPages()[0]);
                EXPECT_EQ(dialog.GetCurrentPage(), &Page(dialog));
                return IDCANCEL;
            },
            &messages);
        // One message in total: the Cancel that follows does not check the page again.
        EXPECT_EQ(messages.size(), 1u);
        // Clears what this dialog left in the static map before the next row opens its own.
        GlobalOptionsDialog::DeleteStateMap();
    }
    EXPECT_EQ(ModifiedOptions("global", *config.Get()), "");
}

TEST_F(GlobalTabsPageTest, TheIndicatorsBoxRulesThePreviewAndTheWidthControls) {
    Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        SelectPage(dialog, Page(dialog));
        EXPECT_EQ(TabImage(dialog, 2), 2);
        Click(Control(dialog, IDC_TABS_SHOW_INDICATORS));
        // With the indicators off the images go from every tab, not just from the one checked
        // above.
        for (int tab = 0; tab < 3; ++tab) {
            EXPECT_EQ(TabImage(dialog, tab), -1);
        }
        for (UINT id : {IDC_TABS_WIDTH_LABEL, IDC_TABS_INDICATOR_WIDTH, IDC_TABS_INDICATOR_SPIN,
                        IDC_TABS_PIXELS}) {
            EXPECT_FALSE(IsWindowEnabled(Control(dialog, id))) << id;
        }
        // No colour is chosen while the indicators are off.
        ClickPreviewTab(dialog, 1);
        return IDCANCEL;
    });
}

TEST_F(GlobalTabsPageTest, AClickOnAPreviewTabChoosesThatStatesColour) {
    // Tab 1 stands for the disconnected state. A COLORREF is 0x00BBGGRR, so 0x0000FF is the red
    // that the option holds before the click.
    const struct {
        const char* name;
        int answer;
        COLORREF stored;
    } cases[] = {
        {"chosen", IDOK, 0x00ABCDEF},
        {"cancelled", IDCANCEL, 0x0000FF},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        GlobalOptionsDialog::DeleteStateMap();
        std::vector<std::u16string> commonDialogs;
        // The callback captures both pointers while they are null. They are filled before it uses
        // them: outer right after the driver is built, live by ShowGlobalOptionsDialog.
        DialogDriver* outer = nullptr;
        GlobalOptionsDialog* live = nullptr;
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            SelectPage(*live, Page(*live));
            outer->commonAnswer = entry.answer;
            // The colour travels as decimal text, here "11259375" for 0x00ABCDEF.
            outer->commonReply = ToUtf16(std::to_string(0x00ABCDEF), CP_UTF8);
            ClickPreviewTab(*live, 1);
            commonDialogs = outer->commonDialogs;
            // The options dialog ends with OK in both rows, so in the second it is the colour
            // dialog's Cancel alone that keeps the old colour.
            return IDOK;
        });
        outer = &driver;
        ShowGlobalOptionsDialog(YUnicodeString(), true, false, false, 500, true, nullptr, nullptr,
                                nullptr, &live);
        EXPECT_EQ(commonDialogs.size(), 1u);
        EXPECT_EQ(static_cast<COLORREF>(config->Get(opt::global::DisconnectedColor)), entry.stored);
        // Without this the cancelled row would start from the colour stored by the chosen one.
        config->Rollback();
    }
}

TEST_F(GlobalTabsPageTest, TheWidthSpinStaysWithinOneToTen) {
    // 10 + 1 is held at 10 and 1 - 1 at 1, while 4 + 1 passes through as 5.
    const struct {
        int position;
        int delta;
        int width;
    } cases[] = {{10, 1, 10}, {1, -1, 1}, {4, 1, 5}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.position + entry.delta);
        int imageWidth = 0;
        Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
            SelectPage(dialog, Page(dialog));
            const HWND spin = Control(dialog, IDC_TABS_INDICATOR_SPIN);
            // UDN_DELTAPOS announces a change before it happens: iPos is the present position and
            // iDelta the proposed step, so the page has to limit their sum.
            NMUPDOWN change{
                {spin, IDC_TABS_INDICATOR_SPIN, UDN_DELTAPOS}, entry.position, entry.delta};
            SendMessageW(Page(dialog).GetSafeHwnd(), WM_NOTIFY, IDC_TABS_INDICATOR_SPIN,
                         reinterpret_cast<LPARAM>(&change));
            int height = 0;
            // The width is read from the preview's image list while the dialog is still open,
            // which shows that the images are resized at once and not on OK.
            ImageList_GetIconSize(Page(dialog).GetPreviewImages(), &imageWidth, &height);
            return IDCANCEL;
        });
        EXPECT_EQ(imageWidth, entry.width);
    }
}

}  // namespace

// The Tabs page: its options as rows, the preview of the status indicators and their colours.
#include "linkdesk/options/pages/global_tabs_page.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/options/option_page_checks.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "platform/controls/button.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/image_lists.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/device_context.h"
#include "platform/framework/framework_messages.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Edits the tab options and draws a live preview of the status indicators. Descriptor rows carry
// the plain options, while the page holds the three colours and the preview's width in members.
// TakeExtra fills these from the configuration, RebuildImages paints them into an image list, and
// RebuildTabs gives each tab its image. Colours, images, preview tabs and option keys share one
// order, so an index from 0 to 2 means the same state in all of them. A click on the preview
// changes only the member colour, and StoreExtra writes it later.
constexpr PageRowOf<GlobalScope> kTabsRows[] = {
    CheckRow(IDC_TABS_SHOW_INDICATORS, opt::global::ShowStatusIndicators),
    NumberRow(IDC_TABS_INDICATOR_WIDTH, opt::global::StatusIndicatorWidth)
        .Range(1, 10)
        .Spin(IDC_TABS_INDICATOR_SPIN),
    NumberRow(IDC_TABS_MIN_WIDTH, opt::global::MinTabWidth)
        .Range(20, 300)
        .Spin(IDC_TABS_MIN_WIDTH_SPIN),
    ValueListRow(IDC_TABS_DOUBLE_CLICK, opt::global::DoubleClickAction, kDoubleClickActions),
    CheckRow(IDC_TABS_CONFIRM_CLOSE, opt::global::ConfirmCloseMultipleTabs),
    CheckRow(IDC_TABS_MULTIPLE_ONLY, opt::global::ShowMultipleTabsOnly),
    CheckRow(IDC_TABS_HISTORY, opt::global::EnableTabSwitchingHistory),
    CheckRow(IDC_TABS_REUSE, opt::global::ReuseDisconnectedTabs),
};
constexpr PageRowGroup kTabsGroups[] = {RowsOf<kTabsRows>()};
// The width's label, edit, up-down and unit follow "Show status indicators".
constexpr EnableRule kTabsRules[] = {
    EnabledWhenChecked(IDC_TABS_WIDTH_LABEL, IDC_TABS_SHOW_INDICATORS),
    EnabledWhenChecked(IDC_TABS_PIXELS, IDC_TABS_SHOW_INDICATORS),
    EnabledWhenChecked(IDC_TABS_INDICATOR_WIDTH, IDC_TABS_SHOW_INDICATORS),
    EnabledWhenChecked(IDC_TABS_INDICATOR_SPIN, IDC_TABS_SHOW_INDICATORS),
};

// These limits match the Range of the width row above; change both together, or the preview and
// the edit will accept different widths.
constexpr int kMinIndicatorWidth = 1;
constexpr int kMaxIndicatorWidth = 10;
// The preview's tabs, in the order of the colours.
constexpr const char16_t* kPreviewTabs[] = {u"Connected ", u"Disconnected  ", u"New Input  "};

}  // namespace

const PageDescriptor kGlobalTabsPage{.templateId = IDD_GLOBAL_TABS,
                                     .rows = kTabsGroups,
                                     .rules = kTabsRules,
                                     .parent = &kGlobalTerminalPage};

GlobalTabsPage::GlobalTabsPage(const PageDescriptor& descriptor, const GlobalOptionsArgs& args)
    : YDescriptorPage(descriptor, PageRecords{args.config}), config_(args.config) {
    // Called here explicitly because a virtual call made while the base class is being constructed
    // would not reach this class's override.
    TakeExtra();
}

// A tab control does not destroy the image list it was given, so the page owns and frees it.
GlobalTabsPage::~GlobalTabsPage() {
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
}

void GlobalTabsPage::TakeExtra() {
    colors_ = {static_cast<COLORREF>(config_->Get(opt::global::ConnectedColor)),
               static_cast<COLORREF>(config_->Get(opt::global::DisconnectedColor)),
               static_cast<COLORREF>(config_->Get(opt::global::NewInputColor))};
    // A stored width outside the limits is pulled in, 0 to 1 and 25 to 10, so the image list and
    // the pixel buffer always get a usable size. Only the preview uses this value; the option is
    // handled by its row.
    indicatorWidth_ = std::clamp(config_->Get(opt::global::StatusIndicatorWidth),
                                 kMinIndicatorWidth, kMaxIndicatorWidth);
}

// Writes each colour only when it differs from the stored one, so an untouched page does not mark
// the colour options as changed.
void GlobalTabsPage::StoreExtra() {
    YDescriptorPage::StoreExtra();
    const OptionKey<GlobalScope, OptionKind::Number> keys[] = {
        opt::global::ConnectedColor, opt::global::DisconnectedColor, opt::global::NewInputColor};
    for (std::size_t index = 0; index < colors_.size(); ++index) {
        const int color = static_cast<int>(colors_[index]);
        if (config_->Get(keys[index]) != color) {
            config_->Set(keys[index], color);
        }
    }
}

// The base call comes first, since the rebuilds read the check box and the page font. The images
// precede the tabs that refer to them.
bool GlobalTabsPage::OnInitDialog() {
    const bool result = YDescriptorPage::OnInitDialog();
    RebuildImages();
    RebuildTabs();
    return result;
}

// Asks the check box and not the option, so the preview follows a click before anything is stored.
bool GlobalTabsPage::IndicatorsShown() const {
    return SendMessageW(GetDlgItem(IDC_TABS_SHOW_INDICATORS), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Builds a fresh image list from colors_ and indicatorWidth_ and hands it to the preview. It must
// run after either of them changes, because the colours are painted into the bitmaps.
void GlobalTabsPage::RebuildImages() {
    const HWND preview = GetDlgItem(IDC_TABS_PREVIEW);
    // Only the stacking order changes: the two flags make the call ignore the zero position and
    // size.
    SetWindowPos(preview, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SendMessageW(preview, TCM_SETEXTENDEDSTYLE, 0, TCS_EX_FLATSEPARATORS);
    // As tall as the page font's ascent less two pixels.
    int height = 0;
    if (const HDC dc = GetDC(GetSafeHwnd())) {
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(GetSafeHwnd(), WM_GETFONT, 0, 0));
        const HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc, &metrics)) {
            // An ascent of 13 gives images 11 pixels high.
            height = metrics.tmAscent - 2;
        }
        // The earlier font goes back before the context is released, so the page font is not left
        // selected in it.
        if (previous != nullptr) {
            SelectObject(dc, previous);
        }
        ReleaseDC(GetSafeHwnd(), dc);
    }
    // Covers a missing context, failed metrics and an ascent of two pixels or less, as the list
    // needs a positive height.
    if (height <= 0) {
        height = 12;
    }
    if (images_ != nullptr) {
        ImageList_Destroy(images_);
    }
    images_ = ImageList_Create(indicatorWidth_, height, ILC_COLOR24, 3, 0);
    // A COLORREF keeps red in its lowest byte and the bitmap wants blue there, so the outer bytes
    // swap: 0x00112233 becomes 0xFF332211. The order of adding fixes the image index of each
    // state.
    for (const COLORREF color : colors_) {
        // A solid bitmap of the colour, its pixels as 0xAARRGGBB.
        const std::uint32_t pixel =
            0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
        const std::vector<std::uint32_t> bits(
            static_cast<std::size_t>(indicatorWidth_) * static_cast<std::size_t>(height), pixel);
        const HBITMAP bitmap = CreateBitmap(indicatorWidth_, height, 1, 32, bits.data());
        ImageList_Add(images_, bitmap, nullptr);
        // The image list has copied the pixels, so the bitmap can go at once.
        DeleteObject(bitmap);
    }
    SendMessageW(preview, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
}

void GlobalTabsPage::RebuildTabs() {
    const HWND preview = GetDlgItem(IDC_TABS_PREVIEW);
    // Read before the tabs are deleted, which loses the selection. An empty control gives -1, and
    // the first tab is selected instead.
    const auto current = static_cast<int>(SendMessageW(preview, TCM_GETCURSEL, 0, 0));
    SendMessageW(preview, TCM_DELETEALLITEMS, 0, 0);
    const bool shown = IndicatorsShown();
    for (int index = 0; index < 3; ++index) {
        // The item structure wants a writable pointer, so the constant text is copied first.
        std::u16string text = kPreviewTabs[index];
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text.data();
        // An index of -1 shows the tab without an image.
        item.iImage = shown ? index : -1;
        SendMessageW(preview, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(preview, TCM_SETCURSEL, static_cast<WPARAM>(current >= 0 ? current : 0), 0);
    InvalidateRect(preview, nullptr, TRUE);
}

// Lets the user choose the colour of the selected preview tab, whose index is also the index into
// colors_. It does nothing while the indicators are hidden or no tab is selected.
void GlobalTabsPage::ChooseTabColor() {
    if (!IndicatorsShown()) {
        return;
    }
    const auto tab =
        static_cast<int>(SendMessageW(GetDlgItem(IDC_TABS_PREVIEW), TCM_GETCURSEL, 0, 0));
    if (tab < 0 || tab >= static_cast<int>(colors_.size())) {
        return;
    }
    // A working copy: the dialog may change its custom colours, and they reach the configuration
    // only when a colour is chosen. They are stored at once, unlike the indicator colour.
    CustomColors custom = config_->Get(opt::global::CustomColorSet);
    bool chosen = false;
    const COLORREF color =
        ChooseColorWithCustomColors(colors_[static_cast<std::size_t>(tab)], custom.colors, &chosen);
    if (!chosen) {
        return;
    }
    colors_[static_cast<std::size_t>(tab)] = color;
    config_->Set(opt::global::CustomColorSet, custom);
    RebuildImages();
    RebuildTabs();
}

// The base class sees every command first; the two cases below then refresh the preview and count
// as handled whatever it returned.
bool GlobalTabsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const bool handled = YDescriptorPage::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDC_TABS_SHOW_INDICATORS && HIWORD(wParam) == BN_CLICKED) {
        // Only the preview follows the box; the page's values are checked when it is left.
        RebuildImages();
        RebuildTabs();
        return true;
    }
    if (LOWORD(wParam) == IDC_TABS_INDICATOR_WIDTH && HIWORD(wParam) == EN_KILLFOCUS) {
        RebuildTabs();
        return true;
    }
    return handled;
}

bool GlobalTabsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_TABS_PREVIEW && header->code == NM_CLICK) {
            ChooseTabColor();
            *result = 0;
            return true;
        }
        if (header->idFrom == IDC_TABS_INDICATOR_SPIN && header->code == UDN_DELTAPOS) {
            const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
            // The up-down sends this before it moves, so the new width is the old position plus
            // the step: 4 and 1 give 5, while 10 and 1 are held at 10. The zero result lets the
            // move go ahead.
            indicatorWidth_ =
                std::clamp(change->iPos + change->iDelta, kMinIndicatorWidth, kMaxIndicatorWidth);
            RebuildImages();
            RebuildTabs();
            *result = 0;
            return true;
        }
    }
    return YDescriptorPage::OnWndMsg(message, wParam, lParam, result);
}

std::unique_ptr<YDescriptorPage> MakeGlobalTabsPage(const PageDescriptor& descriptor,
                                                    const GlobalOptionsArgs& args) {
    return std::make_unique<GlobalTabsPage>(descriptor, args);
}

// The Global Options pages "Advanced" (colour schemes and transparency) and "ANSI Color".
#include "linkdesk/options/pages/global_color_pages.h"

#include <array>

#include "foundation/report.h"
#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/store_names.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/option_page_checks.h"
#include "linkdesk/options/pages/global_page_values.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "platform/controls/button.h"
#include "platform/controls/list_box.h"
#include "platform/controls/trackbar.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

using namespace platform;

namespace {

// Runs two option pages, one for colour schemes with window opacity and one for the sixteen ANSI
// colours, each through a single custom control that owns the whole page. Both controls follow the
// same cycle: Take copies the options into working members, commands change those copies and the
// screen, Exchange moves values to the controls and back, and Store writes what differs. Two
// things leave the cycle early: the colour dialog's custom colours are set as soon as a colour is
// chosen, and an edited scheme list is saved to its store inside Store.
constexpr int kOpaque = 255;
// The low end of the active window's slider, so this page cannot make the active window fully
// transparent; the inactive window's slider goes down to 0.
constexpr int kLeastActiveOpacity = 15;
// A tick every 15 steps divides both ranges evenly: 0 to 255 into 17 parts, 15 to 255 into 16.
constexpr int kOpacityTicks = 15;
// Schemes that sessions fall back to or that show the system's colours.
constexpr const char16_t* kUndeletableSchemes[] = {u"Monochrome", u"Traditional", u"Windows"};
constexpr char16_t kSystemScheme[] = u"Windows";

// schemes_ is a private copy of the configured list, and New, Edit and Delete work on that copy.
// selected_ holds a copy of the scheme chosen in the list box, refreshed by ApplySelection after
// each change of selection; Edit opens on it and New starts from its colours. modified_ tells
// Store whether the list has to be written at all.
class ColorSchemesControl : public PageCustomControl {
public:
    ColorSchemesControl(GlobalConfig& config, const char16_t* scheme, unsigned blinkInterval)
        : config_(config), blinkInterval_(blinkInterval) {
        // Just the name is known at this point; the colours follow when Exchange selects that name
        // and ApplySelection copies the scheme.
        selected_.SetName(YUnicodeString(scheme != nullptr ? scheme : u""));
    }

    void Take() override {
        // Taking again throws away list edits that were not stored, which is why the flag is
        // cleared with it.
        schemes_.Assign(config_.GetColorSchemes());
        modified_ = false;
        active_ = config_.Get(opt::global::ActiveWindowAlphaTransparency);
        inactive_ = config_.Get(opt::global::InactiveWindowAlphaTransparency);
    }

    void Exchange(DataExchange* exchange) override {
        Wnd& page = *exchange->dialog;
        const HWND active = page.GetDlgItem(IDC_GCS_ACTIVE);
        const HWND inactive = page.GetDlgItem(IDC_GCS_INACTIVE);
        // Saving reads the sliders alone, because scheme edits reach schemes_ as they are made.
        if (exchange->saveAndValidate) {
            active_ = static_cast<int>(SendMessageW(active, TBM_GETPOS, 0, 0));
            inactive_ = static_cast<int>(SendMessageW(inactive, TBM_GETPOS, 0, 0));
            return;
        }
        const HWND list = page.GetDlgItem(IDC_GCS_SCHEMES);
        // Exchange can load more than once, so the old rows are cleared first.
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (int index = 0; index < schemes_.GetCount(); ++index) {
            const YUnicodeString name = schemes_.GetAt(index).GetName();
            SendMessageW(list, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
        }
        const YUnicodeString first = selected_.GetName();
        // LB_SELECTSTRING picks the first item that begins with the text, not necessarily an equal
        // one, so ApplySelection reads back which item was really selected. With no match nothing
        // is selected and both buttons end up disabled.
        SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(static_cast<const char16_t*>(first)));
        ApplySelection(page);
        ShowSlider(page, active, IDC_GCS_ACTIVE_VALUE, kLeastActiveOpacity, active_);
        ShowSlider(page, inactive, IDC_GCS_INACTIVE_VALUE, 0, inactive_);
    }

    void Store() override {
        // Worked out before the new values are set, as it compares them with the stored ones.
        // Going from 255 to 200 in either value turns transparency on; going from 200 to 150
        // leaves the flag as the user last had it, and going back to 255 does not turn it off.
        const bool lowered =
            (config_.Get(opt::global::ActiveWindowAlphaTransparency) == kOpaque &&
             active_ < kOpaque) ||
            (config_.Get(opt::global::InactiveWindowAlphaTransparency) == kOpaque &&
             inactive_ < kOpaque);
        if (lowered) {
            SetGlobalIfChanged(config_, opt::global::AlphaTransparency, true);
        }
        SetGlobalIfChanged(config_, opt::global::ActiveWindowAlphaTransparency, active_);
        SetGlobalIfChanged(config_, opt::global::InactiveWindowAlphaTransparency, inactive_);
        if (!modified_) {
            return;
        }
        // Stored at once: the list outlives a cancelled dialog, so a roll-back keeps it too.
        ProfileColorSchemeList& stored = config_.GetColorSchemes();
        stored.Assign(schemes_);
        // The checkpoint moves only after a successful save, so a later roll-back returns to the
        // list that is in the store, or to the earlier one when saving failed.
        if (stored.Save(nullptr, false)) {
            stored.Checkpoint();
        }
        modified_ = false;
    }

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (id == IDC_GCS_SCHEMES && code == LBN_SELCHANGE) {
            ApplySelection(page);
        } else if ((id == IDC_GCS_SCHEMES && code == LBN_DBLCLK) ||
                   (id == IDC_GCS_EDIT && code == BN_CLICKED)) {
            Edit(page);
        } else if (id == IDC_GCS_NEW && code == BN_CLICKED) {
            New(page);
        } else if (id == IDC_GCS_DELETE && code == BN_CLICKED) {
            Delete(page);
        } else {
            // A command that is not handled here must report false so that the page can go on with
            // it.
            return false;
        }
        return true;
    }

    bool OnMessage(YOptionPage& page, UINT message, WPARAM, LPARAM lParam,
                   LRESULT* result) override {
        if (message != WM_HSCROLL) {
            return false;
        }
        const auto bar = reinterpret_cast<HWND>(lParam);
        // A track bar names itself by its window handle in lParam; a bar that is neither of the
        // two gives 0 and is left to the page.
        const UINT label = bar == page.GetDlgItem(IDC_GCS_ACTIVE)     ? IDC_GCS_ACTIVE_VALUE
                           : bar == page.GetDlgItem(IDC_GCS_INACTIVE) ? IDC_GCS_INACTIVE_VALUE
                                                                      : 0;
        if (label == 0) {
            return false;
        }
        // The position is asked from the bar, because wParam carries it for thumb movements only.
        // This updates the label; active_ and inactive_ wait for the saving Exchange.
        ShowValue(page, label, static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0)));
        *result = 0;
        return true;
    }

private:
    // Tells why the list refused a scheme; the page stays as it was.
    static void Refuse(const YReportMessageParams& report) {
        AfxMessageBox(std::u16string(report.GetText()), MB_OK | MB_ICONEXCLAMATION);
    }

    static void ShowValue(Wnd& page, UINT label, int value) {
        const std::u16string text = DecimalText(value);
        SetWindowTextW(page.GetDlgItem(label), text.c_str());
    }

    static void ShowSlider(Wnd& page, HWND bar, UINT label, int least, int position) {
        // The range must be set before the position, since the bar clamps a position to its range.
        // The label is then read back from the bar: a stored active opacity of 5 shows as 15, and
        // 15 is what saving the page would store.
        SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(static_cast<WORD>(least), kOpaque));
        SendMessageW(bar, TBM_SETTICFREQ, kOpacityTicks, 0);
        SendMessageW(bar, TBM_SETPOS, TRUE, position);
        ShowValue(page, label, static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0)));
    }

    // The selected item's name, or empty when none is selected.
    static YUnicodeString SelectedName(Wnd& page) {
        const HWND list = page.GetDlgItem(IDC_GCS_SCHEMES);
        const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives LB_ERR when no row is selected, and that must not be used as an index
        // in the messages below.
        if (index == LB_ERR) {
            return YUnicodeString();
        }
        // LB_GETTEXTLEN does not count the terminator; the one LB_GETTEXT writes falls on the
        // string's own terminator.
        std::u16string text(
            static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)),
            u'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
        return YUnicodeString(text.c_str());
    }

    // The working scheme of exactly that name, or -1.
    int IndexOfName(const YUnicodeString& name) const {
        // List box rows are matched to schemes by name, not by position, so the list box is free
        // to order its rows differently from schemes_.
        for (int index = 0; index < schemes_.GetCount(); ++index) {
            if (schemes_.GetAt(index).GetName() == name) {
                return index;
            }
        }
        return -1;
    }

    // Takes the selected scheme and enables the buttons that may act on it.
    void ApplySelection(Wnd& page) {
        // With no matching scheme both buttons are disabled and selected_ keeps the scheme it had.
        // Otherwise "Windows" disables both, "Monochrome" and "Traditional" disable Delete alone,
        // and any other name enables both.
        const YUnicodeString name = SelectedName(page);
        const int index = IndexOfName(name);
        bool deletable = false;
        bool editable = false;
        if (index >= 0) {
            selected_ = schemes_.GetAt(index);
            deletable = true;
            for (const char16_t* kept : kUndeletableSchemes) {
                deletable = deletable && !(name == kept);
            }
            editable = !(name == kSystemScheme);
        }
        EnableWindow(page.GetDlgItem(IDC_GCS_DELETE), deletable ? TRUE : FALSE);
        EnableWindow(page.GetDlgItem(IDC_GCS_EDIT), editable ? TRUE : FALSE);
    }

    void Edit(Wnd& page) {
        const int index = IndexOfName(SelectedName(page));
        if (index < 0) {
            return;
        }
        ColorSchemesDialog editor(selected_, &config_, blinkInterval_);
        // OK with unchanged colours ends here too, so it does not mark the list as modified.
        if (editor.DoModal() != IDOK || editor.editedScheme.GetValue() == selected_.GetValue()) {
            return;
        }
        YReportMessageParams report;
        // On a refusal the working list, selected_ and modified_ all stay as they were.
        if (!schemes_.SetAt(index, editor.editedScheme, &report)) {
            Refuse(report);
            return;
        }
        // Taken from the list again, so that a second Edit starts from what was just accepted.
        selected_ = schemes_.GetAt(index);
        modified_ = true;
    }

    void New(Wnd& page) {
        NewColorSchemeDialog prompt(&page);
        if (prompt.DoModal() != IDOK) {
            return;
        }
        const YUnicodeString name = prompt.name;
        // Checked against the working list, so a name added earlier on this page is taken and one
        // deleted on it is free again. It comes before the editor opens, sparing the user colour
        // work under a name that cannot be used.
        if (schemes_.Exists(static_cast<const char16_t*>(name))) {
            AfxMessageBox(
                u"'" + std::u16string(static_cast<const char16_t*>(name)) + u"' already exists.",
                MB_OK);
            return;
        }
        // A blank name is no name.
        YUnicodeString trimmed = name;
        trimmed.TrimLeft();
        trimmed.TrimRight();
        YReportMessageParams report;
        // A name of three spaces is checked as an empty one. A name with other characters is
        // checked, and later added, with its surrounding blanks kept.
        if (!CheckStoreName(trimmed.IsEmpty() ? trimmed : name, &report)) {
            Refuse(report);
            return;
        }
        // The new scheme starts with the colours of the selected one; selected_ itself is not
        // changed.
        const ProfileColorScheme scheme(name, selected_.GetValue());
        ColorSchemesDialog editor(scheme, &config_, blinkInterval_);
        if (editor.DoModal() != IDOK) {
            return;
        }
        // The list can still refuse the scheme after the earlier checks, so the list box gets its
        // row only once this has succeeded.
        if (!schemes_.Add(editor.editedScheme, &report)) {
            Refuse(report);
            return;
        }
        const HWND list = page.GetDlgItem(IDC_GCS_SCHEMES);
        // The returned row is where the item really landed, which in a sorted list box need not be
        // the end.
        const LRESULT item = SendMessageW(
            list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons and selected_ have to be brought up
        // to date by hand.
        ApplySelection(page);
        modified_ = true;
    }

    void Delete(Wnd& page) {
        const int index = IndexOfName(SelectedName(page));
        // The index is tested first, so without a selection no question is asked.
        if (index < 0 ||
            AfxMessageBox(u"Sessions using this color scheme will default to Monochrome\n\n"
                          u"Do you still want to delete?",
                          MB_OKCANCEL) != IDOK) {
            return;
        }
        schemes_.RemoveAt(index);
        const HWND list = page.GetDlgItem(IDC_GCS_SCHEMES);
        // The row to remove comes from the list box, as index is a position in schemes_ and the
        // two orders may differ.
        SendMessageW(list, LB_DELETESTRING, SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
        // Deleting the selected row leaves none selected, so the first one is chosen and its
        // scheme taken.
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        ApplySelection(page);
        modified_ = true;
    }

    GlobalConfig& config_;
    unsigned blinkInterval_;
    ProfileColorSchemeList schemes_;
    ProfileColorScheme selected_;
    bool modified_ = false;
    int active_ = kOpaque;
    int inactive_ = kOpaque;
};

constexpr UINT kSwatchCount = 16;
// Entries 0 to 7 are the normal colours and 8 to 15 the bold ones; each half has its own default
// button.
constexpr UINT kHalf = 8;

// One control serves all sixteen swatches: their control ids must run without a gap from
// IDC_GAC_FIRST_SWATCH, because an id minus that first one is the index into colors_.
class AnsiColorsControl : public PageCustomControl {
public:
    explicit AnsiColorsControl(GlobalConfig& config) : config_(config) {}

    void Take() override { colors_ = config_.Get(opt::global::AnsiColorRgb); }
    void Exchange(DataExchange* exchange) override {
        if (!exchange->saveAndValidate) {
            Repaint(*exchange->dialog, 0, kSwatchCount);
        }
    }
    void Store() override { SetGlobalIfChanged(config_, opt::global::AnsiColorRgb, colors_); }
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        if (HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        if (id >= IDC_GAC_FIRST_SWATCH && id < IDC_GAC_FIRST_SWATCH + kSwatchCount) {
            // The swatch ten places along, at the first id plus 9, edits entry 9, the second bold
            // colour.
            Pick(page, id - IDC_GAC_FIRST_SWATCH);
        } else if (id == IDC_GAC_NORMAL_DEFAULT || id == IDC_GAC_BOLD_DEFAULT) {
            // The bold button starts at 8 and resets entries 8 to 15 to the built-in table,
            // leaving 0 to 7 alone. As with a picked colour, the option changes when the page is
            // stored.
            const UINT first = id == IDC_GAC_NORMAL_DEFAULT ? 0 : kHalf;
            for (UINT index = first; index < first + kHalf; ++index) {
                colors_.colors[index] = global_option_table::kAnsiColorTable.colors[index];
            }
            Repaint(page, first, first + kHalf);
        } else {
            return false;
        }
        return true;
    }
    bool OnDrawItem(const void* drawItem) override {
        const auto* item = static_cast<const DRAWITEMSTRUCT*>(drawItem);
        if (item->CtlID < IDC_GAC_FIRST_SWATCH ||
            item->CtlID >= IDC_GAC_FIRST_SWATCH + kSwatchCount) {
            return false;
        }
        // A focus change also needs drawing, but is passed on with false, unlike a full draw or a
        // change of the pressed state.
        if ((item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)) != 0) {
            DrawColorButton(*item, colors_.colors[item->CtlID - IDC_GAC_FIRST_SWATCH],
                            (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0);
        }
        return true;
    }

private:
    void Pick(Wnd& page, UINT index) {
        CustomColors custom = config_.Get(opt::global::CustomColorSet);
        bool chosen = false;
        const COLORREF color =
            ChooseColorWithCustomColors(colors_.colors[index], custom.colors, &chosen);
        // Cancelling leaves both the swatch and the custom colours as they were.
        if (!chosen) {
            return;
        }
        // Kept even when the same colour was confirmed, since the user may have changed the custom
        // colours alone.
        config_.Set(opt::global::CustomColorSet, custom);
        if (color != colors_.colors[index]) {
            colors_.colors[index] = color;
            Repaint(page, index, index + 1);
        }
    }

    // The range is half open: first is repainted, end is not, so a single swatch is index to index
    // + 1.
    static void Repaint(Wnd& page, UINT first, UINT end) {
        for (UINT index = first; index < end; ++index) {
            InvalidateRect(page.GetDlgItem(IDC_GAC_FIRST_SWATCH + index), nullptr, TRUE);
        }
    }

    GlobalConfig& config_;
    CustomColors colors_{};
};

std::unique_ptr<PageCustomControl> MakeColorSchemes(const PageRecords& records, const CustomRow&) {
    // The global record must be set, while a null scheme name is allowed and becomes an empty one.
    return std::make_unique<ColorSchemesControl>(*records.global, records.colorScheme,
                                                 records.blinkInterval);
}

std::unique_ptr<PageCustomControl> MakeAnsiColors(const PageRecords& records, const CustomRow&) {
    return std::make_unique<AnsiColorsControl>(*records.global);
}

constexpr CustomRow kColorSchemesRows[] = {
    {IDC_GCS_SCHEMES, opt::global::ColorSchemes.index, &MakeColorSchemes},
};
// A single row stands for all the swatches; it carries the first id, and the control works out the
// rest.
constexpr CustomRow kAnsiColorRows[] = {
    {IDC_GAC_FIRST_SWATCH, opt::global::AnsiColorRgb.index, &MakeAnsiColors},
};

}  // namespace

// Neither page has ordinary rows or enable rules, so loading, checking and storing rest with the
// custom control.
constexpr PageDescriptor kGlobalAnsiColorPage{.templateId = IDD_GLOBAL_ANSI_COLOR,
                                              .customRows = kAnsiColorRows,
                                              .parent = &kGlobalAppearancePage};
constexpr PageDescriptor kGlobalColorSchemesPage{.templateId = IDD_GLOBAL_COLOR_SCHEMES,
                                                 .customRows = kColorSchemesRows,
                                                 .parent = &kGlobalAppearancePage};

// The colour-scheme editor and the new scheme's name prompt.
#include "linkdesk/options/color_scheme_dialogs.h"

#include <algorithm>

#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/option_page_checks.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/drawing/display_colors.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/device_context.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

using namespace platform;

// Routes the editor's control messages to handlers that keep the attribute list, the preview and
// the colour buttons in step. The selection lives in the preview: a choice in the list goes to
// SelectAttribute, and a click in the preview comes back as WM_USER and updates the list. Edits
// copy the scheme's value, change the copy, store it with SetValue and invalidate what shows it.
// The preview refers to the same editedScheme, so its next paint picks the change up. OnInitDialog
// has to run first, since it creates the preview window and fills the list.
const MessageMap* ColorSchemesDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&ColorSchemesDialog::OnAttributeChanged>(CBN_SELCHANGE, kAttributeListId),
        MapMessage<&ColorSchemesDialog::OnPreviewChanged>(WM_USER),
        MapMessage<&ColorSchemesDialog::OnDrawItem>(WM_DRAWITEM),
        MapCommand<&ColorSchemesDialog::OnForeground>(kForegroundId),
        MapCommand<&ColorSchemesDialog::OnBackground>(kBackgroundId),
        MapCommand<&ColorSchemesDialog::OnAdvanced>(kAdvancedId),
        MapCommand<&ColorSchemesDialog::OnOverstrikeBold>(kOverstrikeBoldId),
        MapCommand<&ColorSchemesDialog::OnShowUnderline>(kShowUnderlineId),
        MapCommand<&ColorSchemesDialog::OnEnableBlink>(kEnableBlinkId),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

// Members are initialised in the order of their declaration. editedScheme must stay declared
// before preview_, whose constructor binds a reference to it and reads its switches at once.
ColorSchemesDialog::ColorSchemesDialog(const ProfileColorScheme& scheme, GlobalConfig* config,
                                       UINT blinkInterval)
    : YPluginDialog(kTemplateId, nullptr),
      editedScheme(scheme),
      globalConfig_(config),
      preview_(editedScheme, blinkInterval) {}

bool ColorSchemesDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    // The template's placeholder control only supplies the rectangle in which the preview window
    // is created.
    preview_.Create(this, WindowRectInParent(GetDlgItem(kPreviewPlaceId)));
    SetWindowText(u"Color Scheme: " + ToU16String(editedScheme.GetName()));
    FillAttributeList();

    const ColorScheme& scheme = editedScheme.GetValue();
    // The preview took its row count from flags[0] in its constructor, so the box and the rows
    // start out in agreement.
    SendMessageW(GetDlgItem(kAdvancedId), BM_SETCHECK,
                 preview_.GetAttributeCount() == 8 ? BST_CHECKED : 0, 0);
    const UINT switches[] = {kOverstrikeBoldId, kShowUnderlineId, kEnableBlinkId};
    // The boxes stand for flags[1] to flags[3], hence index + 1; flags[0] belongs to the Advanced
    // box.
    for (int index = 0; index < 3; ++index) {
        SendMessageW(GetDlgItem(switches[index]), BM_SETCHECK,
                     scheme.flags[index + 1] != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // "Windows" takes the system's window colours: they are not edited here.
    const BOOL editable = editedScheme.GetName() == YUnicodeString(u"Windows") ? FALSE : TRUE;
    EnableWindow(GetDlgItem(kForegroundId), editable);
    EnableWindow(GetDlgItem(kBackgroundId), editable);
    return true;
}

// The other methods use a list position as an attribute number, so the entries must stay in the
// order they are added. Selecting entry 0 matches the selection that SetAttributeCount leaves in
// the preview.
void ColorSchemesDialog::FillAttributeList() {
    const HWND list = GetDlgItem(kAttributeListId);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int attribute = 0; attribute < preview_.GetAttributeCount(); ++attribute) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AttributeName(attribute)));
    }
    SendMessageW(list, CB_SETCURSEL, 0, 0);
}

COLORREF ColorSchemesDialog::ShownColor(bool foreground) const {
    const ColorScheme& scheme = editedScheme.GetValue();
    const unsigned mask = preview_.GetEffectiveMask();
    bool found = false;
    COLORREF shown = GetSysColor(COLOR_BTNFACE);  // nothing selected
    for (int attribute = 0; attribute < preview_.GetAttributeCount(); ++attribute) {
        if ((mask & (1u << attribute)) == 0) {
            continue;
        }
        const COLORREF color =
            foreground ? scheme.foreground[attribute] : scheme.background[attribute];
        // The first selected attribute sets the colour and a later one that differs ends the
        // search. With eight rows and mask 0x05, attributes 0 and 2 are compared.
        if (!found) {
            shown = color;
            found = true;
        } else if (color != shown) {
            return kMixedColor;
        }
    }
    return shown;
}

// The buttons are drawn later through OnDrawItem, which asks ShownColor again, so the selection or
// scheme has to be up to date by the time they repaint.
void ColorSchemesDialog::RepaintColorButtons() {
    InvalidateRect(GetDlgItem(kForegroundId), nullptr, TRUE);
    InvalidateRect(GetDlgItem(kBackgroundId), nullptr, TRUE);
}

void ColorSchemesDialog::OnAttributeChanged() {
    const LRESULT selected = SendMessageW(GetDlgItem(kAttributeListId), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is chosen; the preview then keeps its selection.
    if (selected >= 0) {
        preview_.SelectAttribute(static_cast<int>(selected));
    }
    RepaintColorButtons();
}

LRESULT ColorSchemesDialog::OnPreviewChanged(WPARAM, LPARAM) {
    const unsigned mask = preview_.GetEffectiveMask();
    int count = 0;
    int only = -1;
    // Counting stops at the rows shown. With two rows, Normal's mask 0x55 therefore counts as one
    // attribute, number 0, and not as four.
    for (int attribute = 0; attribute < preview_.GetAttributeCount(); ++attribute) {
        if ((mask & (1u << attribute)) != 0) {
            ++count;
            only = attribute;
        }
    }
    // The list can show one attribute only, so several or none clear it with -1. CB_SETCURSEL
    // sends no CBN_SELCHANGE, so this does not come back as a new choice.
    SendMessageW(GetDlgItem(kAttributeListId), CB_SETCURSEL,
                 count == 1 ? static_cast<WPARAM>(only) : static_cast<WPARAM>(-1), 0);
    RepaintColorButtons();
    return 0;
}

LRESULT ColorSchemesDialog::OnDrawItem(WPARAM, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlID != kForegroundId && item->CtlID != kBackgroundId) {
        return FALSE;
    }
    const bool entire = (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    const bool focusChange = (item->itemAction & ODA_FOCUS) != 0;
    // A change of neither the content, the pressed state nor the focus needs no drawing. A focus
    // change alone reaches DrawColorButton with `entire` false.
    if (!entire && !focusChange) {
        return TRUE;
    }
    DrawColorButton(*item, ShownColor(item->CtlID == kForegroundId), entire);
    return TRUE;
}

void ColorSchemesDialog::ChooseColor(bool foreground) {
    const ColorScheme& scheme = editedScheme.GetValue();
    // The start: the colour of the attribute chosen in the list (its foreground for the
    // foreground button, its background for the background button).
    const LRESULT listed = SendMessageW(GetDlgItem(kAttributeListId), CB_GETCURSEL, 0, 0);
    COLORREF start = kMixedColor;
    // Without a choice in the list the index is -1, and the start stays kMixedColor.
    if (listed >= 0 && listed < 8) {
        start = foreground ? scheme.foreground[listed] : scheme.background[listed];
    }
    CustomColors custom{};
    if (globalConfig_ != nullptr) {
        custom = globalConfig_->Get(opt::global::CustomColorSet);
    }
    bool chosen = false;
    const COLORREF picked = ChooseColorWithCustomColors(start, custom.colors, &chosen);
    // This comes before the test for Cancel, so custom colours changed in the chooser are kept
    // even when no colour is picked. Without a configuration they start zeroed and are dropped
    // afterwards.
    if (globalConfig_ != nullptr && custom != globalConfig_->Get(opt::global::CustomColorSet)) {
        globalConfig_->Set(opt::global::CustomColorSet, custom);
    }
    if (!chosen) {
        return;
    }
    HDC dc = GetDC(hwnd_);
    const COLORREF shown = GetNearestColor(dc, picked);
    ReleaseDC(hwnd_, dc);

    ColorScheme edited = scheme;
    COLORREF* colors = foreground ? edited.foreground : edited.background;
    const unsigned mask = preview_.GetEffectiveMask();
    bool changed = false;
    // All eight attributes are visited even when two rows are shown, because the mask then reaches
    // hidden ones: an edit of Normal writes 0, 2, 4 and 6.
    for (int attribute = 0; attribute < 8; ++attribute) {
        if ((mask & (1u << attribute)) != 0 && colors[attribute] != shown) {
            colors[attribute] = shown;
            changed = true;
        }
    }
    // An empty selection also ends here, as does picking the colour already in place, so neither
    // stores or repaints anything.
    if (!changed) {
        return;
    }
    editedScheme.SetValue(edited);
    InvalidateRect(GetDlgItem(foreground ? kForegroundId : kBackgroundId), nullptr, TRUE);
    InvalidateRect(preview_.GetSafeHwnd(), nullptr, FALSE);
}

void ColorSchemesDialog::OnAdvanced() {
    const bool advanced = SendMessageW(GetDlgItem(kAdvancedId), BM_GETCHECK, 0, 0) == BST_CHECKED;
    ColorScheme edited = editedScheme.GetValue();
    edited.flags[0] = advanced ? 1 : 0;
    editedScheme.SetValue(edited);
    // The row count has to change before FillAttributeList reads it. Only flags[0] is altered in
    // the scheme, so the colours of attributes that disappear from the list are kept.
    preview_.SetAttributeCount(advanced ? 8 : 2);
    FillAttributeList();
    RepaintColorButtons();
}

// Works on a copy of the whole value, so the other switches and the colours go back unchanged with
// the one byte that was set.
void ColorSchemesDialog::TakeSwitch(UINT boxId, int switchIndex) {
    ColorScheme edited = editedScheme.GetValue();
    edited.flags[switchIndex] =
        SendMessageW(GetDlgItem(boxId), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    editedScheme.SetValue(edited);
    InvalidateRect(hwnd_, nullptr, TRUE);
    InvalidateRect(preview_.GetSafeHwnd(), nullptr, TRUE);
}

NewColorSchemeDialog::NewColorSchemeDialog(Wnd* parent) : YPluginDialog(kTemplateId, parent) {}

// The exchange object decides the direction: the same call fills the edit box from `name` or reads
// the typed text back into it.
void NewColorSchemeDialog::DoDataExchange(DataExchange* exchange) {
    DDX_Text(exchange, kNameId, name);
}

// The font dialog, with the families the drawing layer lists.
#include "platform/dialogs/font_chooser.h"

#include <algorithm>
#include <string>

#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/drawing/font_files.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/message_box.h"
#include "platform/framework/window_centring.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

namespace platform::dialogs {
namespace {

// Builds the list of installed font families, runs a dialog over it and writes the user's choice
// back into the caller's record. The constructor filters the families and sizes into families_ and
// sizes_, and OnInitDialog adds them to the lists in the same order, so a row number is also an
// index into the vector. The current choice lives in the controls alone: PaintFace and OnOK both
// read it back through Choice. A change in a control just invalidates the sample, and the record
// stays untouched until OnOK has a valid choice.
constexpr int kListedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Choice also uses this bound to stop reading digits early, which keeps its running total small.
constexpr int kLargestSize = 1638;
// In dialog units, as left, top, right, bottom. Painting and invalidating both convert this one
// rectangle, so they cover the same pixels.
constexpr RECT kSampleUnits{122, 126, 278, 158};

struct Style {
    const char16_t* name;
    LONG weight;
    BYTE italic;
};
// The order is a code: the index is 2 for bold plus 1 for italic. OnInitDialog computes it that
// way and Choice uses the list's row as the index.
constexpr Style kStyles[] = {
    {u"Regular", FW_NORMAL, 0},
    {u"Italic", FW_NORMAL, 1},
    {u"Bold", FW_BOLD, 0},
    {u"Bold Italic", FW_BOLD, 1},
};

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// EnumFontFamiliesExW's callback: one call a family, in name order.
int AddFontFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
    auto& families = *reinterpret_cast<std::vector<FontFamily>*>(data);
    // The low two bits of lfPitchAndFamily hold the pitch and the higher ones the family, so the
    // mask is needed before the comparison.
    families.push_back(
        FontFamily{font->lfFaceName, (font->lfPitchAndFamily & 0x03) == FIXED_PITCH});
    // A non-zero result continues the enumeration; 0 would end it after the first family.
    return 1;
}

// LB_GETCURSEL gives LB_ERR, which is negative, when no row is selected, so callers check the sign
// before using the result as an index.
int Selected(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

}  // namespace

std::vector<FontFamily> InstalledFontFamilies() {
    std::vector<FontFamily> families;
    LOGFONTW request{};
    // DEFAULT_CHARSET with the empty face name left by the zeroed request asks for the families of
    // all character sets.
    request.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(nullptr, &request, &AddFontFamily, reinterpret_cast<LPARAM>(&families), 0);
    return families;
}

const MessageMap* FontChooser::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&FontChooser::OnSelectionChange>(LBN_SELCHANGE, kFamilyId),
        MapControl<&FontChooser::OnSelectionChange>(LBN_SELCHANGE, kStyleId),
        MapControl<&FontChooser::OnSelectionChange>(EN_CHANGE, kSizeBoxId),
        MapControl<&FontChooser::OnSizeListChange>(LBN_SELCHANGE, kSizeListId),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

// The record is held by reference and read until the dialog ends, so it must outlive this object.
FontChooser::FontChooser(CHOOSEFONTW& record) : StandardDialog(u"Font", 290, 168), record_(record) {
    SetOwnerWindow(record.hwndOwner);
    for (FontFamily& family : InstalledFontFamilies()) {
        if ((record.Flags & CF_FIXEDPITCHONLY) == 0 || family.fixedPitch) {
            families_.push_back(std::move(family));
        }
    }
    const bool limited = (record.Flags & CF_LIMITSIZE) != 0;
    for (int size : kListedSizes) {
        // Both limits are inclusive: 10 to 14 leaves 10, 11, 12 and 14 in the list.
        if (!limited || (size >= record.nSizeMin && size <= record.nSizeMax)) {
            sizes_.push_back(size);
        }
    }
    // LBS_NOTIFY is what makes a list send LBN_SELCHANGE; without it the message map's list
    // entries would not run.
    const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP | WS_VSCROLL;
    layout_.Label(u"&Font:", Place{7, 7, 100, 8});
    layout_.Add(WC_LISTBOX, u"", kFamilyId, list, Place{7, 18, 110, 140}, WS_EX_CLIENTEDGE);
    layout_.Label(u"Font st&yle:", Place{122, 7, 64, 8});
    // The four styles always fit: no scroll bar.
    layout_.Add(WC_LISTBOX, u"", kStyleId, list & ~WS_VSCROLL, Place{122, 18, 64, 94},
                WS_EX_CLIENTEDGE);
    layout_.Label(u"&Size:", Place{191, 7, 40, 8});
    // ES_NUMBER hinders typing anything but digits, but pasted text can still hold others, so
    // Choice checks each character.
    layout_.Add(WC_EDIT, u"", kSizeBoxId, ES_NUMBER | WS_TABSTOP, Place{191, 18, 40, 12},
                WS_EX_CLIENTEDGE);
    layout_.Add(WC_LISTBOX, u"", kSizeListId, list, Place{191, 32, 40, 80}, WS_EX_CLIENTEDGE);
    layout_.Label(u"Sample", Place{122, 116, 60, 8});
    layout_.Button(u"OK", IDOK, Place{236, 18, 47, 14}, true);
    layout_.Button(u"Cancel", IDCANCEL, Place{236, 35, 47, 14});
}

bool FontChooser::OnInitDialog() {
    StandardDialog::OnInitDialog();
    const HWND familyList = GetDlgItem(kFamilyId);
    const HWND styleList = GetDlgItem(kStyleId);
    const HWND sizeList = GetDlgItem(kSizeListId);
    for (const FontFamily& family : families_) {
        SendMessageW(familyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
    }
    for (const Style& style : kStyles) {
        SendMessageW(styleList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style.name));
    }
    for (int size : sizes_) {
        SendMessageW(sizeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Decimal(size).c_str()));
    }
    // The start: the record's font, else the first family, regular, 10 points.
    int family = families_.empty() ? -1 : 0;
    int style = 0;
    int points = 10;
    const LOGFONTW* start =
        (record_.Flags & CF_INITTOLOGFONTSTRUCT) != 0 ? record_.lpLogFont : nullptr;
    if (start != nullptr) {
        // The search stops at LF_FACESIZE, so a face name that fills the array without a
        // terminator is not read past its end.
        const std::u16string face(
            start->lfFaceName,
            std::find(start->lfFaceName, start->lfFaceName + LF_FACESIZE, u'\0'));
        for (std::size_t i = 0; i < families_.size(); ++i) {
            if (CompareNoCase(families_[i].name, face) == 0) {
                family = static_cast<int>(i);
            }
        }
        // A weight of 700 with italic set gives 2 + 1 = 3, Bold Italic; weights from 600 up count
        // as bold.
        style = (start->lfWeight >= 600 ? 2 : 0) + (start->lfItalic != 0 ? 1 : 0);
        const LONG height = start->lfHeight < 0 ? -start->lfHeight : start->lfHeight;
        if (height > 0) {
            // Pixels at 96 per inch become points at 72 per inch, and adding 48 rounds to the
            // nearest: 13 pixels give (936 + 48) / 96 = 10.
            points = static_cast<int>((height * 72 + 48) / 96);
        }
    }
    SendMessageW(familyList, LB_SETCURSEL, static_cast<WPARAM>(family), 0);
    SendMessageW(styleList, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
    SetWindowTextW(GetDlgItem(kSizeBoxId), Decimal(points).c_str());
    const auto listed = std::find(sizes_.begin(), sizes_.end(), points);
    // A size that is not listed clears the list's selection, while the box still shows it.
    SendMessageW(sizeList, LB_SETCURSEL,
                 listed != sizes_.end() ? static_cast<WPARAM>(listed - sizes_.begin())
                                        : static_cast<WPARAM>(-1),
                 0);
    CenterWindow(hwnd_);
    GotoDlgCtrl(familyList);
    // False tells the framework that the focus has been set here and must stay.
    return false;
}

// Fills in the fields that the dialog decides and leaves the others as the caller passed them. The
// font is unchanged on failure, but points may already hold a partial number.
bool FontChooser::Choice(LOGFONTW& font, int& points) const {
    const int family = Selected(GetDlgItem(kFamilyId));
    if (family < 0 || static_cast<std::size_t>(family) >= families_.size()) {
        return false;
    }
    points = 0;
    for (char16_t unit : WindowText(GetDlgItem(kSizeBoxId))) {
        // The size test comes before the multiplication, so the total cannot pass 1638 * 10 + 9 =
        // 16389, however many digits there are.
        if (unit < u'0' || unit > u'9' || points > kLargestSize) {
            return false;
        }
        points = points * 10 + (unit - u'0');
    }
    const bool limited = (record_.Flags & CF_LIMITSIZE) != 0;
    // An empty box leaves points at 0 and is refused here.
    if (points < 1 || points > kLargestSize ||
        (limited && (points < record_.nSizeMin || points > record_.nSizeMax))) {
        return false;
    }
    // With no style selected, the -1 becomes 0, Regular.
    const int styleIndex = std::max(0, Selected(GetDlgItem(kStyleId)));
    const Style& style = kStyles[std::min(styleIndex, 3)];
    const FontFamily& chosen = families_[static_cast<std::size_t>(family)];
    font.lfHeight = FontHeightOfPointSize(points * 10);
    font.lfWidth = 0;
    font.lfWeight = style.weight;
    font.lfItalic = style.italic;
    if (chosen.fixedPitch) {
        font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    }
    // Clearing the whole array first leaves zeros after the copied name, which terminate it.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    std::copy(chosen.name.begin(), chosen.name.end(), font.lfFaceName);
    return true;
}

void FontChooser::OnSelectionChange() {
    RECT sample = DialogUnitsToPixels(kSampleUnits, GetBaseUnits());
    InvalidateRect(hwnd_, &sample, TRUE);
}

void FontChooser::OnSizeListChange() {
    const int index = Selected(GetDlgItem(kSizeListId));
    if (index >= 0 && static_cast<std::size_t>(index) < sizes_.size()) {
        // Setting the text makes the edit control send EN_CHANGE, which brings OnSelectionChange
        // and a fresh sample.
        SetWindowTextW(GetDlgItem(kSizeBoxId),
                       Decimal(sizes_[static_cast<std::size_t>(index)]).c_str());
    }
}

void FontChooser::PaintFace(HDC dc) {
    RECT sample = DialogUnitsToPixels(kSampleUnits, GetBaseUnits());
    DrawEdge(dc, &sample, EDGE_SUNKEN, BF_RECT);
    // Works on a copy, so painting a choice does not alter the caller's font.
    LOGFONTW font = record_.lpLogFont != nullptr ? *record_.lpLogFont : LOGFONTW{};
    int points = 0;
    if (Choice(font, points)) {
        HFONT shown = CreateFontIndirectW(&font);
        HGDIOBJ old = SelectObject(dc, shown);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        RECT text{sample.left + 2, sample.top + 2, sample.right - 2, sample.bottom - 2};
        DrawTextW(dc, u"AaBbYyZz", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(dc, old);
        DeleteObject(shown);
    }
}

void FontChooser::OnOK() {
    LOGFONTW font = record_.lpLogFont != nullptr ? *record_.lpLogFont : LOGFONTW{};
    int points = 0;
    if (!Choice(font, points)) {
        MessageBoxW(hwnd_, u"Choose a font and a size from 1 to 1638 points.", u"Font",
                    MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(GetDlgItem(kSizeBoxId));
        return;
    }
    if (record_.lpLogFont != nullptr) {
        *record_.lpLogFont = font;
    }
    // Tenths of a point: 12 points are stored as 120.
    record_.iPointSize = points * 10;
    EndDialog(IDOK);
}

BOOL ChooseFontInteractively(CHOOSEFONTW& record) {
    FontChooser chooser(record);
    return chooser.DoModal() == IDOK ? TRUE : FALSE;
}

}  // namespace platform::dialogs

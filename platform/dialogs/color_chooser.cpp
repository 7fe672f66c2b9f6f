// The colour dialog.
#include "platform/dialogs/color_chooser.h"

#include <string>

#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/device_context.h"
#include "platform/framework/dialog_units.h"
#include "platform/framework/window_centring.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

namespace platform::dialogs {
namespace {

// The swatches' grid, in dialog units.
constexpr int kColumns = 8;
constexpr int kGridLeft = 7;
constexpr int kBasicTop = 15;
constexpr int kCustomTop = 108;
// The cell is 3 units wider and higher than the swatch; PaintFace draws the selection mark into
// that gap.
constexpr int kCellWidth = 17;
constexpr int kCellHeight = 13;
constexpr int kSwatchWidth = 14;
constexpr int kSwatchHeight = 10;
constexpr RECT kPreviewUnits{152, 15, 264, 63};

// Turns 0xRRGGBB into a COLORREF, which keeps red in its low byte: Rgb(0xFF8040) is 0x004080FF.
constexpr COLORREF Rgb(DWORD hex) {
    return RGB(static_cast<BYTE>(hex >> 16), static_cast<BYTE>(hex >> 8), static_cast<BYTE>(hex));
}

// Six rows of eight, read left to right. The position here is the index that SwatchRect,
// OnLeftButtonDown and selectedBasic_ use, so reordering moves swatches on the screen.
constexpr COLORREF kBasicColors[ColorChooser::kBasicCount] = {
    Rgb(0xFF8080), Rgb(0xFFFF80), Rgb(0x80FF80), Rgb(0x00FF80), Rgb(0x80FFFF), Rgb(0x0080FF),
    Rgb(0xFF80C0), Rgb(0xFF80FF), Rgb(0xFF0000), Rgb(0xFFFF00), Rgb(0x80FF00), Rgb(0x00FF40),
    Rgb(0x00FFFF), Rgb(0x0080C0), Rgb(0x8080C0), Rgb(0xFF00FF), Rgb(0x804040), Rgb(0xFF8040),
    Rgb(0x00FF00), Rgb(0x008080), Rgb(0x004080), Rgb(0x8080FF), Rgb(0x800040), Rgb(0xFF0080),
    Rgb(0x800000), Rgb(0xFF8000), Rgb(0x008000), Rgb(0x008040), Rgb(0x0000FF), Rgb(0x0000A0),
    Rgb(0x800080), Rgb(0x8000FF), Rgb(0x400000), Rgb(0x804000), Rgb(0x004000), Rgb(0x004040),
    Rgb(0x000080), Rgb(0x000040), Rgb(0x400040), Rgb(0x400080), Rgb(0x000000), Rgb(0x808000),
    Rgb(0x808040), Rgb(0x808080), Rgb(0x408080), Rgb(0xC0C0C0), Rgb(0x404040), Rgb(0xFFFFFF),
};

// Red, Green and Blue undo the COLORREF packing, low byte first.
BYTE Red(COLORREF color) {
    return static_cast<BYTE>(color & 0xFF);
}
BYTE Green(COLORREF color) {
    return static_cast<BYTE>((color >> 8) & 0xFF);
}
BYTE Blue(COLORREF color) {
    return static_cast<BYTE>((color >> 16) & 0xFF);
}

// A value box's number, clamped to 0-255 (0 when it holds none).
BYTE ValueOf(HWND box) {
    int value = 0;
    for (char16_t unit : WindowText(box)) {
        if (unit >= u'0' && unit <= u'9') {
            // Clamping at each digit keeps a long entry from overflowing: "300" goes 3, 30, 255,
            // and further digits leave it at 255. Characters other than digits are passed over.
            value = std::min(255, value * 10 + (unit - u'0'));
        }
    }
    return static_cast<BYTE>(value);
}

// The brush lives only for this call, so repeated painting does not pile up GDI objects.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

const MessageMap* ColorChooser::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&ColorChooser::OnLeftButtonDown>(WM_LBUTTONDOWN),
        MapControl<&ColorChooser::OnValueChange>(EN_CHANGE, kRedId),
        MapControl<&ColorChooser::OnValueChange>(EN_CHANGE, kGreenId),
        MapControl<&ColorChooser::OnValueChange>(EN_CHANGE, kBlueId),
        MapCommand<&ColorChooser::OnAddCustom>(kAddCustomId),
    };
    // Static, because the caller gets a pointer that must stay valid after the return.
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

// Keeps a reference to the caller's record, which must outlive the dialog, but copies the custom
// colours, so edits stay private until OnOK writes them back. Without CC_RGBINIT the colour starts
// as black; without a custom colour array all slots start white.
ColorChooser::ColorChooser(CHOOSECOLORW& record)
    : StandardDialog(u"Color", 272, 162),
      record_(record),
      color_((record.Flags & CC_RGBINIT) != 0 ? record.rgbResult : 0) {
    SetOwnerWindow(record.hwndOwner);
    for (int i = 0; i < kCustomCount; ++i) {
        custom_[static_cast<std::size_t>(i)] =
            record.lpCustColors != nullptr ? record.lpCustColors[i] : RGB(255, 255, 255);
    }
    layout_.Label(u"&Basic colors:", Place{7, 4, 120, 8});
    layout_.Label(u"&Custom colors:", Place{7, 97, 120, 8});
    layout_.Label(u"Color", Place{152, 4, 100, 8});
    const struct {
        const char16_t* label;
        UINT id;
        short y;
    } values[] = {{u"&Red:", kRedId, 70}, {u"&Green:", kGreenId, 86}, {u"Bl&ue:", kBlueId, 102}};
    // Each label is added right before its box, because a label's mnemonic leads to the control
    // after it. It sits 2 units lower so that its text lines up with the text inside the box.
    for (const auto& value : values) {
        layout_.Label(value.label, Place{152, static_cast<short>(value.y + 2), 36, 8});
        layout_.Add(WC_EDIT, u"", value.id, ES_NUMBER | WS_TABSTOP, Place{190, value.y, 30, 12},
                    WS_EX_CLIENTEDGE);
    }
    layout_.Button(u"&Add to Custom Colors", kAddCustomId, Place{152, 120, 112, 14});
    layout_.Button(u"OK", IDOK, Place{7, 142, 50, 14}, true);
    layout_.Button(u"Cancel", IDCANCEL, Place{62, 142, 50, 14});
}

// Gives dialog units, which callers convert to pixels. Index 50 is custom slot 2, so column 2 of
// row 0: left 7 + 2 * 17 = 41, top 108, right 55, bottom 118.
RECT ColorChooser::SwatchRect(int index) {
    const bool custom = index >= kBasicCount;
    const int slot = custom ? index - kBasicCount : index;
    const int left = kGridLeft + (slot % kColumns) * kCellWidth;
    const int top = (custom ? kCustomTop : kBasicTop) + (slot / kColumns) * kCellHeight;
    return RECT{left, top, left + kSwatchWidth, top + kSwatchHeight};
}

bool ColorChooser::OnInitDialog() {
    StandardDialog::OnInitDialog();
    // Marks the first basic swatch that equals the starting colour. When none does, selectedBasic_
    // stays -1 and no basic swatch is marked.
    for (int i = 0; i < kBasicCount; ++i) {
        if (kBasicColors[i] == color_) {
            selectedBasic_ = i;
            break;
        }
    }
    SetColor(color_, true);
    CenterWindow(hwnd_);
    return true;
}

void ColorChooser::SetColor(COLORREF color, bool showValues) {
    // Keeps only the three colour bytes, so flag bits in the high byte never reach the caller's
    // result.
    color_ = color & 0x00FFFFFF;
    if (showValues) {
        // Setting the boxes' texts reports EN_CHANGE; those reports change nothing.
        showingValues_ = true;
        // The values and the ids below are paired by position and must stay in the same order.
        const BYTE parts[] = {Red(color_), Green(color_), Blue(color_)};
        const UINT ids[] = {kRedId, kGreenId, kBlueId};
        for (int i = 0; i < 3; ++i) {
            const std::string digits = std::to_string(parts[i]);
            // Decimal digits are ASCII, so widening them one by one gives valid UTF-16.
            const std::u16string text(digits.begin(), digits.end());
            SetWindowTextW(GetDlgItem(ids[i]), text.c_str());
        }
        showingValues_ = false;
    }
    // The preview and the selection marks both depend on the state just changed, so the whole
    // client area is repainted.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

RECT ColorChooser::PreviewRect() const {
    return DialogUnitsToPixels(kPreviewUnits, GetBaseUnits());
}

void ColorChooser::OnValueChange() {
    if (showingValues_) {
        return;
    }
    // A typed colour marks no basic swatch, even when it equals one. The boxes are not rewritten
    // (the false below), which would replace the text while it is being typed: an emptied box
    // counts as 0 but stays empty.
    selectedBasic_ = -1;
    SetColor(RGB(ValueOf(GetDlgItem(kRedId)), ValueOf(GetDlgItem(kGreenId)),
                 ValueOf(GetDlgItem(kBlueId))),
             false);
}

void ColorChooser::OnAddCustom() {
    custom_[static_cast<std::size_t>(selectedCustom_)] = color_;
    // Slot 15 is followed by slot 0, so adding a seventeenth colour overwrites the first one
    // added.
    selectedCustom_ = (selectedCustom_ + 1) % kCustomCount;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT ColorChooser::OnLeftButtonDown(WPARAM, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    for (int index = 0; index < kBasicCount + kCustomCount; ++index) {
        // Uses the same conversion as PaintFace, so the area that reacts is the area drawn. The
        // right and bottom edges lie outside the swatch.
        const RECT swatch = DialogUnitsToPixels(SwatchRect(index), GetBaseUnits());
        if (point.x < swatch.left || point.x >= swatch.right || point.y < swatch.top ||
            point.y >= swatch.bottom) {
            continue;
        }
        if (index < kBasicCount) {
            selectedBasic_ = index;
            SetColor(kBasicColors[index], true);
        } else {
            // A custom choice clears the basic mark, whereas a basic choice keeps selectedCustom_:
            // OnAddCustom needs a target slot at all times.
            selectedBasic_ = -1;
            selectedCustom_ = index - kBasicCount;
            SetColor(custom_[static_cast<std::size_t>(selectedCustom_)], true);
        }
        break;
    }
    return 0;
}

void ColorChooser::PaintFace(HDC dc) {
    for (int index = 0; index < kBasicCount + kCustomCount; ++index) {
        RECT swatch = DialogUnitsToPixels(SwatchRect(index), GetBaseUnits());
        const bool custom = index >= kBasicCount;
        const bool selected =
            custom ? index - kBasicCount == selectedCustom_ : index == selectedBasic_;
        // Drawn before the swatch, since both fills cover its area. The second fill is one pixel
        // smaller on each side, which leaves a one-pixel frame 3 pixels outside the swatch.
        if (selected) {
            RECT mark{swatch.left - 3, swatch.top - 3, swatch.right + 3, swatch.bottom + 3};
            Fill(dc, mark, GetSysColor(COLOR_WINDOWTEXT));
            RECT inner{mark.left + 1, mark.top + 1, mark.right - 1, mark.bottom - 1};
            Fill(dc, inner, GetSysColor(COLOR_BTNFACE));
        }
        DrawEdge(dc, &swatch, EDGE_SUNKEN, BF_RECT);
        // The sunken edge is 2 pixels wide; the colour fills what lies within it.
        const RECT inside{swatch.left + 2, swatch.top + 2, swatch.right - 2, swatch.bottom - 2};
        Fill(dc, inside,
             custom ? custom_[static_cast<std::size_t>(index - kBasicCount)] : kBasicColors[index]);
    }
    RECT preview = PreviewRect();
    DrawEdge(dc, &preview, EDGE_SUNKEN, BF_RECT);
    const RECT inside{preview.left + 2, preview.top + 2, preview.right - 2, preview.bottom - 2};
    Fill(dc, inside, color_);
}

void ColorChooser::OnOK() {
    // The caller's record is written only here, so leaving the dialog another way keeps its old
    // colours.
    record_.rgbResult = color_;
    // The null test in the condition skips the copy when the caller gave no array.
    for (int i = 0; record_.lpCustColors != nullptr && i < kCustomCount; ++i) {
        record_.lpCustColors[i] = custom_[static_cast<std::size_t>(i)];
    }
    EndDialog(IDOK);
}

BOOL ChooseColorInteractively(CHOOSECOLORW& record) {
    ColorChooser chooser(record);
    // A result other than IDOK, a dialog that failed to start included, counts as cancelled.
    return chooser.DoModal() == IDOK ? TRUE : FALSE;
}

}  // namespace platform::dialogs

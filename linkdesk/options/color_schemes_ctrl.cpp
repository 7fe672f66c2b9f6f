// The colour-scheme preview: its rows and their frame, the blink phases, the selection by
// clicks; and sample text in a pair of colours.
#include "linkdesk/options/color_schemes_ctrl.h"

#include <cstring>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_timers.h"

using namespace platform;

namespace {

// Draws sample text in given colours and, on top of that, runs the preview window with its
// painting, blinking and selection. An attribute number serves as row index, as index into the
// scheme's colours and as bit position in the selection mask. PaintRows lays out the rows and
// records their rectangles, which hit-testing and InvalidateRows then use, so both depend on an
// earlier paint. WM_PAINT and the blink timer share PaintRows, and it reads the scheme afresh each
// time, so an edit needs only an invalidation to appear.
constexpr const char16_t* kAttributeNames[8] = {
    u"Normal", u"Bold",       u"Underline",       u"Bold Underline",
    u"Blink",  u"Blink Bold", u"Blink Underline", u"Blink Bold Underline",
};
// These bits add up to an attribute number: 5 is kBlink + kBold, "Blink Bold" in the table above.
constexpr int kBold = 1;
constexpr int kUnderline = 2;
constexpr int kBlink = 4;

// The scheme's switch bytes.
constexpr int kOverstrikeBoldSwitch = 1;
constexpr int kShowUnderlineSwitch = 2;
constexpr int kEnableBlinkSwitch = 3;

// Pixels to the left of the text, above the first row and between rows. A selection frame reaches
// 2 pixels beyond its row, so the frames of two neighbours still leave 2 of the 6 free.
constexpr int kMargin = 6;

int NameLength(int attribute) {
    return static_cast<int>(std::char_traits<char16_t>::length(kAttributeNames[attribute]));
}

// The preview's font: "vt100", 15 pixels, fixed pitch.
HFONT MakePreviewFont() {
    // A positive lfHeight asks for the height of the whole character cell. GDI substitutes another
    // font when the face is missing, so PaintRows measures what it got. The caller deletes the
    // font.
    LOGFONTW request{};
    request.lfHeight = 15;
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfPitchAndFamily = FIXED_PITCH;
    std::memcpy(request.lfFaceName, u"vt100", sizeof(u"vt100"));
    return CreateFontIndirectW(&request);
}

}  // namespace

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color) {
    SetBkColor(dc, color);
    // With ETO_OPAQUE and no characters, the call just fills the rectangle with the background
    // colour, and no brush has to be made.
    ExtTextOutW(dc, rect.left, rect.top, ETO_OPAQUE, &rect, u"", 0, nullptr);
}

const char16_t* AttributeName(int attribute) {
    return attribute >= 0 && attribute < 8 ? kAttributeNames[attribute] : u"";
}

void DrawSampleText(HDC dc, COLORREF textColor, COLORREF backgroundColor, UINT flags, int x, int y,
                    int charWidth, int lineHeight, const char16_t* text, int length) {
    SetTextColor(dc, textColor);
    SetBkColor(dc, backgroundColor);
    const RECT cells{x, y, x + charWidth * length, y + lineHeight};
    FillSolidRect(dc, cells, backgroundColor);
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, x, y, text, length);
    if ((flags & kSampleOverstrikeBold) != 0) {
        // The second pass must be transparent, or its cell backgrounds would paint over the first
        // pass.
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, x + 1, y, text, length);
        SetBkMode(dc, OPAQUE);
    }
    if ((flags & kSampleUnderline) != 0) {
        HPEN pen = CreatePen(PS_SOLID, 0, textColor);
        const HGDIOBJ previous = SelectObject(dc, pen);
        MoveToEx(dc, x, y + lineHeight - 2, nullptr);
        // LineTo leaves out its end point, so the line ends on the last pixel column of the cells.
        LineTo(dc, x + charWidth * length, y + lineHeight - 2);
        // A pen must not be deleted while it is selected into a context, so the previous one goes
        // back first.
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
}

const MessageMap* ColorSchemesCtrl::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&ColorSchemesCtrl::OnPaint>(WM_PAINT),
        MapMessage<&ColorSchemesCtrl::OnTimer>(WM_TIMER),
        MapMessage<&ColorSchemesCtrl::OnLeftButtonDown>(WM_LBUTTONDOWN),
        // A second click soon after the first is a click of its own here.
        MapMessage<&ColorSchemesCtrl::OnLeftButtonDown>(WM_LBUTTONDBLCLK),
    };
    static const MessageMap map = MessageMap::Of<Wnd>(entries);
    return &map;
}

// Keeps a reference to the scheme, so the scheme must outlive the control.
ColorSchemesCtrl::ColorSchemesCtrl(ProfileColorScheme& scheme, UINT blinkInterval)
    : scheme_(scheme),
      attributeCount_(scheme.GetValue().flags[0] != 0 ? 8 : 2),
      blinkInterval_(blinkInterval != 0 ? blinkInterval : kDefaultBlinkInterval) {}

bool ColorSchemesCtrl::Create(Wnd* parent, const RECT& rect) {
    if (!CreateEx(0, nullptr, u"SampleText", WS_CHILD | WS_VISIBLE, rect, parent, kControlId)) {
        return false;
    }
    // The timer belongs to the window, so it can start only once CreateEx has made it.
    SetTimer(hwnd_, kBlinkTimerId, blinkInterval_, nullptr);
    return true;
}

void ColorSchemesCtrl::SetAttributeCount(int count) {
    attributeCount_ = count;
    // Going from eight rows to two could otherwise leave a row selected that is no longer drawn.
    selectionMask_ = 1;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The old rows are invalidated before the mask is replaced, or their frames would stay on screen.
// The parent is not notified, unlike after a click, so the dialog can call this from its list
// handler without an echo.
void ColorSchemesCtrl::SelectAttribute(int attribute) {
    InvalidateRows(selectionMask_);
    selectionMask_ = 1u << attribute;
    InvalidateRows(selectionMask_);
}

unsigned ColorSchemesCtrl::GetEffectiveMask() const {
    if (attributeCount_ == 8) {
        return selectionMask_;
    }
    // 85 is 0x55, so the product repeats the two low bits in all four pairs: 1 gives 0x55, 2 gives
    // 0xAA, 3 gives 0xFF and 0 stays 0.
    return (selectionMask_ & 3) * 85;
}

void ColorSchemesCtrl::InvalidateRows(unsigned mask) {
    for (int row = 0; row < 8; ++row) {
        if ((mask & (1u << row)) != 0) {
            InvalidateRect(hwnd_, &rowRects_[static_cast<std::size_t>(row)], FALSE);
        }
    }
}

LRESULT ColorSchemesCtrl::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Filling everything first also removes the frames of rows no longer selected, since PaintRows
    // draws frames but does not erase them.
    FillSolidRect(dc, client, scheme_.GetValue().background[0]);
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    PaintRows(dc);
    EndPaint(hwnd_, &paint);
    return 0;
}

void ColorSchemesCtrl::PaintRows(HDC dc) {
    const ColorScheme& scheme = scheme_.GetValue();
    HFONT font = MakePreviewFont();
    const HGDIOBJ previousFont = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const int charWidth = metrics.tmAveCharWidth;
    // Odd phases hide the blinking text, and only while the switch is on.
    const bool blinkOff = blinkPhase_ % 2 == 1 && scheme.flags[kEnableBlinkSwitch] != 0;

    int y = kMargin;
    for (int row = 0; row < attributeCount_; ++row, y += lineHeight + kMargin) {
        const int length = NameLength(row);
        RECT& rect = rowRects_[static_cast<std::size_t>(row)];
        // For "Normal" with 8-pixel characters the cells run from 6 to 6 + 8 * 8 = 70 and the
        // rectangle from 4 to 72: the name, a blank cell on each side and 2 pixels of frame.
        rect = RECT{kMargin - 2, y - 2, kMargin + (length + 2) * charWidth + 2, y + lineHeight + 2};
        const COLORREF background = scheme.background[row];
        const COLORREF text = blinkOff && (row & kBlink) != 0 ? background : scheme.foreground[row];
        if ((selectionMask_ & (1u << row)) != 0) {
            // The whole rectangle is filled and the cells are then painted over it, which leaves
            // the 2-pixel rim as the frame.
            FillSolidRect(dc, rect, scheme.foreground[0]);
        }
        UINT flags = 0;
        if ((row & kBold) != 0 && scheme.flags[kOverstrikeBoldSwitch] != 0) {
            flags |= kSampleOverstrikeBold;
        }
        if ((row & kUnderline) != 0 && scheme.flags[kShowUnderlineSwitch] != 0) {
            flags |= kSampleUnderline;
        }
        // The blank cells at both ends are drawn without flags, so an underline runs under the
        // name only.
        DrawSampleText(dc, text, background, 0, kMargin, y, charWidth, lineHeight, u" ", 1);
        DrawSampleText(dc, text, background, flags, kMargin + charWidth, y, charWidth, lineHeight,
                       kAttributeNames[row], length);
        DrawSampleText(dc, text, background, 0, kMargin + (length + 1) * charWidth, y, charWidth,
                       lineHeight, u" ", 1);
    }
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

LRESULT ColorSchemesCtrl::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam != kBlinkTimerId) {
        return Default();
    }
    // The phase advances even with blinking switched off; only the repaint depends on the switch.
    ++blinkPhase_;
    if (scheme_.GetValue().flags[kEnableBlinkSwitch] != 0) {
        HDC dc = GetDC(hwnd_);
        // Paints the rows directly, without invalidating. Each row covers its own cells again, so
        // the background need not be erased at every tick.
        PaintRows(dc);
        ReleaseDC(hwnd_, dc);
    }
    return 0;
}

LRESULT ColorSchemesCtrl::OnLeftButtonDown(WPARAM wParam, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int hit = -1;
    for (int row = 0; row < attributeCount_ && hit < 0; ++row) {
        if (PtInRect(&rowRects_[static_cast<std::size_t>(row)], point)) {
            hit = row;
        }
    }
    // A click outside the rows keeps the selection and does not notify the parent.
    if (hit < 0) {
        return Default();
    }
    const bool control = (wParam & MK_CONTROL) != 0 || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (!control) {
        InvalidateRows(selectionMask_);
        selectionMask_ = 0;
    }
    // A plain click has just cleared the mask, so the toggle selects the row; with Ctrl it flips
    // that row alone. From 0x05, a click on row 2 gives 0x04 and a Ctrl+click gives 0x01.
    selectionMask_ ^= 1u << hit;
    InvalidateRows(1u << hit);
    ::platform::SendMessageW(::platform::GetParent(hwnd_), WM_USER, 0, 0);
    return 0;
}

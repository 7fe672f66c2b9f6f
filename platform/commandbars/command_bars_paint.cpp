// Painting the bars (menu bar, toolbars, status bar) and the pop-up windows (open popups,
// a dropped list, the tooltip), in the system colours and the bar font.
#include <algorithm>
#include <vector>

#include "platform/commandbars/bar_metrics.h"
#include "platform/commandbars/command_bars.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/resource_images.h"

namespace platform {
namespace {

// The brush comes from GetSysColorBrush and belongs to the system, so it is not deleted here.
void Fill(HDC dc, const RECT& rect, int colorIndex) {
    FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

// A rectangle of the owner's client area in a pop-up window whose top-left corner lies at
// `origin` of the owner's client area.
RECT Local(const RECT& rect, POINT origin) {
    // With `origin` at (100, 50), a rectangle starting at (110, 70) becomes one starting at (10,
    // 20).
    return RECT{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
                rect.bottom - origin.y};
}

// Draws no background of its own: Paint and PaintPopupWindow set the transparent mode first.
// Unless `format` has DT_NOPREFIX, an ampersand underlines the character after it. DT_VCENTER
// works only together with DT_SINGLELINE.
void Text(HDC dc, const std::u16string& text, RECT rect, UINT format, int colorIndex) {
    SetTextColor(dc, GetSysColor(colorIndex));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              format | DT_SINGLELINE | DT_VCENTER);
}

// The caption up to its shortcut text, marks kept for the mnemonic's underline.
std::u16string CaptionPart(const std::u16string& caption) {
    // Without a tab, find returns npos and substr then yields the whole caption.
    return caption.substr(0, caption.find(u'\t'));
}

// The themes' looks (the frame's theme numbers): 4, shaded, solid highlights on flat bars; 0
// raised highlights; 2 framed, lightly filled highlights; 5 those on bars shaded from light
// at the top to the face colour at the bottom.
constexpr int kRaisedTheme = 0;
constexpr int kFramedTheme = 2;
constexpr int kGradientTheme = 5;

// Mixes each colour channel separately in whole numbers, rounding down: 255 against 0 at 30
// percent gives 76. `percentOfA` must stay within 0 to 100, or a channel could spill into its
// neighbour.
COLORREF Blend(COLORREF a, COLORREF b, int percentOfA) {
    const auto channel = [&](int shift) {
        const int mixed = (static_cast<int>((a >> shift) & 0xFF) * percentOfA +
                           static_cast<int>((b >> shift) & 0xFF) * (100 - percentOfA)) /
                          100;
        return static_cast<COLORREF>(mixed) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// For mixed colours that have no system brush. The brush lives only for this call.
void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void PaintBarBackground(HDC dc, const RECT& rect, int colorIndex, int theme) {
    if (theme != kGradientTheme) {
        Fill(dc, rect, colorIndex);
        return;
    }
    const int height = std::max<int>(rect.bottom - rect.top, 1);
    // Paints one row of pixels at a time. In a bar 26 high the top row is 100 percent highlight
    // colour and the last, y = 25, is 100 - 96 = 4 percent, so the bar ends close to `colorIndex`.
    for (int y = 0; y < height; ++y) {
        const RECT row{rect.left, rect.top + y, rect.right, rect.top + y + 1};
        FillColor(dc, row,
                  Blend(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(colorIndex),
                        100 - y * 100 / height));
    }
}

// Paints a highlighted menu item; the colour index of its text.
int PaintHighlight(HDC dc, RECT rect, bool enabled, int theme) {
    const int grey = COLOR_GRAYTEXT;
    switch (theme) {
        case kRaisedTheme:
            DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
            return enabled ? COLOR_MENUTEXT : grey;
        case kFramedTheme:
        case kGradientTheme:
            FillColor(dc, rect, Blend(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW), 30));
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
            return enabled ? COLOR_MENUTEXT : grey;
        // Theme 4 and any number without a case of its own get the solid highlight.
        default:
            Fill(dc, rect, COLOR_HIGHLIGHT);
            return enabled ? COLOR_HIGHLIGHTTEXT : grey;
    }
}

// The longer side sets the direction: a wide rectangle gets a horizontal line along its top, a
// tall one a vertical line along its left. An etched edge is two pixels thick, which is why
// callers pass rectangles two pixels across.
void PaintEtchedLine(HDC dc, int left, int top, int right, int bottom) {
    RECT line{left, top, right, bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, right - left > bottom - top ? BF_TOP : BF_LEFT);
}

void PaintMenuBar(HDC dc, const CommandBar& bar, int hot, bool open, int theme) {
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        if (!control.visible) {
            continue;
        }
        int color = control.enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT;
        if (at == hot) {
            // While a popup is open, the hot item is highlighted like a selected popup item.
            // Otherwise it only gets a raised frame and keeps its text colour.
            if (open) {
                color = PaintHighlight(dc, control.rect, true, theme);
            } else {
                RECT frame = control.rect;
                DrawEdge(dc, &frame, BDR_RAISEDINNER, BF_RECT);
            }
        }
        Text(dc, CaptionPart(control.caption), control.rect, DT_CENTER, color);
    }
}

// A disabled button's picture: drawn over a copy of what lies below it, and every pixel the
// picture changed becomes a light grey of its brightness.
void DrawGreyedIcon(HDC dc, int x, int y, HICON icon, SIZE size) {
    HBITMAP below = CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, below);
    BitBlt(memory, 0, 0, size.cx, size.cy, dc, x, y, SRCCOPY);
    // This snapshot has to be taken after the background is copied in and before the icon is
    // drawn, as the loop below finds the icon's pixels by comparing the two states.
    const std::vector<DWORD> before = GetBitmapPixels(below);
    DrawIconEx(memory, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    std::vector<DWORD> pixels = GetBitmapPixels(below);
    for (std::size_t at = 0; at < pixels.size() && at < before.size(); ++at) {
        // The top byte is left out of the comparison, so only a change of colour counts. Unchanged
        // pixels keep the background, which lets it show through around the icon.
        if ((pixels[at] & 0xFFFFFF) == (before[at] & 0xFFFFFF)) {
            continue;
        }
        // These pixels hold red in bits 16 to 23, the reverse of a COLORREF, where red is in the
        // lowest byte.
        const DWORD red = (pixels[at] >> 16) & 0xFF;
        const DWORD green = (pixels[at] >> 8) & 0xFF;
        const DWORD blue = pixels[at] & 0xFF;
        // The weights add up to 100, so dividing by 200 halves the brightness and the result lies
        // in the upper half of the range. Black becomes 128, pure red 128 + 38 = 166 and white 128
        // + 127 = 255.
        const DWORD grey = 128 + (red * 30 + green * 59 + blue * 11) / 200;
        pixels[at] = (grey << 16) | (grey << 8) | grey;
    }
    HBITMAP greyed = CreateBitmap(size.cx, size.cy, 1, 32, pixels.data());
    // Selecting the new bitmap also releases `below` from the memory context. Once `previous` is
    // back and the context is gone, neither bitmap is selected any more and both can be deleted.
    SelectObject(memory, greyed);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(greyed);
    DeleteObject(below);
}

void PaintButton(HDC dc, const CommandBar& bar, const CommandBarControl& control,
                 const ImageManager& images) {
    RECT place = control.rect;
    // The pressed look is painted first because its fill covers the whole button; the picture and
    // caption go on top.
    if (control.checked) {
        Fill(dc, place, COLOR_3DLIGHT);
        DrawEdge(dc, &place, BDR_SUNKENOUTER, BF_RECT);
    }
    int textLeft = place.left + 5;
    if (HICON icon = ButtonPicture(control, images)) {
        SIZE own{};
        GetBitmapSize(reinterpret_cast<HBITMAP>(icon), &own);
        const SIZE size = FitPicture(own, PictureArea(bar));
        // The picture is centred in an area of buttonSize at the button's left end, not in the
        // whole control. On a wider button with a caption it therefore stays on the left.
        const int x = place.left + (bar.buttonSize.cx - size.cx) / 2;
        const int y = place.top + (bar.buttonSize.cy - size.cy) / 2;
        if (control.enabled) {
            DrawIconEx(dc, x, y, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
        } else {
            DrawGreyedIcon(dc, x, y, icon, size);
        }
        // Matches the widths LayoutRow gives. In a 69-pixel button with buttonSize.cx 23, the
        // caption runs from 21 to 66, which leaves 45 pixels for a 40-pixel text.
        textLeft = place.left + bar.buttonSize.cx - 2;
        // Only a button that has a picture can stop here. One without a picture goes on to draw
        // its caption, so it never appears blank while it has one.
        if (control.style != BarButtonStyle::IconAndCaption) {
            return;
        }
    }
    RECT text{textLeft, place.top, place.right - 3, place.bottom};
    Text(dc, CaptionPart(control.caption), text, DT_LEFT,
         control.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void PaintField(HDC dc, const CommandBarControl& control) {
    RECT field = control.rect;
    Fill(dc, field, COLOR_WINDOW);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    const bool combo = control.GetType() == BarControlType::ComboBox;
    // The arrow button is a square inside the two-pixel sunken edge: a field 22 high gets an
    // 18-pixel arrow, and the text ends 20 pixels before the right edge. For an edit field this is
    // 0 and the text runs almost to the edge.
    const int arrow = combo ? field.bottom - field.top - 4 : 0;
    RECT text{field.left + 4, field.top, field.right - arrow - 2, field.bottom};
    // The text is the field's content and not a caption, so DT_NOPREFIX shows an ampersand as it
    // is.
    Text(dc, control.text, text, DT_LEFT | DT_NOPREFIX,
         control.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (combo) {
        RECT button{field.right - arrow - 2, field.top + 2, field.right - 2, field.bottom - 2};
        DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    }
}

// The caret of the field that takes the keys, after the text before it.
void PaintCaret(HDC dc, const CommandBarControl& field, std::size_t caret) {
    // The 4 is the text's left inset in PaintField; the two must change together or the caret
    // drifts from the text. `caret` counts characters and must not exceed the text's length, as
    // substr throws beyond it.
    const int x = field.rect.left + 4 + MeasureBarText(field.text.substr(0, caret)).cx;
    const int height = BarTextHeight();
    const int top = (field.rect.top + field.rect.bottom - height) / 2;
    RECT line{x, top, x + 1, top + height};
    Fill(dc, line, COLOR_WINDOWTEXT);
}

// A combo box's dropped list, its entry `hot` highlighted, in a window of its size.
void PaintDroppedList(HDC dc, const CommandBarControl& field, const RECT& listRect, int hot) {
    // Subtracting the list's own corner moves the rectangle to (0, 0), where the window's drawing
    // area starts.
    const RECT list = Local(listRect, POINT{listRect.left, listRect.top});
    Fill(dc, list, COLOR_WINDOW);
    FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
    const int lineHeight = ListEntryHeight();
    for (std::size_t at = 0; at < field.items.size(); ++at) {
        // Entries start one pixel down, inside the frame, and follow each other without gaps.
        const int top = list.top + 1 + static_cast<int>(at) * lineHeight;
        RECT line{list.left + 1, top, list.right - 1, top + lineHeight};
        int color = COLOR_WINDOWTEXT;
        if (static_cast<int>(at) == hot) {
            Fill(dc, line, COLOR_HIGHLIGHT);
            color = COLOR_HIGHLIGHTTEXT;
        }
        // Indented only after the highlight is filled, so the highlight spans the full line and
        // just the text moves in.
        line.left += 3;
        Text(dc, field.items[at], line, DT_LEFT | DT_NOPREFIX, color);
    }
}

void PaintToolbar(HDC dc, const CommandBar& bar, const ImageManager& images) {
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        // A control the toolbar had no room for has an empty rectangle.
        if (!control.visible || IsRectEmpty(&control.rect) != FALSE) {
            continue;
        }
        if (control.beginGroup) {
            // The line falls in the middle of the gap that LayoutRow leaves before a control that
            // begins a group.
            const int x = control.rect.left - kToolbarSeparatorWidth / 2;
            PaintEtchedLine(dc, x, control.rect.top + 1, x + 2, control.rect.bottom - 1);
        }
        if (control.GetType() == BarControlType::Edit ||
            control.GetType() == BarControlType::ComboBox) {
            PaintField(dc, control);
        } else {
            PaintButton(dc, bar, control, images);
        }
    }
}

// A toolbar's customise button: a short line over a small arrow pointing down, under a
// chevron while the toolbar hides controls it has no room for; pressed while its drop-down
// is open.
void PaintCustomizeButton(HDC dc, const RECT& button, bool open, bool controlsHidden) {
    RECT place = button;
    if (open) {
        Fill(dc, place, COLOR_3DLIGHT);
        DrawEdge(dc, &place, BDR_SUNKENOUTER, BF_RECT);
    }
    // While pressed, the whole drawing moves one pixel right and down, since every shape below is
    // placed from x and y.
    const int x = (place.left + place.right) / 2 + (open ? 1 : 0);
    const int y = (place.top + place.bottom) / 2 + (open ? 1 : 0);
    if (controlsHidden) {
        HGDIOBJ pen = CreatePen(0, 1, GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ previous = SelectObject(dc, pen);
        // Draws two strokes shaped like a greater-than sign, four pixels apart. They end at y - 4,
        // just above the short line that starts at y - 3.
        for (const int left : {x - 4, x}) {
            const POINT chevron[] = {{left, y - 10}, {left + 3, y - 7}, {left, y - 4}};
            Polyline(dc, chevron, 3);
        }
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    RECT line{x - 3, y - 3, x + 4, y - 2};
    Fill(dc, line, COLOR_BTNTEXT);
    const POINT arrow[] = {{x - 3, y}, {x + 4, y}, {x, y + 4}};
    // With the null pen the triangle is filled but gets no outline. The brush belongs to the
    // system, so it is only selected out again and not deleted.
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ previousBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
    Polygon(dc, arrow, 3);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
}

void PaintCheckMark(HDC dc, const RECT& item, COLORREF color) {
    const int x = item.left + 7;
    const int y = (item.top + item.bottom) / 2;
    // The tick goes 3 pixels down and right, then 6 up and right. It starts 7 pixels inside the
    // item, in the indent kept free to the left of the caption.
    const POINT mark[] = {{x, y}, {x + 3, y + 3}, {x + 9, y - 3}};
    HGDIOBJ pen = CreatePen(0, 2, color);
    HGDIOBJ previous = SelectObject(dc, pen);
    Polyline(dc, mark, 3);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// A popup in a window of its size.
void PaintPopup(HDC dc, const CommandBar& bar, int selected, int theme) {
    // The bar and its controls hold rectangles in the owner's client area, while `dc` starts at
    // the popup's own corner, so each rectangle goes through Local before it is drawn.
    const POINT origin{bar.rect.left, bar.rect.top};
    RECT frame = Local(bar.rect, origin);
    Fill(dc, frame, COLOR_MENU);
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        if (!control.visible) {
            continue;
        }
        const RECT item = Local(control.rect, origin);
        if (control.beginGroup) {
            // Places the line in the gap that LayoutPopup leaves above the item, so it stays clear
            // of the item's highlight.
            const int y = item.top - kPopupSeparatorHeight / 2 - 1;
            PaintEtchedLine(dc, item.left + 1, y, item.right - 1, y + 2);
        }
        int color = control.enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT;
        if (at == selected) {
            // The returned colour replaces the plain one and is used for the check mark, both
            // texts and the arrow, so all of them stay readable on the highlight.
            color = PaintHighlight(dc, item, control.enabled, theme);
        }
        if (control.checked) {
            PaintCheckMark(dc, item, GetSysColor(color));
        }
        RECT text{item.left + kPopupTextIndent, item.top, item.right - kPopupArrowRoom,
                  item.bottom};
        if (control.isDefault) {
            SelectObject(dc, BarBoldFont());
        }
        // The caption and the shortcut share one rectangle, aligned left and right; the popup's
        // width keeps them apart. Where kMaxPopupWidth cut that width, a caption too long for the
        // rectangle ends in an ellipsis.
        Text(dc, CaptionPart(control.caption), text, DT_LEFT | DT_END_ELLIPSIS, color);
        Text(dc, ShortcutText(control.caption), text, DT_RIGHT | DT_NOPREFIX, color);
        if (control.isDefault) {
            // The next item expects the normal font, so the bold one must not stay selected.
            SelectObject(dc, BarFont());
        }
        if (control.GetType() == BarControlType::Popup) {
            const int x = item.right - kPopupArrowRoom / 2 - 2;
            const int y = (item.top + item.bottom) / 2;
            const POINT arrow[] = {{x, y - 4}, {x + 4, y}, {x, y + 4}};
            // The null pen and this brush stay selected for the items that follow, which is
            // harmless because the check mark selects its own pen. PaintPopupWindow puts the
            // earlier objects back at the end.
            SelectObject(dc, GetStockObject(NULL_PEN));
            SelectObject(dc, GetSysColorBrush(color));
            Polygon(dc, arrow, 3);
        }
    }
}

// Whether `rect` reaches into the area being painted (`painted`; null: all of it). Only
// what does is laid out and drawn: a frame repaints its status bar's panes far more often
// than its other bars.
bool Reaches(const RECT& rect, const RECT* painted) {
    RECT common{};
    return painted == nullptr || IntersectRect(&common, &rect, painted) != FALSE;
}

void PaintStatusBar(HDC dc, const StatusBarPanes& status, const RECT* painted) {
    // The background is filled over the whole bar even if only one pane is repainted; the clip
    // region of `dc` limits what changes.
    Fill(dc, status.rect, COLOR_BTNFACE);
    for (int at = 0; at < status.GetCount(); ++at) {
        const StatusBarPane& pane = *status.GetPane(at);
        if (!Reaches(pane.rect, painted)) {
            continue;
        }
        RECT place = pane.rect;
        if ((pane.style & SBPS_NOBORDERS) == 0) {
            DrawEdge(dc, &place, BDR_SUNKENOUTER, BF_RECT);
        }
        // Half of kStatusPanePadding is kept on the left, out of the padding LayoutStatusBar adds
        // when it measures a pane by its sample.
        RECT text{place.left + kStatusPanePadding / 2, place.top, place.right - 2, place.bottom};
        Text(dc, status.GetShownText(at), text, DT_LEFT | DT_NOPREFIX, COLOR_BTNTEXT);
    }
}

}  // namespace

void CommandBars::Paint(HDC dc) const {
    // The three selected objects are saved here and put back at the end, so the helpers may select
    // others in between. The background mode is not restored.
    HGDIOBJ previousFont = SelectObject(dc, BarFont());
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    RECT clipBox{};
    // If the clip box can't be read, `painted` is null and Reaches lets everything through: too
    // much is drawn rather than too little.
    const RECT* painted = GetClipBox(dc, &clipBox) != RGN_ERROR ? &clipBox : nullptr;
    for (const auto& bar : bars_) {
        if (!bar->visible || !Reaches(bar->rect, painted)) {
            continue;
        }
        PaintBarBackground(dc, bar->rect,
                           bar->GetType() == CommandBarType::MenuBar ? COLOR_MENU : COLOR_BTNFACE,
                           theme_);
        if (bar.get() == menuBar_) {
            PaintMenuBar(dc, *bar, hot_, !open_.empty(), theme_);
        } else {
            PaintToolbar(dc, *bar, images_);
            PaintCustomizeButton(dc, bar->customizeRect, OpenCustomizeToolbar() == bar.get(),
                                 bar->controlsHidden);
            // A toolbar row is 4 pixels higher than its buttons, which are centred in it, so the
            // two-pixel line fits below them.
            PaintEtchedLine(dc, bar->rect.left, bar->rect.bottom - 2, bar->rect.right,
                            bar->rect.bottom);
        }
    }
    if (statusBar_.visible && Reaches(statusBar_.rect, painted)) {
        PaintStatusBar(dc, statusBar_, painted);
    }
    // Comes after the bars, because painting the field fills its background and would cover the
    // caret.
    if (field_ != nullptr && IsToolbarControl(field_)) {
        PaintCaret(dc, *field_, caret_);
    }
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousFont);
}

// Each pop-up window is found by its handle and draws the state held in this object. A window that
// is not in popupWindows_ is left unpainted.
void CommandBars::PaintPopupWindow(HWND window, HDC dc) const {
    const auto shown =
        std::find_if(popupWindows_.begin(), popupWindows_.end(),
                     [window](const PopupWindow& popup) { return popup.window == window; });
    if (shown == popupWindows_.end()) {
        return;
    }
    HGDIOBJ previousFont = SelectObject(dc, BarFont());
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    switch (shown->kind) {
        case PopupWindow::Kind::Menu:
            // The level is checked before it is used as an index into open_, so a window whose
            // level is no longer within the valid depth draws nothing.
            if (shown->level < ValidOpenDepth()) {
                PaintPopup(dc, *open_[shown->level].bar, open_[shown->level].selected, theme_);
            }
            break;
        case PopupWindow::Kind::List:
            // Without a field or a dropped list there are no entries to show, and field_ must not
            // be null when it is dereferenced here.
            if (field_ != nullptr && listDropped_) {
                PaintDroppedList(dc, *field_, GetListRect(), listHot_);
            }
            break;
        case PopupWindow::Kind::Tooltip: {
            const RECT tip = Local(tooltipRect_, POINT{tooltipRect_.left, tooltipRect_.top});
            Fill(dc, tip, COLOR_INFOBK);
            FrameRect(dc, &tip, GetSysColorBrush(COLOR_INFOTEXT));
            RECT text{tip.left + 4, tip.top, tip.right, tip.bottom};
            Text(dc, tooltip_, text, DT_LEFT | DT_NOPREFIX, COLOR_INFOTEXT);
            break;
        }
    }
    // Also takes out the null pen and the arrow's brush that PaintPopup may have left selected.
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousFont);
}

}  // namespace platform

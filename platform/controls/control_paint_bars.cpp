// The painting of the bars and small controls: progress, trackbar, up-down, tabs, status
// bar, header, tooltip and toolbar.
#include "platform/controls/control_paint.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/controls/control_paint_helpers.h"
#include "platform/controls/control_window.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"

namespace platform::controls {

// Paints progress bars, trackbars, up-down arrows, tabs, status bars, headers, tooltips and
// toolbars from positions worked out by the controls. Later drawing covers earlier drawing, so the
// order is the layering: the ground first, then edges, then images and text; PaintUpDown needs no
// ground, as its two buttons cover the client. Painters with text call PrepareText before drawing
// it and rely on the font already selected in the context. A pen or clipping region set here is
// taken off the context again before the painter returns.
void PaintFace(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

void PaintProgress(HDC dc, const RECT& client, int filledPerMille) {
    RECT frame = client;
    FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    // The bar lies inside the one-pixel frame: in a client 102 wide, 250 thousandths fill 100 *
    // 250 / 1000 = 25 pixels, from 1 to 26. Multiplying first keeps the fraction that dividing
    // first would lose. The value has to lie between 0 and 1000, or the bar leaves the frame.
    RECT bar{client.left + 1, client.top + 1,
             client.left + 1 + (client.right - client.left - 2) * filledPerMille / 1000,
             client.bottom - 1};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void PaintTrackbar(HDC dc, const RECT& client, const TrackbarLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // A groove 4 pixels thick along the middle of the client; start and end are positions along
    // the bar's own direction. Halving right and bottom relies on a client rectangle that starts
    // at 0.
    RECT channel = look.vertical ? RECT{client.right / 2 - 2, look.channelStart,
                                        client.right / 2 + 2, look.channelEnd}
                                 : RECT{look.channelStart, client.bottom / 2 - 2, look.channelEnd,
                                        client.bottom / 2 + 2};
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int tick : look.ticks) {
        if (look.vertical) {
            // LineTo leaves out its end point, so a tick is 3 pixels long: in a client 30 wide it
            // covers 26, 27 and 28.
            MoveToEx(dc, client.right - 4, tick, nullptr);
            LineTo(dc, client.right - 1, tick);
        } else {
            MoveToEx(dc, tick, client.bottom - 4, nullptr);
            LineTo(dc, tick, client.bottom - 1);
        }
    }
    // A pen still selected in a context cannot be deleted, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    // Drawn after the groove and the ticks, so the thumb lies on top of them.
    RECT thumb = look.thumb;
    DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
    if (look.focused) {
        RECT focus = client;
        DrawFocusRect(dc, &focus);
    }
}

void PaintUpDown(HDC dc, const RECT& client, bool horizontal) {
    RECT first = client;
    RECT second = client;
    if (horizontal) {
        // Both halves share this edge, so there is neither gap nor overlap; an odd pixel goes to
        // the second half, as 17 splits into 8 and 9.
        first.right = second.left = (client.left + client.right) / 2;
    } else {
        first.bottom = second.top = (client.top + client.bottom) / 2;
    }
    DrawFrameControl(dc, &first, DFC_SCROLL, horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP);
    DrawFrameControl(dc, &second, DFC_SCROLL, horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
}

void PaintTabs(HDC dc, const RECT& client, const TabLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT display = look.display;
    // The page's edge comes before the tabs, so that a tab reaching down to it covers it.
    DrawEdge(dc, &display, EDGE_RAISED, BF_RECT);
    PrepareText(dc, COLOR_BTNTEXT);
    int imageWidth = 0;
    int imageHeight = 0;
    if (look.images != nullptr) {
        ImageList_GetIconSize(look.images, &imageWidth, &imageHeight);
    }
    // The clipping applies to the tabs alone. The saved state brings back the old region, along
    // with the text colour and mode, once they are drawn.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, client.left, client.top, look.tabsRight, client.bottom);
    for (const TabLook::Tab& tab : look.tabs) {
        RECT rect = tab.rect;
        if (tab.selected) {
            // The selected tab grows over its neighbours: a tab from (10,4) to (60,22) becomes
            // (8,2) to (62,23), one pixel lower than the others.
            InflateRect(&rect, 2, 2);
            rect.bottom -= 1;
        }
        FillRect(dc, &rect, GetSysColorBrush(tab.highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        // No bottom edge, so the tab appears open towards the page.
        DrawEdge(dc, &rect, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        RECT label = rect;
        if (tab.image >= 0 && look.images != nullptr) {
            // Measured from the tab's own rectangle and not from the grown one, so selecting a tab
            // does not move its image sideways.
            const int x = tab.rect.left + 6;
            ImageList_Draw(look.images, tab.image, dc, x,
                           (rect.top + rect.bottom - imageHeight) / 2, ILD_NORMAL);
            // The text is centred in what remains right of the image, not in the whole tab.
            label.left = x + imageWidth;
        }
        PrepareText(dc, tab.highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        DrawLabel(dc, tab.text, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (look.flatSeparators && !tab.selected) {
            // An etched line at the right end of the tab, 3 pixels short of its top and bottom.
            RECT line{tab.rect.right - 1, tab.rect.top + 3, tab.rect.right + 1,
                      tab.rect.bottom - 3};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        }
        if (tab.selected && look.focused) {
            // Works on the loop's copy as the last step for this tab; nothing after it needs the
            // rectangle.
            InflateRect(&rect, -3, -3);
            DrawFocusRect(dc, &rect);
        }
    }
    RestoreDC(dc, saved);
}

void PaintStatusBar(HDC dc, const RECT& client, const StatusBarLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    PrepareText(dc, COLOR_BTNTEXT);
    for (const StatusBarLook::Part& part : look.parts) {
        RECT rect = part.rect;
        // Leaves a strip of the bar's ground above the sunken parts.
        rect.top += 2;
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        // Part texts show an ampersand as it is, since DT_NOPREFIX turns mnemonics off.
        DrawLabel(dc, part.text, RECT{rect.left + 3, rect.top, rect.right - 3, rect.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (look.sizeGrip) {
        // The grip takes the 12 by 12 pixels in the lower right corner and comes after the parts,
        // so it covers the end of a part reaching there.
        RECT grip{client.right - 12, client.bottom - 12, client.right, client.bottom};
        DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_FLAT);
    }
}

void PaintHeader(HDC dc, const RECT& client, const TabLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    PrepareText(dc, COLOR_BTNTEXT);
    for (const TabLook::Tab& title : look.tabs) {
        RECT rect = title.rect;
        // A selected entry means a pressed title here, so it is drawn sunken.
        DrawEdge(dc, &rect, title.selected ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // A title wider than its column ends in an ellipsis, 4 pixels short of the column's edge.
        DrawLabel(dc, title.text, RECT{rect.left + 4, rect.top, rect.right - 4, rect.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

void PaintTooltip(HDC dc, const RECT& client, const std::u16string& text) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_INFOTEXT));
    PrepareText(dc, COLOR_INFOTEXT);
    // A line of the text per line of the tip, the lines centred as a block.
    const std::vector<std::u16string_view> lines = TipLines(text);
    const LONG height = static_cast<LONG>(lines.size()) * kLineHeight;
    // Half of the height left over goes above the block. With more lines than fit, the value falls
    // above the client's top and both ends are cut alike.
    LONG top = client.top + (client.bottom - client.top - height) / 2;
    for (std::u16string_view line : lines) {
        DrawLabel(dc, std::u16string(line),
                  RECT{client.left + 4, top, client.right - 4, top + kLineHeight},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        top += kLineHeight;
    }
}

void PaintToolbar(HDC dc, const RECT& client, const ToolbarLook& look) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    int imageWidth = 0;
    int imageHeight = 0;
    if (look.images != nullptr) {
        ImageList_GetIconSize(look.images, &imageWidth, &imageHeight);
    }
    for (const ToolbarLook::Button& button : look.buttons) {
        RECT rect = button.rect;
        if (button.separator) {
            // A separator is just an etched line in the middle of its rectangle; its other fields
            // are not read.
            const LONG middle = (rect.left + rect.right) / 2;
            RECT line{middle - 1, rect.top + 2, middle + 1, rect.bottom - 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
            continue;
        }
        // Pressed and checked buttons share the sunken edge; the shift below tells a pressed one
        // apart.
        if (button.pressed || button.checked) {
            DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        }
        const LONG shift = button.pressed ? 1 : 0;
        // The content leaves out the drop-down arrow's part, so image and text are centred in what
        // remains. A button from 0 to 50 with an arrow of 10 has its content from 0 to 40.
        RECT content{rect.left + shift, rect.top + shift, rect.right - button.arrowWidth + shift,
                     rect.bottom + shift};
        LONG textLeft = content.left;
        if (button.image >= 0 && look.images != nullptr) {
            // The image goes to the left only when text really stands beside it; otherwise it is
            // centred, as an image 16 wide in a content of 40 starts at 12. In height it is
            // centred too, unless text has to fit below it.
            const int x = look.textBeside && !button.text.empty()
                              ? content.left + 4
                              : (content.left + content.right - imageWidth) / 2;
            const int y = look.textBeside || button.text.empty()
                              ? (content.top + content.bottom - imageHeight) / 2
                              : content.top + 3;
            ImageList_Draw(look.images, button.image, dc, x, y,
                           button.enabled ? ILD_NORMAL : ILD_BLEND50);
            // Used only for text beside the image. Without an image it stays at the content's left
            // edge, so the text starts there.
            textLeft = x + imageWidth;
        }
        if (!button.text.empty()) {
            PrepareText(dc, button.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
            // Text below leaves room for the image height of the list even when this button has no
            // image, so captions line up along the bar. Without an image list that height is 0.
            RECT place = look.textBeside
                             ? RECT{textLeft + 4, content.top, content.right - 2, content.bottom}
                             : RECT{content.left, content.top + 3 + imageHeight, content.right,
                                    content.bottom};
            DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &place,
                      (look.textBeside ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE |
                          DT_END_ELLIPSIS);
        }
        if (button.arrowWidth > 0) {
            // Built from the unshifted rectangle, so the arrow stays in place while the button is
            // pressed.
            RECT arrow{rect.right - button.arrowWidth, rect.top, rect.right, rect.bottom};
            DrawFrameControl(dc, &arrow, DFC_SCROLL,
                             DFCS_SCROLLDOWN | DFCS_FLAT | (button.enabled ? 0 : DFCS_INACTIVE));
        }
    }
}

}  // namespace platform::controls

// The controls' painting: the shared pieces, buttons, statics and edit controls.
#include "platform/controls/control_paint.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/controls/control_paint_helpers.h"
#include "platform/controls/control_window.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/system_metrics.h"
#include "platform/window/window.h"

namespace platform::controls {
namespace {

// Paints push buttons, check boxes, radio buttons, group boxes, statics and edit controls, and
// holds the drawing pieces the other control painters share. PaintControl opens the paint cycle,
// selects the control's font and hands the context with the client rectangle to a painter; the
// painter draws everything from its look record and keeps nothing between calls. Text is measured
// and drawn with whatever font the context holds, so the font has to be selected first. Where the
// parent supplied a brush, an enabled control (push buttons apart) keeps the text colour found on
// the context; otherwise PrepareText sets a system colour.
constexpr int kCheckBoxSize = 13;

}  // namespace

// Both settings stay on the context until changed, so a painter that switches colour between items
// has to set it again. Transparent mode keeps the ground already filled visible between the
// letters.
void PrepareText(HDC dc, int colorIndex) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(colorIndex));
}

// The rectangle is taken by value, so callers can pass a temporary and DrawTextW works on a copy.
// Unless the format holds DT_NOPREFIX, an ampersand in the text is taken as a mnemonic mark.
void DrawLabel(HDC dc, const std::u16string& text, RECT rect, UINT format) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// The width holds for the font selected in the context at the time of the call. The size starts at
// zero, so a failed measurement gives 0.
int TextWidthIn(HDC dc, std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// True covers the grey band of an unfocused control as well as the highlight, so a caller has to
// look at the focus too before it switches to highlight text.
bool FillSelection(HDC dc, const RECT& rect, bool focused, bool showAlways) {
    if (!focused && !showAlways) {
        return false;
    }
    FillRect(dc, &rect, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    return true;
}

// BeginPaint also validates the update region; without it WM_PAINT would keep coming. The painter
// runs before this function returns, so it may capture the caller's locals by reference.
void PaintControl(HWND window, const std::function<void(HDC, const RECT&)>& painter) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    const auto font = reinterpret_cast<HGDIOBJ>(GetWindowLongPtrW(window, kFontWord));
    SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT client{};
    // The painter gets the whole client area, not just the invalid part; the clipping set up by
    // BeginPaint limits what reaches the screen.
    GetClientRect(window, &client);
    painter(dc, client);
    EndPaint(window, &paint);
}

void PaintButton(HDC dc, const RECT& client, const ButtonLook& look) {
    const HBRUSH background =
        look.background != nullptr ? look.background : GetSysColorBrush(COLOR_BTNFACE);
    // A group box leaves its inside to the controls it holds and to what lies beneath.
    if (look.kind != BS_GROUPBOX) {
        FillRect(dc, &client, background);
    }
    // An owner-draw button that gets here is painted as a plain push button. Push buttons keep the
    // system text colours even when the parent gave a brush, because their text lies on the drawn
    // face and not on that brush.
    const bool pushButton =
        look.kind == BS_PUSHBUTTON || look.kind == BS_DEFPUSHBUTTON || look.kind == BS_OWNERDRAW;
    // Setting the mode alone leaves the parent's text colour in place. A disabled button takes the
    // other branch, so that its text turns grey whatever the parent chose.
    if (look.enabled && !pushButton && look.background != nullptr) {
        SetBkMode(dc, TRANSPARENT);  // in the colour the parent chose
    } else {
        PrepareText(dc, look.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
    const UINT inactive = look.enabled ? 0 : DFCS_INACTIVE;
    switch (look.kind) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
        case BS_OWNERDRAW: {
            RECT face = client;
            // The dark frame takes the outermost pixel and the face shrinks inside it: a client of
            // 75 by 23 leaves a face from (1,1) to (74,22).
            if (look.kind == BS_DEFPUSHBUTTON) {
                FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
                InflateRect(&face, -1, -1);
            }
            DrawFrameControl(dc, &face, DFC_BUTTON,
                             DFCS_BUTTONPUSH | inactive | (look.pushed ? DFCS_PUSHED : 0));
            // Moved after the face is drawn, so the text or icon shifts by a pixel while the
            // button's outline stays put.
            if (look.pushed) {
                OffsetRect(&face, 1, 1);
            }
            if (look.icon == nullptr) {
                DrawLabel(dc, look.text, face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            } else {
                // A disabled icon button shows the icon's disabled (etched) form.
                const int size = GetSystemMetrics(SM_CXSMICON);
                // The icon is square and centred in the face: with a face from 0 to 75 and a size
                // of 16, it starts at (75 - 16) / 2 = 29.
                DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(look.icon), 0,
                           face.left + (face.right - face.left - size) / 2,
                           face.top + (face.bottom - face.top - size) / 2, size, size,
                           DST_ICON | (look.enabled ? DSS_NORMAL : DSS_DISABLED));
            }
            if (look.focused) {
                // Taken from the client and not from the face, so the focus rectangle does not
                // move with a pressed button's content.
                RECT focus = client;
                InflateRect(&focus, -4, -4);
                DrawFocusRect(dc, &focus);
            }
            return;
        }
        case BS_GROUPBOX: {
            RECT frame = client;
            // The frame starts half a text line down, so that its top edge runs behind the middle
            // of the caption.
            frame.top += kLineHeight / 2;
            DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
            if (look.text.empty()) {
                return;
            }
            // The gap leaves 2 pixels on either side of the caption: a text 40 wide gets a gap
            // from 8 to 52 and is drawn from 10 to 50.
            RECT title{client.left + 8, client.top,
                       client.left + 8 + TextWidthIn(dc, look.text) + 4, client.top + kLineHeight};
            // Wipes the etched line behind the caption, so it has to come after DrawEdge and
            // before the text.
            FillRect(dc, &title, background);
            DrawLabel(dc, look.text, RECT{title.left + 2, title.top, title.right, title.bottom},
                      DT_LEFT | DT_SINGLELINE);
            return;
        }
        // Kinds not named above land here and are drawn as a check box unless they are one of the
        // two radio kinds.
        default: {
            const bool radio = look.kind == BS_RADIOBUTTON || look.kind == BS_AUTORADIOBUTTON;
            const bool threeState = look.kind == BS_3STATE || look.kind == BS_AUTO3STATE;
            // Centres the box in the height: in a client 20 high it runs from (20 - 13) / 2 = 3 to
            // 16.
            const LONG top = client.top + (client.bottom - client.top - kCheckBoxSize) / 2;
            RECT box{client.left, top, client.left + kCheckBoxSize, top + kCheckBoxSize};
            UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
            // The third state replaces the box type instead of adding to it. A two-state button
            // whose check is BST_INDETERMINATE matches neither branch and is drawn unchecked.
            if (threeState && look.check == BST_INDETERMINATE) {
                state = DFCS_BUTTON3STATE | DFCS_CHECKED;
            } else if (look.check == BST_CHECKED) {
                state |= DFCS_CHECKED;
            }
            DrawFrameControl(dc, &box, DFC_BUTTON,
                             state | inactive | (look.pushed ? DFCS_PUSHED : 0));
            RECT text{box.right + 4, client.top, client.right, client.bottom};
            DrawLabel(dc, look.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (look.focused) {
                // Surrounds the text, not the box, and stops at the client's edge: text from 17
                // with a width of 60 gives 16 to 78, or 16 to 70 in a client 70 wide.
                RECT focus{text.left - 1, text.top,
                           std::min<LONG>(text.right, text.left + TextWidthIn(dc, look.text) + 1),
                           text.bottom};
                DrawFocusRect(dc, &focus);
            }
            return;
        }
    }
}

void PaintStatic(HDC dc, const RECT& client, const StaticLook& look) {
    // The type is a number in the low bits, compared as a whole; SS_SUNKEN and SS_NOPREFIX are
    // separate bits and are tested on the full style.
    const DWORD kind = look.style & SS_TYPEMASK;
    RECT area = client;
    switch (kind) {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT: {
            // The names say black, grey and white, but the colours come from the system palette
            // and follow the user's scheme.
            const int color = kind == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                              : kind == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                    : COLOR_WINDOW;
            FillRect(dc, &area, GetSysColorBrush(color));
            return;
        }
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME: {
            const int color = kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                              : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                     : COLOR_WINDOW;
            FrameRect(dc, &area, GetSysColorBrush(color));
            return;
        }
        case SS_ETCHEDHORZ:
            // A single etched line along the top edge, however tall the control is.
            DrawEdge(dc, &area, EDGE_ETCHED, BF_TOP);
            return;
        case SS_ETCHEDVERT:
            DrawEdge(dc, &area, EDGE_ETCHED, BF_LEFT);
            return;
        case SS_ETCHEDFRAME:
            DrawEdge(dc, &area, EDGE_ETCHED, BF_RECT);
            return;
        default:
            break;
    }
    FillRect(dc, &area,
             look.parentBrush != nullptr ? look.parentBrush : GetSysColorBrush(COLOR_BTNFACE));
    if ((look.style & SS_SUNKEN) != 0) {
        DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
        // Keeps the text or icon off the sunken edge just drawn.
        InflateRect(&area, -1, -1);
    }
    if (kind == SS_ICON) {
        if (look.icon != nullptr) {
            DrawIcon(dc, area.left, area.top, look.icon);
        }
        return;
    }
    // With a parent brush, an enabled static keeps both the text colour and the background mode
    // the parent set; the mode is not forced to transparent here.
    if (look.parentBrush == nullptr || !look.enabled) {
        PrepareText(dc, look.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    }
    UINT format = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    // The two no-wrap kinds stay on one line; other text kinds wrap at word breaks within the
    // area.
    format |= kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
    if ((look.style & SS_NOPREFIX) != 0) {
        format |= DT_NOPREFIX;
    }
    DrawLabel(dc, look.text, area, format);
}

void PaintEdit(HDC dc, const RECT& client, const EditLook& look) {
    // Read-only and disabled edits share the grey ground, but only a disabled one gets grey text.
    const bool grey = !look.enabled || (look.style & ES_READONLY) != 0;
    FillRect(dc, &client,
             look.background != nullptr ? look.background
                                        : GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (look.enabled && look.background != nullptr) {
        SetBkMode(dc, TRANSPARENT);  // in the colour the parent chose
    } else {
        PrepareText(dc, look.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    }
    const bool multiLine = (look.style & ES_MULTILINE) != 0;
    const bool showSelection = look.focused || (look.style & ES_NOHIDESEL) != 0;
    // Each shown line: its start in the text and its length.
    std::size_t start = 0;
    int row = 0;
    // A one-line edit passes once, since its end is never searched for. Several lines are split at
    // CR LF: "ab\r\ncd" gives 0 to 2, then 4 to 6. A text ending in CR LF yields a last empty
    // line, where the caret can stand.
    for (;;) {
        const std::size_t end = multiLine ? look.text.find(u"\r\n", start) : std::u16string::npos;
        const std::size_t stop = end == std::u16string::npos ? look.text.size() : end;
        const int y = client.top + 1 + (multiLine ? (row - look.scroll) * kLineHeight : 0);
        // For one line, scroll counts characters. The limit keeps the length from wrapping below
        // zero: "hello" scrolled by 7 starts at 5 and shows nothing.
        const std::size_t first = multiLine ? start : std::min<std::size_t>(look.scroll, stop);
        const std::u16string_view line(look.text.data() + first, stop - first);
        // Lines above the scroll position are walked but not drawn, because a line's start is
        // known only from the lines before it.
        if (!multiLine || row >= look.scroll) {
            const int x = client.left + 1;
            TextOutW(dc, x, y, line.data(), static_cast<int>(line.size()));
            const auto lineStart = static_cast<int>(first);
            // Cuts the selection to this line. In "ab\r\ncd" a selection from 1 to 5 gives 1 to 2
            // on the first line ("b") and 0 to 1 on the second ("c"). The start must not exceed
            // the end, or nothing is marked.
            const int from =
                std::clamp(look.selectionStart - lineStart, 0, static_cast<int>(line.size()));
            const int to =
                std::clamp(look.selectionEnd - lineStart, 0, static_cast<int>(line.size()));
            if (showSelection && from < to) {
                RECT selected{x + TextWidthIn(dc, line.substr(0, static_cast<std::size_t>(from))),
                              y, x + TextWidthIn(dc, line.substr(0, static_cast<std::size_t>(to))),
                              y + kLineHeight};
                // Inverts text and ground together, so it has to follow TextOutW.
                InvertRect(dc, &selected);
            }
            // Both ends count, so the caret can stand behind the last character. An offset between
            // CR and LF belongs to no line and shows no caret.
            if (look.focused && look.caret >= lineStart &&
                look.caret <= lineStart + static_cast<int>(line.size())) {
                const int caretX =
                    x + TextWidthIn(
                            dc, line.substr(0, static_cast<std::size_t>(look.caret - lineStart)));
                RECT caret{caretX, y, caretX + 1, y + kLineHeight};
                InvertRect(dc, &caret);
            }
        }
        if (end == std::u16string::npos || y > client.bottom) {
            break;
        }
        // Steps over the two characters of the line break.
        start = end + 2;
        ++row;
    }
}

}  // namespace platform::controls

// Where the bars, their controls, the status panes and the open popups go.
#include <algorithm>

#include "platform/commandbars/bar_metrics.h"
#include "platform/commandbars/command_bars.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/popup_placement.h"
#include "platform/window/window.h"

namespace platform {

HFONT BarFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The bold font is created on the first call and kept in a function-local static, so later calls
// return the same handle. Callers share it and must not delete it.
HFONT BarBoldFont() {
    static const HFONT bold = [] {
        LOGFONTW request{};
        GetFontRequest(BarFont(), &request);
        request.lfWeight = FW_BOLD;
        return CreateFontIndirectW(&request);
    }();
    return bold;
}

// Measures in a memory device context of its own, so layout can run outside painting and without a
// window. If the measuring call fails, the result is a zero size.
SIZE MeasureBarText(const std::u16string& text, HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size) == FALSE) {
        size = SIZE{};
    }
    // The font goes back out of the context before the context is deleted, because the shared font
    // outlives this call.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return size;
}

int BarTextHeight() {
    return MeasureBarText(u"Ag").cy;
}

// The picture gets the button less 7 pixels across and 6 down, and at least 1 by 1: a 23 by 22
// button leaves 16 by 16.
SIZE PictureArea(const CommandBar& bar) {
    return SIZE{std::max<LONG>(1, bar.buttonSize.cx - 7), std::max<LONG>(1, bar.buttonSize.cy - 6)};
}

// A null result is a normal answer. LayoutRow then makes the button wide enough for its caption,
// and PaintButton draws the caption whatever the style.
HICON ButtonPicture(const CommandBarControl& control, const ImageManager& images) {
    if (control.iconId == 0 || control.style == BarButtonStyle::Caption) {
        return nullptr;
    }
    return images.GetIcon(control.iconId);
}

namespace {

// Runs before each layout pass, so a control that the pass skips is left with an empty rectangle.
// PtInRect finds no point in an empty rectangle, so HitTest cannot return such a control.
void ClearRects(CommandBar& bar) {
    bar.customizeRect = RECT{};
    bar.controlsHidden = false;
    for (int at = 0; at < bar.GetCount(); ++at) {
        bar.GetAt(at)->rect = RECT{};
    }
}

// Lays a menu bar or toolbar out from the top-left corner; returns its height.
int LayoutRow(CommandBar& bar, const RECT& client, int top, const ImageManager& images) {
    const bool menu = bar.GetType() == CommandBarType::MenuBar;
    const int height = menu ? BarTextHeight() + 6 : bar.buttonSize.cy + 4;
    int x = client.left + 2;
    // A toolbar's controls end before its customise button, which stays inside the client.
    const int limit = client.right - 4 - kCustomizeButtonWidth;
    int end = x;  // the right edge of the last control placed
    ClearRects(bar);
    for (int at = 0; at < bar.GetCount(); ++at) {
        CommandBarControl& control = *bar.GetAt(at);
        if (!control.visible) {
            continue;
        }
        // The gap moves x but not `end`. If the control after the gap does not fit, the customise
        // button still sits right behind the last control placed.
        if (control.beginGroup && !menu) {
            x += kToolbarSeparatorWidth;
        }
        int width = bar.buttonSize.cx;
        const std::u16string shown = DisplayCaption(control.caption);
        if (menu) {
            width = MeasureBarText(shown).cx + 2 * kMenuBarItemPadding;
        } else if (control.GetType() == BarControlType::Edit ||
                   control.GetType() == BarControlType::ComboBox) {
            width = control.width;
        } else if (control.style == BarButtonStyle::Caption ||
                   control.style == BarButtonStyle::IconAndCaption ||
                   (ButtonPicture(control, images) == nullptr && !shown.empty())) {
            // With 23-pixel buttons and a caption 40 pixels wide, an icon-and-caption button gets
            // 19 + 40 + 10 = 69 pixels and a caption-only one 0 + 40 + 10 = 50. A short caption
            // never makes the button narrower than buttonSize.cx.
            const int icon = control.style == BarButtonStyle::Caption ? 0 : bar.buttonSize.cx - 4;
            width = std::max(bar.buttonSize.cx, icon + MeasureBarText(shown).cx + 10);
        }
        // Once one control fails to fit, controlsHidden keeps out the later ones too, so a narrow
        // control cannot slip in ahead of a wider one that was left out. Menu bars skip this test
        // and may run past the client's right edge.
        if (!menu && (bar.controlsHidden || x + width > limit)) {
            // No room: this control and those after it keep empty rectangles.
            bar.controlsHidden = true;
            continue;
        }
        const int controlHeight = menu ? height : bar.buttonSize.cy;
        // Centres the control in the row. For a toolbar with buttons 22 high, the row is 26 high
        // and the control spans top + 2 to top + 24.
        control.rect = RECT{x, top + (height - controlHeight) / 2, x + width,
                            top + (height + controlHeight) / 2};
        x += width;
        end = x;
    }
    if (!menu) {
        bar.customizeRect =
            RECT{end + 2, top + (height - bar.buttonSize.cy) / 2, end + 2 + kCustomizeButtonWidth,
                 top + (height + bar.buttonSize.cy) / 2};
    }
    return height;
}

// Works in two passes, because a stretching pane's width depends on the sum of all the fixed ones,
// including those after it.
void LayoutStatusBar(StatusBarPanes& status, const RECT& client) {
    const int height = BarTextHeight() + 8;
    status.rect = RECT{client.left, client.bottom - height, client.right, client.bottom};
    int fixed = 0;
    for (int at = 0; at < status.GetCount(); ++at) {
        StatusBarPane& pane = *status.GetPane(at);
        // The width measured from the sample is stored in the pane, so later layouts find it
        // nonzero and don't measure again.
        if (pane.width == 0 && !pane.sample.empty()) {
            pane.width = MeasureBarText(pane.sample).cx + kStatusPanePadding;
        }
        if ((pane.style & SBPS_STRETCH) == 0) {
            fixed += pane.width + 2;
        }
    }
    // The 4 covers the left margin and the gap after the stretching pane. In a client 400 wide
    // with fixed panes of 60 and 80, `fixed` is 144 and the stretching pane gets 252. In a client
    // too narrow this is 0, and minWidth decides.
    const int stretch = std::max(0, static_cast<int>(client.right - client.left) - fixed - 4);
    int x = client.left + 2;
    for (int at = 0; at < status.GetCount(); ++at) {
        StatusBarPane& pane = *status.GetPane(at);
        const int width =
            (pane.style & SBPS_STRETCH) != 0 ? std::max(stretch, pane.minWidth) : pane.width;
        pane.rect = RECT{x, status.rect.top + 2, x + width, status.rect.bottom - 1};
        x += width + 2;
    }
}

}  // namespace

// Stacks the visible bars downwards in the order of bars_, takes the status bar off the bottom and
// returns what is left of the client area.
RECT CommandBars::RecalcLayout(const RECT& client) {
    DropRemovedPopups();
    RECT rest = client;
    for (const auto& bar : bars_) {
        if (!bar->visible) {
            // A hidden bar gives up its rectangles too, so none remain from when it was last
            // shown.
            bar->rect = RECT{};
            ClearRects(*bar);
            continue;
        }
        const int height = LayoutRow(*bar, client, rest.top, images_);
        bar->rect = RECT{client.left, rest.top, client.right, rest.top + height};
        rest.top += height;
    }
    if (statusBar_.visible) {
        LayoutStatusBar(statusBar_, client);
        rest.bottom = statusBar_.rect.top;
    }
    // Only popups that hang directly from a menu bar item are placed again, from the item's
    // rectangle. This has to follow the loop over the bars, which may just have moved that
    // rectangle.
    for (const PopupLevel& level : open_) {
        const CommandBarControl* owner = level.bar->GetOwnerControl();
        if (owner != nullptr && owner->GetParent() == menuBar_) {
            LayoutPopup(*level.bar, POINT{owner->rect.left, owner->rect.bottom}, 0, owner->rect);
        }
    }
    SyncPopupWindows();
    return rest;
}

// Measures the visible controls to get the popup's size, aligns that size to `origin`, moves it
// onto the screen and only then places the controls. All rectangles are in the owner's client
// coordinates.
void CommandBars::LayoutPopup(CommandBar& bar, POINT origin, UINT flags, const RECT& anchor) {
    const int lineHeight = BarTextHeight() + 8;
    int textWidth = 0;
    int shortcutWidth = 0;
    int height = 4;
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        if (!control.visible) {
            continue;
        }
        // A default item is measured in bold because PaintPopup draws it in bold; in the normal
        // font its width could come out too small.
        textWidth =
            std::max(textWidth,
                     static_cast<int>(MeasureBarText(DisplayCaption(control.caption),
                                                     control.isDefault ? BarBoldFont() : BarFont())
                                          .cx));
        // Shortcuts form a column of their own, so the popup has room for the widest caption
        // beside the widest shortcut, even when they belong to different items.
        shortcutWidth = std::max(
            shortcutWidth, static_cast<int>(MeasureBarText(ShortcutText(control.caption)).cx));
        height += lineHeight + (control.beginGroup ? kPopupSeparatorHeight : 0);
    }
    const int shortcutRoom = shortcutWidth > 0 ? kPopupShortcutGap + shortcutWidth : 0;
    const int width = std::min(kMaxPopupWidth, kPopupTextIndent + textWidth + shortcutRoom +
                                                   kPopupArrowRoom + kPopupFrameRoom);
    int left = origin.x;
    int top = origin.y;
    // Without an alignment flag, `origin` is the top-left corner. With origin.x 300 and a width of
    // 120, centring gives a left edge of 240 and right alignment 180.
    if ((flags & TPM_CENTERALIGN) != 0) {
        left -= width / 2;
    } else if ((flags & TPM_RIGHTALIGN) != 0) {
        left -= width;
    }
    if ((flags & TPM_VCENTERALIGN) != 0) {
        top -= height / 2;
    } else if ((flags & TPM_BOTTOMALIGN) != 0) {
        top -= height;
    }
    bar.rect = KeepOnScreen(RECT{left, top, left + width, top + height}, anchor);
    // The popup may have been moved, so the controls are placed from bar.rect and not from the
    // position first asked for.
    left = bar.rect.left;
    int y = bar.rect.top + 2;
    ClearRects(bar);
    for (int at = 0; at < bar.GetCount(); ++at) {
        CommandBarControl& control = *bar.GetAt(at);
        if (!control.visible) {
            continue;
        }
        // The gap lies above the control and outside its rectangle, so a point in it hits no
        // control. It must match the height added in the measuring loop.
        if (control.beginGroup) {
            y += kPopupSeparatorHeight;
        }
        control.rect = RECT{left + 2, y, left + width - 2, y + lineHeight};
        y += lineHeight;
    }
}

// KeepPopupOnScreen is given screen coordinates, while the bars use the owner's client
// coordinates. Both rectangles are therefore shifted by the client origin and the result is
// shifted back.
RECT CommandBars::KeepOnScreen(const RECT& wanted, const RECT& anchor) const {
    POINT origin{0, 0};
    ClientToScreen(owner_, &origin);
    auto shift = [](const RECT& rect, LONG dx, LONG dy) {
        return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    };
    const RECT placed =
        KeepPopupOnScreen(shift(wanted, origin.x, origin.y), shift(anchor, origin.x, origin.y));
    return shift(placed, -origin.x, -origin.y);
}

// Open popups are searched from the last opened to the first, then the bars, so a popup wins over
// whatever it covers. Disabled controls are returned as well; callers have to check `enabled`
// themselves.
CommandBarControl* CommandBars::HitTest(POINT point) const {
    auto hitIn = [point](const CommandBar& bar) -> CommandBarControl* {
        for (int at = 0; at < bar.GetCount(); ++at) {
            CommandBarControl* control = bar.GetAt(at);
            // PtInRect leaves out the right and bottom edges, so of two controls that share an
            // edge only one matches.
            if (control->visible && PtInRect(&control->rect, point) != FALSE) {
                return control;
            }
        }
        return nullptr;
    };
    for (auto level = open_.rbegin(); level != open_.rend(); ++level) {
        if (CommandBarControl* hit = hitIn(*level->bar)) {
            return hit;
        }
    }
    for (const auto& bar : bars_) {
        if (bar->visible) {
            if (CommandBarControl* hit = hitIn(*bar)) {
                return hit;
            }
        }
    }
    return nullptr;
}

}  // namespace platform

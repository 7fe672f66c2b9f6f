// The tab control: its tabs, their places and scrolling, the selection by clicks and keys,
// images, highlights and tips.
#include "platform/controls/tab_control.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/item_tips.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/dialog_controls.h"

namespace platform::controls {
namespace {

// Keeps a row of tabs with one selected, and answers the messages that change, measure, hit-test
// and paint it. Messages that can move tabs end in Changed, which lays out the row, shows or hides
// the arrows, settles the scrolling and renews the tips. Places are not stored: UnscrolledRects
// measures and lines up the tabs, and TabRects shifts them by first_. Painting and hit testing
// both use TabRects, so they agree. Clicks and arrow keys select through ChangeTo, which asks the
// parent first; TCM_SETCURSEL sets current_ directly.
constexpr int kTabHeight = 21;
constexpr int kTabPadding = 6;
constexpr int kTabImageGap = 3;
constexpr int kDisplayMargin = 4;
constexpr int kTabsLeft = 2;
// The scroll arrows: two squares at the right end of the tab row.
constexpr int kArrowSize = 17;
constexpr UINT kArrowsId = 1;
// Measured before the tabs' texts: its width changes with the font and the measuring context.
constexpr std::u16string_view kProbeText = u"Wg";

// Whoever changes the text must put textWidth back to -1, as Apply does, or the tab keeps the
// width of its old text.
struct Tab {
    std::u16string text;
    // The text's width in the control's font (-1: not measured yet), measured once: the
    // tabs' places are asked for on every change of any tab.
    mutable int textWidth = -1;
    // A negative index means no image, and WidthOf then leaves no room for one.
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

}  // namespace

class TabControl : public ControlWindow {
public:
    TabControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window), tips_(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CREATE:
                if ((StyleOf(window_) & TCS_TOOLTIPS) != 0) {
                    tips_.Create();
                }
                return 0;
            case WM_GETDLGCODE:
                // Without this the dialog manager would use the arrow keys to move between
                // controls, and WM_KEYDOWN would not see Left and Right.
                return DLGC_WANTARROWS;
            case TCM_GETITEMCOUNT:
                return static_cast<LRESULT>(tabs_.size());
            case TCM_INSERTITEMW:
                return Insert(static_cast<int>(wParam), reinterpret_cast<const TCITEMW*>(lParam));
            case TCM_SETITEMW:
                if (!Valid(static_cast<int>(wParam)) || lParam == 0) {
                    return FALSE;
                }
                Apply(tabs_[wParam], *reinterpret_cast<const TCITEMW*>(lParam));
                // A new text or image can change the tab's width, and with it the place of the
                // tabs after it.
                Changed();
                return TRUE;
            case TCM_GETITEMW:
                return Get(static_cast<int>(wParam), reinterpret_cast<TCITEMW*>(lParam));
            case TCM_DELETEITEM:
                if (!Valid(static_cast<int>(wParam))) {
                    return FALSE;
                }
                tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(wParam));
                // Keeps the selection on the same tab. With tab 3 selected, deleting 1 gives 2,
                // deleting 5 leaves 3, and deleting 3 gives -1: no neighbour takes over.
                current_ = current_ == static_cast<int>(wParam)  ? -1
                           : current_ > static_cast<int>(wParam) ? current_ - 1
                                                                 : current_;
                Changed();
                return TRUE;
            case TCM_DELETEALLITEMS:
                tabs_.clear();
                current_ = -1;
                Changed();
                return TRUE;
            case TCM_GETCURSEL:
            case TCM_GETCURFOCUS:
                return current_;
            case TCM_SETCURSEL:
            case TCM_SETCURFOCUS: {
                // The reply is the old selection, or -1 if there was none. An invalid index also
                // gives -1 and leaves the selection alone.
                const int previous = current_;
                if (!Valid(static_cast<int>(wParam))) {
                    return -1;
                }
                current_ = static_cast<int>(wParam);
                ScrollIntoView(current_);
                Redraw();
                return previous;
            }
            case TCM_GETITEMRECT:
                if (!Valid(static_cast<int>(wParam)) || lParam == 0) {
                    return FALSE;
                }
                *reinterpret_cast<RECT*>(lParam) = TabRect(static_cast<int>(wParam));
                return TRUE;
            case TCM_HITTEST: {
                auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
                const int index = info != nullptr ? TabAt(info->pt) : -1;
                if (info != nullptr) {
                    info->flags = index >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
                }
                return index;
            }
            case TCM_ADJUSTRECT: {
                auto* rect = reinterpret_cast<RECT*>(lParam);
                if (rect != nullptr) {
                    // Zero in wParam goes inward to the display area, anything else outward.
                    // Inward, (0, 0, 200, 100) becomes (4, 25, 196, 96), the top moving by 21 + 4
                    // for the tab row; outward undoes exactly that.
                    const int sign = wParam != 0 ? -1 : 1;
                    rect->left += sign * kDisplayMargin;
                    rect->right -= sign * kDisplayMargin;
                    rect->top += sign * (kTabHeight + kDisplayMargin);
                    rect->bottom -= sign * kDisplayMargin;
                }
                return 0;
            }
            case TCM_SETIMAGELIST: {
                // The caller gets the old list back; this class destroys neither list.
                HIMAGELIST previous = std::exchange(images_, reinterpret_cast<HIMAGELIST>(lParam));
                Changed();
                return reinterpret_cast<LRESULT>(previous);
            }
            case TCM_GETIMAGELIST:
                return reinterpret_cast<LRESULT>(images_);
            case TCM_SETMINTABWIDTH: {
                const int previous = minimumWidth_;
                // A negative width becomes 0, which sets no minimum.
                minimumWidth_ = std::max(static_cast<int>(lParam), 0);
                Changed();
                return previous;
            }
            case TCM_HIGHLIGHTITEM:
                if (!Valid(static_cast<int>(wParam))) {
                    return FALSE;
                }
                SetState(static_cast<int>(wParam), TCIS_HIGHLIGHTED,
                         LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
                return TRUE;
            case TCM_SETEXTENDEDSTYLE: {
                // A mask of 0 stands for all bits, so lParam then replaces the whole style.
                const DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
                const DWORD previous = extended_;
                extended_ = (extended_ & ~mask) | (static_cast<DWORD>(lParam) & mask);
                Redraw();
                return static_cast<LRESULT>(previous);
            }
            case TCM_GETEXTENDEDSTYLE:
                return static_cast<LRESULT>(extended_);
            case TCM_GETTOOLTIPS:
                return reinterpret_cast<LRESULT>(tips_.Window());
            case WM_HSCROLL:
                if (LOWORD(wParam) == SB_THUMBPOSITION) {
                    // The high word is read as signed: 0xFFFF is -1, which ScrollTo clamps to 0,
                    // and not 65535.
                    ScrollTo(static_cast<short>(HIWORD(wParam)));
                }
                return 0;
            case WM_NOTIFY:
                // The tooltip asks for a tab's text: the parent answers.
                if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
                    header != nullptr && header->hwndFrom == tips_.Window()) {
                    // lParam goes on unchanged, so the parent fills in the tooltip's own
                    // structure.
                    return SendMessageW(GetParent(window_), WM_NOTIFY, wParam, lParam);
                }
                return 0;
            case WM_NCHITTEST: {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // The message carries screen coordinates, while TabAt works in client coordinates.
                ScreenToClient(window_, &point);
                return TabAt(point) >= 0 ? HTCLIENT : HTTRANSPARENT;
            }
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
                tips_.Relay(message, wParam, lParam);
                return Default(message, wParam, lParam);
            case WM_LBUTTONDOWN: {
                tips_.Relay(message, wParam, lParam);
                if ((StyleOf(window_) & TCS_FOCUSNEVER) == 0) {
                    // The focus is taken before the tab is looked up, so a click on the selected
                    // tab takes it too.
                    SetFocus(window_);
                }
                const int index = TabAt(PointOf(lParam));
                if (index >= 0) {
                    ChangeTo(index);
                }
                return 0;
            }
            case WM_KEYDOWN: {
                NMHDR header{};
                // The parent's reply is not used. Left stops at tab 0 and Right at the last tab,
                // without wrapping; with no selection (-1), Right picks tab 0.
                NotifyParent(window_, TCN_KEYDOWN, header);
                if (wParam == VK_LEFT && current_ > 0) {
                    ChangeTo(current_ - 1);
                } else if (wParam == VK_RIGHT && current_ + 1 < static_cast<int>(tabs_.size())) {
                    ChangeTo(current_ + 1);
                }
                return 0;
            }
            case WM_SIZE:
                Changed();
                return 0;
            case WM_SETFONT:
                // MeasureTexts notices a new font by the probe text's width, which two fonts can
                // share, so the old widths are dropped here.
                for (Tab& tab : tabs_) {
                    tab.textWidth = -1;
                }
                // Changed measures with the font read from kFontWord, so the default handling of
                // WM_SETFONT has to come first.
                Default(message, wParam, lParam);
                Changed();
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                // Paint asks GetFocus whether the control has the focus, so a change of focus
                // needs a repaint.
                Redraw();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(tabs_.size()); }

    // Takes the fields named in the mask and leaves the others alone; a null text counts as empty.
    // The caller must call Changed afterwards, because the layout may depend on the new values.
    static void Apply(Tab& tab, const TCITEMW& item) {
        if ((item.mask & TCIF_TEXT) != 0) {
            std::u16string text = item.pszText != nullptr ? item.pszText : u"";
            if (text != tab.text) {
                tab.text = std::move(text);
                tab.textWidth = -1;
            }
        }
        if ((item.mask & TCIF_IMAGE) != 0) {
            tab.image = item.iImage;
        }
        if ((item.mask & TCIF_PARAM) != 0) {
            tab.param = item.lParam;
        }
        if ((item.mask & TCIF_STATE) != 0) {
            // Bits outside dwStateMask stay: state 3 with mask 2 and value 0 becomes 1.
            tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
        }
    }

    // Returns the new tab's index, or -1 for a null item or a negative index. An index past the
    // end appends: with 3 tabs, index 10 gives 3.
    LRESULT Insert(int index, const TCITEMW* item) {
        if (item == nullptr || index < 0) {
            return -1;
        }
        const int at = std::min(index, static_cast<int>(tabs_.size()));
        Tab tab;
        Apply(tab, *item);
        tabs_.insert(tabs_.begin() + at, std::move(tab));
        // With nothing selected, tab 0 becomes the selection. Otherwise the selection stays on its
        // tab: if that is tab 1, inserting at 0 or 1 moves current_ to 2, and inserting at 2
        // leaves it.
        if (current_ < 0) {
            current_ = 0;
        } else if (current_ >= at) {
            ++current_;
        }
        Changed();
        return at;
    }

    LRESULT Get(int index, TCITEMW* item) const {
        if (!Valid(index) || item == nullptr) {
            return FALSE;
        }
        const Tab& tab = tabs_[static_cast<std::size_t>(index)];
        if ((item->mask & TCIF_TEXT) != 0) {
            CopyText(tab.text, item->pszText, item->cchTextMax);
        }
        if ((item->mask & TCIF_IMAGE) != 0) {
            item->iImage = tab.image;
        }
        if ((item->mask & TCIF_PARAM) != 0) {
            item->lParam = tab.param;
        }
        if ((item->mask & TCIF_STATE) != 0) {
            item->dwState = tab.state & item->dwStateMask;
        }
        return TRUE;
    }

    // The index must be valid. The state has no part in a tab's width, so repainting this one tab
    // is enough and Changed is not needed.
    void SetState(int index, DWORD bit, bool on) {
        DWORD& state = tabs_[static_cast<std::size_t>(index)].state;
        const DWORD changed = on ? state | bit : state & ~bit;
        if (changed != state) {
            state = changed;
            const RECT place = TabRect(index);
            InvalidateRect(window_, &place, TRUE);
        }
    }

    // Gives 0 without a list or when its icon size cannot be read; WidthOf then drops the gap as
    // well.
    int ImageWidth() const {
        int cx = 0;
        int cy = 0;
        return images_ != nullptr && ImageList_GetIconSize(images_, &cx, &cy) ? cx : 0;
    }

    // Measures the texts not measured yet, on one context of the control. A width stays
    // until its text, the font or the way the context measures changes (a probe text's width
    // tells the last); a context that cannot measure gives an estimate that is not kept.
    void MeasureTexts() const {
        HDC dc = GetDC(window_);
        const auto font = reinterpret_cast<HGDIOBJ>(GetWindowLongPtrW(window_, kFontWord));
        SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        // A result of 0 means failure, except for an empty text, which is why empty texts are
        // handled apart below.
        const auto width = [dc](std::u16string_view text) {
            SIZE size{};
            return dc != nullptr && GetTextExtentPoint32W(dc, text.data(),
                                                          static_cast<int>(text.size()), &size)
                       ? static_cast<int>(size.cx)
                       : 0;
        };
        const int probe = width(kProbeText);
        // A failed probe, or one of another width, puts all kept widths in doubt, so every text is
        // measured again.
        if (probe <= 0 || probe != probeWidth_) {
            for (const Tab& tab : tabs_) {
                tab.textWidth = -1;
            }
        }
        probeWidth_ = probe;
        for (const Tab& tab : tabs_) {
            if (tab.textWidth >= 0) {
                continue;
            }
            const int measured = tab.text.empty() ? 0 : width(tab.text);
            // While the probe fails, a text of 5 characters counts as 5 * kCharWidth, so the tabs
            // still get usable places.
            tab.textWidth = probe > 0 && (tab.text.empty() || measured > 0)
                                ? measured
                                : static_cast<int>(tab.text.size()) * kCharWidth;
        }
        ReleaseDC(window_, dc);
        // No real probe width equals -1, so the first call that can measure again throws the
        // estimates away.
        if (probe <= 0) {
            probeWidth_ = -1;
        }
    }

    // A tab's width from its measured text (MeasureTexts first).
    int WidthOf(int index) const {
        const Tab& tab = tabs_[static_cast<std::size_t>(index)];
        const int image = tab.image >= 0 ? ImageWidth() : 0;
        const int text = tab.textWidth;
        // A text 30 wide with an image 16 wide gives 12 + 16 + 3 + 30 = 61, and without the image
        // 42. The gap counts when both are there.
        const int natural =
            2 * kTabPadding + image + (image > 0 && text > 0 ? kTabImageGap : 0) + text;
        return std::max(natural, minimumWidth_);
    }

    // Where the tabs would be with no scrolling: side by side from the left.
    std::vector<RECT> UnscrolledRects() const {
        MeasureTexts();
        std::vector<RECT> rects;
        rects.reserve(tabs_.size());
        LONG left = kTabsLeft;
        for (int index = 0; index < static_cast<int>(tabs_.size()); ++index) {
            // Each tab starts where the one before it ends: widths 42 and 61 give 2 to 44 and 44
            // to 105.
            const LONG right = left + WidthOf(index);
            rects.push_back(RECT{left, 2, right, kTabHeight});
            left = right;
        }
        return rects;
    }

    // Where the tabs are, scrolled by the tabs before the first shown.
    std::vector<RECT> TabRects() const {
        std::vector<RECT> rects = UnscrolledRects();
        // With no tabs even 0 is not a valid index, and there is no left edge to read.
        if (Valid(first_)) {
            // With first_ at 1 and tabs at 2 to 44 and 44 to 105, the shift is 42: the second tab
            // moves to 2 to 63, the first to -40 to 2.
            const LONG shift = rects[static_cast<std::size_t>(first_)].left - kTabsLeft;
            for (RECT& rect : rects) {
                rect.left -= shift;
                rect.right -= shift;
            }
        }
        return rects;
    }

    // The index must be valid, as it is not checked. Each call lays out the whole row, so loops
    // take TabRects once instead.
    RECT TabRect(int index) const { return TabRects()[static_cast<std::size_t>(index)]; }

    // The right end of the room for tabs: left of the arrows while they show.
    LONG TabsRight() const {
        const RECT client = ClientRect(window_);
        return ArrowsShown() ? client.right - 2 * kArrowSize : client.right;
    }

    // Reads the arrows' own style bit; IsWindowVisible would also depend on the parents, and the
    // layout would change while they are hidden.
    bool ArrowsShown() const {
        return arrows_ != nullptr && (GetWindowLongW(arrows_, GWL_STYLE) & WS_VISIBLE) != 0;
    }

    // Tabs scrolled off to the left are not searched, and a point at or beyond TabsRight misses
    // even where a tab runs on under the arrows.
    int TabAt(POINT point) const {
        if (point.x >= TabsRight()) {
            return -1;
        }
        const std::vector<RECT> rects = TabRects();
        for (int index = first_; index < static_cast<int>(tabs_.size()); ++index) {
            if (index >= 0 && Contains(rects[static_cast<std::size_t>(index)], point)) {
                return index;
            }
        }
        return -1;
    }

    // The first tab from which the rest fit, so the farthest scrolling that makes sense.
    int LastFirst(LONG room) const {
        MeasureTexts();
        const int count = static_cast<int>(tabs_.size());
        int first = count - 1;
        LONG width = count > 0 ? WidthOf(count - 1) : 0;
        // Adds tabs from the end while they fit. With widths 42, 61 and 30 and a room of 100, 98
        // can be used: 30 + 61 = 91 fits, 42 more does not, so the result is 1.
        while (first > 0 && width + WidthOf(first - 1) <= room - kTabsLeft) {
            --first;
            width += WidthOf(first);
        }
        return std::max(first, 0);
    }

    // After a change of the tabs or the size: the arrows, the scrolling and the tips follow.
    void Changed() {
        const RECT client = ClientRect(window_);
        // Compared with the full width and not TabsRight, so that the room the arrows take cannot
        // itself cause an overflow.
        const bool overflow = !tabs_.empty() && UnscrolledRects().back().right > client.right;
        if (overflow && arrows_ == nullptr) {
            arrows_ =
                CreateWindowExW(0, UPDOWN_CLASS, u"", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, window_,
                                reinterpret_cast<HMENU>(UINT_PTR{kArrowsId}), nullptr, nullptr);
        }
        if (arrows_ != nullptr) {
            const int height = std::min(kArrowSize, kTabHeight);
            // Must come before the range is set and before ScrollTo, since both depend on whether
            // the arrows are visible. The top, 21 - 17 = 4, puts their lower edge at the bottom of
            // the tab row.
            SetWindowPos(
                arrows_, nullptr, client.right - 2 * kArrowSize, kTabHeight - height,
                2 * kArrowSize, height,
                SWP_NOZORDER | SWP_NOACTIVATE | (overflow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
            SendMessageW(arrows_, UDM_SETRANGE32, 0, overflow ? LastFirst(TabsRight()) : 0);
        }
        // Also pulls first_ back when tabs were removed or the control grew; the rectangles for
        // the tips below need the settled value.
        ScrollTo(overflow ? first_ : 0);
        std::vector<std::pair<UINT_PTR, RECT>> items;
        const std::vector<RECT> rects = TabRects();
        for (int index = std::max(first_, 0); index < static_cast<int>(tabs_.size()); ++index) {
            // A tool's id is its tab's index, and inserting or deleting renumbers the tabs behind,
            // so the whole list is handed over anew.
            items.emplace_back(static_cast<UINT_PTR>(index),
                               rects[static_cast<std::size_t>(index)]);
        }
        tips_.SetItems(items);
        Redraw();
    }

    // Callers may pass any number: it is clamped to 0 up to LastFirst, and to 0 without arrows.
    // The arrows are given the clamped value, so their next step starts from the tab really shown.
    void ScrollTo(int first) {
        const int last = ArrowsShown() ? LastFirst(TabsRight()) : 0;
        first_ = std::clamp(first, 0, last);
        if (arrows_ != nullptr) {
            SendMessageW(arrows_, UDM_SETPOS32, 0, first_);
        }
        Redraw();
    }

    void ScrollIntoView(int index) {
        if (!ArrowsShown() || !Valid(index)) {
            return;
        }
        if (index < first_) {
            ScrollTo(index);
            return;
        }
        const std::vector<RECT> rects = UnscrolledRects();
        const LONG right = rects[static_cast<std::size_t>(index)].right;
        const LONG room = TabsRight();
        int first = first_;
        // Moves on no farther than needed. With four tabs 60 wide, a room of 150 and index 3, the
        // right end 242 becomes 182 from tab 1 and 122 from tab 2, so 2 is chosen. A tab wider
        // than the room ends up first.
        while (first < index &&
               right - (rects[static_cast<std::size_t>(first)].left - kTabsLeft) > room) {
            ++first;
        }
        ScrollTo(first);
    }

    // The way a user's choice becomes the selection. Choosing the selected tab again sends no
    // notification.
    void ChangeTo(int index) {
        if (index == current_) {
            return;
        }
        NMHDR changing{};
        // A non-zero reply refuses the change. current_ still holds the old tab here, so the
        // parent can ask for it.
        if (NotifyParent(window_, TCN_SELCHANGING, changing) != 0) {
            return;
        }
        current_ = index;
        ScrollIntoView(index);
        Redraw();
        NMHDR changed{};
        // Sent last, so a parent that asks for the selection now gets the new tab.
        NotifyParent(window_, TCN_SELCHANGE, changed);
    }

    void Paint(HDC dc, const RECT& client) const override {
        TabLook look{RECT{0, kTabHeight, client.right, client.bottom}, GetFocus() == window_, {}};
        look.images = images_;
        look.flatSeparators = (extended_ & TCS_EX_FLATSEPARATORS) != 0;
        look.tabsRight = TabsRight();
        const std::vector<RECT> rects = TabRects();
        // Starts at the first tab shown; those before it lie left of the row after the shift.
        for (int index = std::max(first_, 0); index < static_cast<int>(tabs_.size()); ++index) {
            const Tab& tab = tabs_[static_cast<std::size_t>(index)];
            look.tabs.push_back(TabLook::Tab{tab.text, rects[static_cast<std::size_t>(index)],
                                             index == current_, tab.image,
                                             (tab.state & TCIS_HIGHLIGHTED) != 0});
        }
        PaintTabs(dc, client, look);
    }

    ItemTips tips_;
    std::vector<Tab> tabs_;
    int current_ = -1;
    int first_ = 0;  // the first tab shown
    HIMAGELIST images_ = nullptr;
    int minimumWidth_ = 0;
    DWORD extended_ = 0;
    // Null until the tabs first overflow; after that Changed shows or hides this child window and
    // does not make it again.
    HWND arrows_ = nullptr;
    // The probe text's width when the texts were last measured (-1: not measured).
    mutable int probeWidth_ = -1;
};

LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<TabControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

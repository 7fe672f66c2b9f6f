// The header control: titles and widths, clicks and divider dragging.
#include "platform/controls/header_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"

namespace platform::controls {
namespace {

// How near a title's right edge a press takes the divider.
constexpr int kDividerReach = 4;

struct HeaderItem {
    std::u16string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
};

}  // namespace

// Keeps the items in display order and turns mouse input into notifications to the parent. A
// button press takes the capture and records the item in tracking_ (divider drag) or pressed_
// (title click), with -1 for none. Moves during a drag change only trackWidth_, and OnButtonUp
// stores the width in the item if the parent agrees. Losing the capture drops the gesture.
class HeaderControl : public ControlWindow {
public:
    HeaderControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case HDM_GETITEMCOUNT:
                return static_cast<LRESULT>(items_.size());
            case HDM_INSERTITEMW: {
                const auto* item = reinterpret_cast<const HDITEMW*>(lParam);
                if (item == nullptr) {
                    return -1;
                }
                // A position past the end appends: with 3 items, 10 becomes 3, and 3 is returned
                // as the real index.
                const int at =
                    std::clamp(static_cast<int>(wParam), 0, static_cast<int>(items_.size()));
                HeaderItem entry;
                Apply(entry, *item);
                items_.insert(items_.begin() + at, std::move(entry));
                Redraw();
                return at;
            }
            case HDM_DELETEITEM:
                if (!Valid(static_cast<int>(wParam))) {
                    return FALSE;
                }
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(wParam));
                Redraw();
                return TRUE;
            case HDM_SETITEMW:
                if (!Valid(static_cast<int>(wParam)) || lParam == 0) {
                    return FALSE;
                }
                Apply(items_[wParam], *reinterpret_cast<const HDITEMW*>(lParam));
                Redraw();
                return TRUE;
            case HDM_GETITEMW:
                return Get(static_cast<int>(wParam), reinterpret_cast<HDITEMW*>(lParam));
            case HDM_GETITEMRECT:
                if (!Valid(static_cast<int>(wParam)) || lParam == 0) {
                    return FALSE;
                }
                *reinterpret_cast<RECT*>(lParam) = ItemRect(static_cast<int>(wParam));
                return TRUE;
            case HDM_HITTEST: {
                auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
                if (info == nullptr) {
                    return -1;
                }
                const auto [index, flags] = HitTest(info->pt);
                info->iItem = index;
                info->flags = flags;
                return index;
            }
            case WM_LBUTTONDOWN:
                OnButtonDown(PointOf(lParam));
                return 0;
            case WM_MOUSEMOVE:
                if (tracking_ >= 0) {
                    // The width runs from the item's left edge to the pointer, so a left edge at
                    // 100 and a pointer at 180 give 80. Dragging left of that edge gives 0 rather
                    // than a negative width.
                    trackWidth_ = std::max<int>(0, PointOf(lParam).x - ItemRect(tracking_).left);
                    Notify(HDN_TRACKW, tracking_, trackWidth_);
                }
                return 0;
            case WM_LBUTTONUP:
                OnButtonUp(PointOf(lParam));
                return 0;
            case WM_LBUTTONDBLCLK: {
                const auto [index, flags] = HitTest(PointOf(lParam));
                if (flags == HHT_ONDIVIDER) {
                    Notify(HDN_DIVIDERDBLCLICKW, index,
                           items_[static_cast<std::size_t>(index)].width);
                }
                return 0;
            }
            case WM_CAPTURECHANGED:
                // Another window taking the capture cancels the drag with the item's width
                // unchanged. ReleaseCapture also causes this message, which OnButtonUp has to
                // allow for.
                tracking_ = pressed_ = -1;
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }

    // Fields the mask leaves out keep their value: the old one for an existing item, the defaults
    // of HeaderItem for a new one. A null text pointer stores an empty title, and a negative width
    // becomes 0.
    static void Apply(HeaderItem& entry, const HDITEMW& item) {
        if ((item.mask & HDI_TEXT) != 0) {
            entry.text = item.pszText != nullptr ? item.pszText : u"";
        }
        if ((item.mask & HDI_WIDTH) != 0) {
            entry.width = std::max(0, item.cxy);
        }
        if ((item.mask & HDI_FORMAT) != 0) {
            entry.format = item.fmt;
        }
        if ((item.mask & HDI_LPARAM) != 0) {
            entry.param = item.lParam;
        }
    }

    // The caller's mask selects what is filled in. For the text the caller also supplies the
    // buffer and its size in cchTextMax.
    LRESULT Get(int index, HDITEMW* item) const {
        if (!Valid(index) || item == nullptr) {
            return FALSE;
        }
        const HeaderItem& entry = items_[static_cast<std::size_t>(index)];
        if ((item->mask & HDI_TEXT) != 0) {
            CopyText(entry.text, item->pszText, item->cchTextMax);
        }
        if ((item->mask & HDI_WIDTH) != 0) {
            item->cxy = entry.width;
        }
        if ((item->mask & HDI_FORMAT) != 0) {
            item->fmt = entry.format;
        }
        if ((item->mask & HDI_LPARAM) != 0) {
            item->lParam = entry.param;
        }
        return TRUE;
    }

    // Positions are not stored but summed from the widths before the item: with widths 50, 30 and
    // 40, item 2 spans 80 to 120. Changing one width therefore moves every later item. The index
    // must be valid.
    RECT ItemRect(int index) const {
        LONG left = 0;
        for (int each = 0; each < index; ++each) {
            left += items_[static_cast<std::size_t>(each)].width;
        }
        return RECT{left, 0, left + items_[static_cast<std::size_t>(index)].width,
                    ClientRect(window_).bottom};
    }

    std::pair<int, UINT> HitTest(POINT point) const {
        for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
            const RECT rect = ItemRect(index);
            // The divider is tested before the title and reaches into the next item. With widths
            // 50 and 30, x from 46 to 54 is the divider of item 0, although 50 to 54 lies within
            // item 1.
            if (std::abs(point.x - rect.right) <= kDividerReach) {
                return {index, HHT_ONDIVIDER};
            }
            if (Contains(rect, point)) {
                return {index, HHT_ONHEADER};
            }
        }
        return {-1, HHT_NOWHERE};
    }

    // The item lives on the stack, so the pointer in the header is good only during the call. The
    // mask announces the width alone. The parent's answer is returned because some callers take
    // nonzero as a refusal.
    LRESULT Notify(UINT code, int index, int width) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        NMHEADERW header{};
        header.iItem = index;
        header.pitem = &item;
        return NotifyParent(window_, code, header.hdr);
    }

    void OnButtonDown(POINT point) {
        const auto [index, flags] = HitTest(point);
        if (flags == HHT_ONDIVIDER) {
            // A nonzero answer refuses the drag, and returning before SetCapture leaves no state
            // to undo.
            if (Notify(HDN_BEGINTRACKW, index, items_[static_cast<std::size_t>(index)].width) !=
                0) {
                return;
            }
            SetCapture(window_);
            tracking_ = index;
            // Starting from the current width means a press and release without a move in between
            // leaves the item as it was.
            trackWidth_ = items_[static_cast<std::size_t>(index)].width;
        } else if (flags == HHT_ONHEADER && (StyleOf(window_) & HDS_BUTTONS) != 0) {
            SetCapture(window_);
            pressed_ = index;
            Redraw();
        }
    }

    void OnButtonUp(POINT point) {
        // The gesture is copied first because ReleaseCapture sends WM_CAPTURECHANGED before it
        // returns, and that handler resets tracking_ and pressed_. Without the copies the release
        // would find no drag or click to finish.
        const int tracked = tracking_;
        const int pressed = pressed_;
        const int width = trackWidth_;
        if (GetCapture() == window_) {
            ReleaseCapture();
        }
        tracking_ = pressed_ = -1;
        // Valid rejects the -1 of "no drag" and also an index that no longer exists because items
        // were deleted during the gesture.
        if (Valid(tracked)) {
            // The parent can refuse the new width with a nonzero answer. The old width then stays
            // and HDN_ITEMCHANGEDW is not sent, but HDN_ENDTRACKW follows either way.
            if (Notify(HDN_ITEMCHANGINGW, tracked, width) == 0) {
                items_[static_cast<std::size_t>(tracked)].width = width;
                Redraw();
                Notify(HDN_ITEMCHANGEDW, tracked, width);
            }
            Notify(HDN_ENDTRACKW, tracked, width);
        } else if (Valid(pressed)) {
            Redraw();
            // A click counts only if the button comes up over the item it went down on, so sliding
            // off the title cancels it. The item's own divider zone still counts, since only the
            // index is compared.
            if (HitTest(point).first == pressed) {
                Notify(HDN_ITEMCLICKW, pressed, items_[static_cast<std::size_t>(pressed)].width);
            }
        }
    }

    // The look is rebuilt from the items on each paint, so a change shows only after Redraw. With
    // pressed_ at -1 no title is marked.
    void Paint(HDC dc, const RECT& client) const override {
        TabLook look{RECT{}, false, {}};
        for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
            look.tabs.push_back(TabLook::Tab{items_[static_cast<std::size_t>(index)].text,
                                             ItemRect(index), index == pressed_});
        }
        PaintHeader(dc, client, look);
    }

    std::vector<HeaderItem> items_;
    int tracking_ = -1;
    int trackWidth_ = 0;
    int pressed_ = -1;
};

LRESULT HeaderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<HeaderControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

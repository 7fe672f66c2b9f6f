// The tab control: its tabs, their places, and the selection by clicks and keys.
#include "platform/controls/tab_control.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/framework/dialog_controls.h"

namespace platform::controls {
namespace {

constexpr int kTabHeight = 21;
constexpr int kTabPadding = 6;
constexpr int kDisplayMargin = 4;

struct Tab {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
};

}  // namespace

class TabControl : public ControlWindow {
public:
    TabControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;
            case TCM_GETITEMCOUNT:
                return static_cast<LRESULT>(tabs_.size());
            case TCM_INSERTITEMW:
                return Insert(static_cast<int>(wParam), reinterpret_cast<const TCITEMW*>(lParam));
            case TCM_SETITEMW:
                return Valid(static_cast<int>(wParam)) && lParam != 0
                           ? (Apply(tabs_[wParam], *reinterpret_cast<const TCITEMW*>(lParam)),
                              Redraw(), TRUE)
                           : FALSE;
            case TCM_GETITEMW:
                return Get(static_cast<int>(wParam), reinterpret_cast<TCITEMW*>(lParam));
            case TCM_DELETEITEM:
                if (!Valid(static_cast<int>(wParam))) {
                    return FALSE;
                }
                tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(wParam));
                current_ = current_ == static_cast<int>(wParam)  ? -1
                           : current_ > static_cast<int>(wParam) ? current_ - 1
                                                                 : current_;
                Redraw();
                return TRUE;
            case TCM_DELETEALLITEMS:
                tabs_.clear();
                current_ = -1;
                Redraw();
                return TRUE;
            case TCM_GETCURSEL:
            case TCM_GETCURFOCUS:
                return current_;
            case TCM_SETCURSEL:
            case TCM_SETCURFOCUS: {
                const int previous = current_;
                if (!Valid(static_cast<int>(wParam))) {
                    return -1;
                }
                current_ = static_cast<int>(wParam);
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
                    const int sign = wParam != 0 ? -1 : 1;
                    rect->left += sign * kDisplayMargin;
                    rect->right -= sign * kDisplayMargin;
                    rect->top += sign * (kTabHeight + kDisplayMargin);
                    rect->bottom -= sign * kDisplayMargin;
                }
                return 0;
            }
            case WM_LBUTTONDOWN: {
                SetFocus(window_);
                const int index = TabAt(PointOf(lParam));
                if (index >= 0) {
                    ChangeTo(index);
                }
                return 0;
            }
            case WM_KEYDOWN: {
                NMHDR header{};
                NotifyParent(window_, TCN_KEYDOWN, header);
                if (wParam == VK_LEFT && current_ > 0) {
                    ChangeTo(current_ - 1);
                } else if (wParam == VK_RIGHT && current_ + 1 < static_cast<int>(tabs_.size())) {
                    ChangeTo(current_ + 1);
                }
                return 0;
            }
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                Redraw();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(tabs_.size()); }

    static void Apply(Tab& tab, const TCITEMW& item) {
        if ((item.mask & TCIF_TEXT) != 0) {
            tab.text = item.pszText != nullptr ? item.pszText : u"";
        }
        if ((item.mask & TCIF_IMAGE) != 0) {
            tab.image = item.iImage;
        }
        if ((item.mask & TCIF_PARAM) != 0) {
            tab.param = item.lParam;
        }
    }

    LRESULT Insert(int index, const TCITEMW* item) {
        if (item == nullptr || index < 0) {
            return -1;
        }
        const int at = std::min(index, static_cast<int>(tabs_.size()));
        Tab tab;
        Apply(tab, *item);
        tabs_.insert(tabs_.begin() + at, std::move(tab));
        if (current_ < 0) {
            current_ = 0;
        } else if (current_ >= at) {
            ++current_;
        }
        Redraw();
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
        return TRUE;
    }

    RECT TabRect(int index) const {
        LONG left = 2;
        for (int each = 0; each < index; ++each) {
            left +=
                TextWidth(window_, tabs_[static_cast<std::size_t>(each)].text) + 2 * kTabPadding;
        }
        return RECT{left, 2,
                    left + TextWidth(window_, tabs_[static_cast<std::size_t>(index)].text) +
                        2 * kTabPadding,
                    kTabHeight};
    }

    int TabAt(POINT point) const {
        for (int index = 0; index < static_cast<int>(tabs_.size()); ++index) {
            if (Contains(TabRect(index), point)) {
                return index;
            }
        }
        return -1;
    }

    void ChangeTo(int index) {
        if (index == current_) {
            return;
        }
        NMHDR changing{};
        if (NotifyParent(window_, TCN_SELCHANGING, changing) != 0) {
            return;
        }
        current_ = index;
        Redraw();
        NMHDR changed{};
        NotifyParent(window_, TCN_SELCHANGE, changed);
    }

    void Paint(HDC dc, const RECT& client) const override {
        TabLook look{RECT{0, kTabHeight, client.right, client.bottom}, GetFocus() == window_, {}};
        for (int index = 0; index < static_cast<int>(tabs_.size()); ++index) {
            look.tabs.push_back(TabLook::Tab{tabs_[static_cast<std::size_t>(index)].text,
                                             TabRect(index), index == current_});
        }
        PaintTabs(dc, client, look);
    }

    std::vector<Tab> tabs_;
    int current_ = -1;
};

LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<TabControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

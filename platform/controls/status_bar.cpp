// The status bar: parts, texts and its place at the bottom of its parent.
#include "platform/controls/status_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"

namespace platform::controls {
namespace {

// Keeps the right edges and texts of the parts, plus a separate simple text, and paints one or the
// other. Messages change this state and ask for a redraw; Paint then builds a fresh description
// from it. Part rectangles come from one function for both painting and SB_GETRECT, so the two
// agree. The bar also places itself, on creation and on each WM_SIZE, by measuring its parent.
constexpr int kStatusBarHeight = 22;

}  // namespace

// edges_ and texts_ always have the same length, at least one: they start with one entry each, and
// SB_SETPARTS, which alone resizes them, refuses zero parts. Paint and WM_SETTEXT index them
// without a check because of this.
class StatusBarControl : public ControlWindow {
public:
    StatusBarControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CREATE:
                FitToParent();
                return 0;
            // The size in the message is ignored; the parent's client area is measured instead, so
            // it does not matter whose size the message carries.
            case WM_SIZE:
                FitToParent();
                return 0;
            case SB_SETPARTS: {
                const auto* edges = reinterpret_cast<const int*>(lParam);
                if (edges == nullptr || wParam == 0 || wParam > kStatusBarMaxParts) {
                    return FALSE;
                }
                // The edges are copied, so the sender's array may go away afterwards. Parts that
                // remain keep their texts, added ones start empty, and the texts of dropped parts
                // are lost.
                edges_.assign(edges, edges + wParam);
                texts_.resize(wParam);
                Redraw();
                return TRUE;
            }
            case SB_GETPARTS: {
                auto* edges = reinterpret_cast<int*>(lParam);
                // Copies no more than the sender asked for or the bar has, but answers with the
                // full count, so a null pointer can be used to ask for the count alone.
                for (std::size_t index = 0;
                     edges != nullptr && index < std::min<std::size_t>(wParam, edges_.size());
                     ++index) {
                    edges[index] = edges_[index];
                }
                return static_cast<LRESULT>(edges_.size());
            }
            case SB_SIMPLE:
                simple_ = wParam != 0;
                Redraw();
                return 0;
            case SB_ISSIMPLE:
                return simple_ ? TRUE : FALSE;
            case SB_SETTEXTW: {
                // Only the low byte names the part; the bits above it are dropped, so 0x0102 means
                // part 2.
                std::u16string* text = TextOf(LOWORD(wParam) & 0xFF);
                if (text == nullptr) {
                    return FALSE;
                }
                const auto* value = reinterpret_cast<const char16_t*>(lParam);
                *text = value != nullptr ? value : u"";
                Redraw();
                return TRUE;
            }
            case SB_GETTEXTW:
            case SB_GETTEXTLENGTHW: {
                const std::u16string* text = TextOf(LOWORD(wParam) & 0xFF);
                if (text == nullptr) {
                    return 0;
                }
                // Without a buffer, SB_GETTEXTW answers with the length, just as SB_GETTEXTLENGTHW
                // does.
                if (message == SB_GETTEXTW && lParam != 0) {
                    return CopyWholeText(*text, lParam);
                }
                return static_cast<LRESULT>(text->size());
            }
            case SB_GETRECT: {
                const int part = static_cast<int>(wParam);
                // PartRect indexes edges_ unchecked, so the part number has to be checked here.
                if (lParam == 0 || part < 0 || part >= static_cast<int>(edges_.size())) {
                    return FALSE;
                }
                *reinterpret_cast<RECT*>(lParam) = PartRect(part);
                return TRUE;
            }
            case WM_SETTEXT:
                texts_[0] = lParam != 0 ? reinterpret_cast<const char16_t*>(lParam) : u"";
                return Default(message, wParam, lParam);
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    // The simple text's number is tested before the parts. The pointer leads into texts_ and must
    // not be kept across SB_SETPARTS, which may move the strings.
    std::u16string* TextOf(WPARAM part) {
        if (part == SB_SIMPLEID) {
            return &simpleText_;
        }
        return part < texts_.size() ? &texts_[part] : nullptr;
    }

    // A part begins where the one before it ends. With edges 100, 250 and -1 in a client area 400
    // wide, the parts span 0 to 100, 100 to 250 and 250 to 400; an edge beyond the client area is
    // cut to its right side.
    RECT PartRect(int part) const {
        const RECT client = ClientRect(window_);
        const LONG left = part == 0 ? 0 : edges_[static_cast<std::size_t>(part - 1)];
        const int edge = edges_[static_cast<std::size_t>(part)];
        return RECT{left, 0, edge < 0 ? client.right : std::min<LONG>(edge, client.right),
                    client.bottom};
    }

    // Along the bottom of the parent's client area, at its width.
    void FitToParent() {
        // MoveWindow can send this window WM_SIZE before it returns, which leads back here; the
        // flag ends that nested call.
        if (fitting_) {
            return;
        }
        fitting_ = true;
        const RECT parent = ClientRect(GetParent(window_));
        // In a parent 300 high the bar's top is at 278.
        MoveWindow(window_, 0, parent.bottom - kStatusBarHeight, parent.right, kStatusBarHeight,
                   TRUE);
        fitting_ = false;
    }

    void Paint(HDC dc, const RECT& client) const override {
        StatusBarLook look{(StyleOf(window_) & SBARS_SIZEGRIP) != 0, {}};
        // Simple mode only hides the parts: their edges and texts stay and show again when it is
        // switched off.
        if (simple_) {
            look.parts.push_back(StatusBarLook::Part{simpleText_, client});
        } else {
            for (int part = 0; part < static_cast<int>(edges_.size()); ++part) {
                look.parts.push_back(
                    StatusBarLook::Part{texts_[static_cast<std::size_t>(part)], PartRect(part)});
            }
        }
        PaintStatusBar(dc, client, look);
    }

    std::vector<int> edges_{-1};
    std::vector<std::u16string> texts_{std::u16string()};
    std::u16string simpleText_;
    bool simple_ = false;
    bool fitting_ = false;
};

LRESULT StatusBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<StatusBarControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

// The trackbar's position, keys, clicks and thumb dragging.
#include "platform/controls/trackbar.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/framework/dialog_controls.h"

namespace platform::controls {
namespace {

// Turns window messages into a position within a range and tells the parent about the user's
// moves. Each path that changes the position clamps it, so low_ <= position_ <= high_ holds
// between messages. The program's messages change the state and redraw without a report, while
// keys, channel clicks and drags change the position first and then send a scroll message. PixelOf
// and PositionAt convert between positions and pixels along one axis, which Vertical picks from
// the window style at each use. Painting, hit testing and dragging share that geometry, so they
// agree on where the thumb is.
constexpr int kThumbLength = 10;
constexpr int kTickRoom = 6;  // beside the thumb, for the tick marks
// More than half of kThumbLength, so the thumb is not cut off at the ends of the range: centred at
// pixel 8 it starts at 8 - 5 = 3.
constexpr int kChannelMargin = 8;

}  // namespace

// Holds the whole state of one trackbar. Pixel values are computed from the current client
// rectangle when needed and not stored, so a change of size needs no update here.
class TrackbarControl : public ControlWindow {
public:
    TrackbarControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;
            case TBM_GETPOS:
                return position_;
            case TBM_GETRANGEMIN:
                return low_;
            case TBM_GETRANGEMAX:
                return high_;
            case TBM_SETPOS:
                // A value outside the range is pulled to the nearer end, and no scroll message
                // goes to the parent.
                position_ = std::clamp(static_cast<int>(lParam), low_, high_);
                Redraw();
                return 0;
            case TBM_SETRANGE:
                // The casts to short keep the sign of each half: a low word of 0xFFF6 becomes -10.
                // Ranges beyond 16 bits need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
                SetRange(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                         static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
                return 0;
            case TBM_SETRANGEMIN:
                SetRange(static_cast<int>(lParam), high_);
                return 0;
            case TBM_SETRANGEMAX:
                SetRange(low_, static_cast<int>(lParam));
                return 0;
            case TBM_SETTICFREQ:
                // At least 1, because the loop in InnerTicks steps by this value and would not end
                // with 0.
                ticFrequency_ = std::max(1, static_cast<int>(wParam));
                Redraw();
                return 0;
            case TBM_SETTIC:
                // The ends are refused too, since Paint and TBM_GETNUMTICS add them on their own.
                if (static_cast<int>(lParam) <= low_ || static_cast<int>(lParam) >= high_) {
                    return FALSE;
                }
                ticks_.insert(static_cast<int>(lParam));
                Redraw();
                return TRUE;
            case TBM_CLEARTICS:
                // Only the ticks set one by one go; the automatic ones are computed from the style
                // and the frequency and stay.
                ticks_.clear();
                if (wParam != 0) {
                    Redraw();
                }
                return 0;
            case TBM_GETNUMTICS:
                // The 2 stands for the ticks at both ends, which InnerTicks leaves out.
                return (StyleOf(window_) & TBS_NOTICKS) != 0
                           ? 0
                           : static_cast<LRESULT>(InnerTicks().size()) + 2;
            case TBM_GETTIC:
            case TBM_GETTICPOS: {
                const std::vector<int> inner = InnerTicks();
                const auto index = static_cast<std::size_t>(wParam);
                if (index >= inner.size()) {
                    return -1;
                }
                return message == TBM_GETTIC ? inner[index] : PixelOf(inner[index]);
            }
            case TBM_SETPAGESIZE:
                return std::exchange(pageSize_, static_cast<int>(lParam));
            case TBM_GETPAGESIZE:
                return pageSize_;
            case TBM_SETLINESIZE:
                return std::exchange(lineSize_, static_cast<int>(lParam));
            case TBM_GETLINESIZE:
                return lineSize_;
            case WM_KEYDOWN:
                OnKey(static_cast<int>(wParam));
                return 0;
            case WM_KEYUP:
                // Key repeat can send many key-downs for one release, so the end is reported once,
                // and only when OnKey handled a key since the last report.
                if (keyMoved_) {
                    keyMoved_ = false;
                    Report(TB_ENDTRACK);
                }
                return 0;
            case WM_LBUTTONDOWN:
                OnButtonDown(PointOf(lParam));
                return 0;
            case WM_MOUSEMOVE:
                if (dragging_) {
                    position_ = PositionAt(PointOf(lParam));
                    Redraw();
                    Report(TB_THUMBTRACK);
                }
                return 0;
            case WM_LBUTTONUP: {
                // The flag is read before the capture is released, because ReleaseCapture sends
                // WM_CAPTURECHANGED at once and that clears dragging_.
                const bool dragged = std::exchange(dragging_, false);
                if (GetCapture() == window_) {
                    ReleaseCapture();
                }
                if (dragged) {
                    Report(TB_THUMBPOSITION);
                }
                Report(TB_ENDTRACK);
                return 0;
            }
            case WM_CAPTURECHANGED:
                dragging_ = false;
                return 0;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                Redraw();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    void Paint(HDC dc, const RECT& client) const override {
        TrackbarLook look{Vertical(), Thumb(), ChannelStart(), ChannelEnd(), GetFocus() == window_,
                          {}};
        if (HasTicks()) {
            look.ticks.push_back(PixelOf(low_));
            for (int value : InnerTicks()) {
                look.ticks.push_back(PixelOf(value));
            }
            look.ticks.push_back(PixelOf(high_));
        }
        PaintTrackbar(dc, client, look);
    }

    bool HasTicks() const { return (StyleOf(window_) & TBS_NOTICKS) == 0; }

    // The ticks between the ends, in order: those set, and the automatic ones.
    std::vector<int> InnerTicks() const {
        std::set<int> values;
        for (int value : ticks_) {
            // ticks_ keeps values that a later range change has put outside, so they are filtered
            // here and show again if the range widens.
            if (value > low_ && value < high_) {
                values.insert(value);
            }
        }
        if ((StyleOf(window_) & TBS_AUTOTICKS) != 0) {
            // With a range of 0 to 100 and a frequency of 20 this adds 20, 40, 60 and 80. The sum
            // is a long long so that stepping past a high_ near the largest int does not overflow.
            for (long long value = static_cast<long long>(low_) + ticFrequency_; value < high_;
                 value += ticFrequency_) {
                values.insert(static_cast<int>(value));
            }
        }
        return std::vector<int>(values.begin(), values.end());
    }

    // The pixel along the channel of a position.
    int PixelOf(int value) const {
        const int span = high_ - low_;
        return ChannelStart() + (span > 0 ? static_cast<int>(static_cast<long long>(value - low_) *
                                                             (ChannelEnd() - ChannelStart()) / span)
                                          : 0);
    }

    bool Vertical() const { return (StyleOf(window_) & TBS_VERT) != 0; }
    int Length() const {
        const RECT client = ClientRect(window_);
        return Vertical() ? client.bottom : client.right;
    }
    int ChannelStart() const { return kChannelMargin; }
    // At least one pixel past the start however small the window is, so PositionAt does not divide
    // by zero.
    int ChannelEnd() const { return std::max(ChannelStart() + 1, Length() - kChannelMargin); }
    // The thumb, beside the ticks when there are some.
    RECT Thumb() const {
        const RECT client = ClientRect(window_);
        const int centre = PixelOf(position_);
        const int room = HasTicks() ? kTickRoom : 0;
        return Vertical() ? RECT{0, centre - kThumbLength / 2, client.right - room,
                                 centre + kThumbLength / 2}
                          : RECT{centre - kThumbLength / 2, 0, centre + kThumbLength / 2,
                                 client.bottom - room};
    }
    // The reverse of PixelOf, rounded to the nearest position by adding half the span. With the
    // channel from 8 to 208 and a range of 0 to 100, pixel 59 gives (51 * 100 + 100) / 200 = 26.
    // Pixels beyond the channel clamp to the ends.
    int PositionAt(POINT point) const {
        const int along = Vertical() ? point.y : point.x;
        const int span = ChannelEnd() - ChannelStart();
        return std::clamp(low_ + ((along - ChannelStart()) * (high_ - low_) + span / 2) / span,
                          low_, high_);
    }

    void SetRange(int low, int high) {
        low_ = low;
        // A high end below the low one is raised to it, which std::clamp requires: a minimum of
        // 150 on the range 0 to 100 gives 150 to 150, with the position at 150.
        high_ = std::max(low, high);
        position_ = std::clamp(position_, low_, high_);
        Redraw();
    }

    void Report(WORD code) const {
        // The message has room for only 16 bits of the position; a parent with a larger range has
        // to ask with TBM_GETPOS.
        SendMessageW(GetParent(window_), Vertical() ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, static_cast<WORD>(position_)),
                     reinterpret_cast<LPARAM>(window_));
    }

    // Takes the wanted position, not a distance. The new position is stored before the report, so
    // a parent that answers by asking TBM_GETPOS already gets it.
    void MoveBy(int target, WORD code) {
        position_ = std::clamp(target, low_, high_);
        Redraw();
        Report(code);
    }

    void OnKey(int key) {
        switch (key) {
            case VK_LEFT:
            case VK_UP:
                MoveBy(position_ - lineSize_, TB_LINEUP);
                break;
            case VK_RIGHT:
            case VK_DOWN:
                MoveBy(position_ + lineSize_, TB_LINEDOWN);
                break;
            case VK_PRIOR:
                MoveBy(position_ - pageSize_, TB_PAGEUP);
                break;
            case VK_NEXT:
                MoveBy(position_ + pageSize_, TB_PAGEDOWN);
                break;
            case VK_HOME:
                MoveBy(low_, TB_TOP);
                break;
            case VK_END:
                MoveBy(high_, TB_BOTTOM);
                break;
            default:
                // Other keys leave before keyMoved_ is set, so their release reports no end of a
                // move.
                return;
        }
        keyMoved_ = true;
    }

    void OnButtonDown(POINT point) {
        SetFocus(window_);
        // The capture is taken for channel clicks as well, so the release arrives here and
        // TB_ENDTRACK is sent even when the mouse has left the window.
        SetCapture(window_);
        if (Contains(Thumb(), point)) {
            // The grab point within the thumb is not kept: the first move centres the thumb on the
            // mouse.
            dragging_ = true;
            return;
        }
        const int along = Vertical() ? point.y : point.x;
        if (along < PixelOf(position_)) {
            MoveBy(position_ - pageSize_, TB_PAGEUP);
        } else {
            MoveBy(position_ + pageSize_, TB_PAGEDOWN);
        }
    }

    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    int lineSize_ = 1;
    int pageSize_ = 20;
    int ticFrequency_ = 1;
    std::set<int> ticks_;  // set by TBM_SETTIC
    bool dragging_ = false;
    bool keyMoved_ = false;
};

LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<TrackbarControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

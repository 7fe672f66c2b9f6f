// The progress bar's position and range.
#include "platform/controls/progress.h"

#include <algorithm>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"

namespace platform::controls {

// Holds a progress bar's range, position and step and answers the PBM_ messages that read or
// change them. Changes of the position go through Move and changes of the range through SetRange;
// both clamp the position and redraw, so low_ <= position_ <= high_ holds between messages. Paint
// turns the position into thousandths of the range.
class ProgressControl : public ControlWindow {
public:
    ProgressControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case PBM_SETRANGE: {
                const LRESULT previous =
                    MAKELPARAM(static_cast<WORD>(low_), static_cast<WORD>(high_));
                // Each half is read as a signed 16-bit number, so 0xFFFF means -1.
                SetRange(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                         static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
                return previous;
            }
            case PBM_SETRANGE32: {
                // The result has room for 16 bits per end, so larger values are cut; PBM_GETRANGE
                // gives them whole.
                const LRESULT previous =
                    MAKELPARAM(static_cast<WORD>(low_), static_cast<WORD>(high_));
                SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
                return previous;
            }
            case PBM_GETRANGE:
                if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
                    *range = PBRANGE{low_, high_};
                }
                return wParam != 0 ? low_ : high_;
            case PBM_SETPOS:
                return Move(static_cast<int>(wParam));
            case PBM_DELTAPOS:
                // The cast to int lets a negative change move the bar back.
                return Move(position_ + static_cast<int>(wParam));
            case PBM_SETSTEP: {
                const int previous = step_;
                step_ = static_cast<int>(wParam);
                return previous;
            }
            case PBM_STEPIT: {
                int next = position_ + step_;
                if (next > high_) {
                    // What goes past the end is carried over to the start: in 0 to 100, a step of
                    // 10 from 95 gives 105 and so 0 + 5 = 5. Reaching 100 exactly doesn't wrap.
                    next = low_ + (next - high_);
                }
                return Move(next);
            }
            case PBM_GETPOS:
                return position_;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    void Paint(HDC dc, const RECT& client) const override {
        // Position 50 in 0 to 200 gives 250. An empty range draws as 0, which avoids dividing by
        // zero.
        PaintProgress(dc, client, high_ > low_ ? (position_ - low_) * 1000 / (high_ - low_) : 0);
    }

    void SetRange(int low, int high) {
        low_ = low;
        // A reversed range shrinks to its lower end, 50 to 20 becoming 50 to 50, because
        // std::clamp needs low_ <= high_.
        high_ = std::max(low, high);
        position_ = std::clamp(position_, low_, high_);
        Redraw();
    }
    int Move(int position) {
        const int previous = position_;
        position_ = std::clamp(position, low_, high_);
        Redraw();
        return previous;
    }

    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    int step_ = 10;
};

LRESULT ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ProgressControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

// The up-down control: its position, range, buddy and arrow clicks.
#include "platform/controls/up_down.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/trackbar.h"
#include "platform/framework/wnd.h"

namespace platform::controls {

// Keeps a position within a range and steps it while an arrow is held down. A press or a repeat
// timer leads to Step, which takes in what was typed into the buddy, asks the parent, stores the
// new position through SetPosition, which also writes the buddy's text, and then tells the parent.
// Messages that set the range or the position go through SetPosition too, but send the parent no
// scroll message. A press lasts as long as the mouse capture: losing it stops the timer and clears
// direction_.
class UpDownControl : public ControlWindow {
public:
    UpDownControl(HWND window, const CREATESTRUCTW&) : ControlWindow(window) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CREATE:
                // The buddy is the control made just before this one: a dialog places each
                // item it makes after the others, so while this one is being made, that
                // control is the last sibling.
                if ((StyleOf(window_) & UDS_AUTOBUDDY) != 0) {
                    HWND last = GetWindow(window_, GW_HWNDLAST);
                    // When this window is itself the last sibling there is no earlier control to
                    // take, and it stays without a buddy.
                    SetBuddy(last != window_ ? last : nullptr);
                }
                return 0;
            case UDM_SETRANGE:
                // The minimum travels in the high word and the maximum in the low one. The casts
                // to short keep the sign, so 0xFFFF is read as -1.
                SetRange(static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))),
                         static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
                return 0;
            case UDM_SETRANGE32:
                SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
                return 0;
            case UDM_GETRANGE:
                return MAKELPARAM(static_cast<WORD>(maximum_), static_cast<WORD>(minimum_));
            case UDM_GETRANGE32:
                if (auto* low = reinterpret_cast<int*>(wParam)) {
                    *low = minimum_;
                }
                if (auto* high = reinterpret_cast<int*>(lParam)) {
                    *high = maximum_;
                }
                return 0;
            case UDM_SETPOS:
            case UDM_SETPOS32: {
                const int previous = position_;
                // The position is clamped to the range, while the value returned is the stored one
                // from before, without a look at the buddy's text.
                SetPosition(message == UDM_SETPOS
                                ? static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)))
                                : static_cast<int>(lParam));
                return previous;
            }
            case UDM_GETPOS: {
                const bool valid = ReadBuddy();
                // Only the low 16 bits of the position fit here; UDM_GETPOS32 gives it whole. When
                // the text can't be used, the low word holds the last good position.
                return MAKELPARAM(static_cast<WORD>(position_), valid ? 0 : 1);
            }
            case UDM_GETPOS32: {
                const bool valid = ReadBuddy();
                if (auto* error = reinterpret_cast<BOOL*>(lParam)) {
                    *error = valid ? FALSE : TRUE;
                }
                return position_;
            }
            case UDM_SETBUDDY: {
                HWND previous = buddy_;
                SetBuddy(reinterpret_cast<HWND>(wParam));
                return reinterpret_cast<LRESULT>(previous);
            }
            case UDM_GETBUDDY:
                return reinterpret_cast<LRESULT>(buddy_);
            case UDM_SETACCEL: {
                const auto* given = reinterpret_cast<const UDACCEL*>(lParam);
                // An empty table is refused, and the one in use stays.
                if (given == nullptr || wParam == 0) {
                    return FALSE;
                }
                accel_.assign(given, given + wParam);
                return TRUE;
            }
            case UDM_GETACCEL: {
                auto* out = reinterpret_cast<UDACCEL*>(lParam);
                // Copies no more entries than the caller has room for, but returns the full count,
                // so a call with no room tells how much is needed.
                for (std::size_t index = 0;
                     out != nullptr && index < accel_.size() && index < wParam; ++index) {
                    out[index] = accel_[index];
                }
                return static_cast<LRESULT>(accel_.size());
            }
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                // The direction is fixed at the press; the timer only compares the pointer's place
                // with it.
                direction_ = DirectionAt(PointOf(lParam));
                pressed_ = GetTickCount64();
                SetCapture(window_);
                // The first step comes at once, as if held for 0 milliseconds; the timer then
                // waits the longer first delay before repeating.
                Step(direction_, Increment(0));
                SetTimer(window_, kRepeatTimer, kUpDownFirstDelay, nullptr);
                return 0;
            case WM_TIMER:
                if (wParam == kRepeatTimer && direction_ != 0) {
                    POINT point{};
                    GetCursorPos(&point);
                    ScreenToClient(window_, &point);
                    // With the pointer outside or on the other arrow the step is left out, but the
                    // timer is set again all the same, so stepping resumes when the pointer comes
                    // back.
                    if (Contains(ClientRect(window_), point) && DirectionAt(point) == direction_) {
                        Step(direction_, Increment(GetTickCount64() - pressed_));
                    }
                    // Setting a timer with the same id replaces it, which turns the first delay of
                    // 500 into the repeat delay of 50.
                    SetTimer(window_, kRepeatTimer, kUpDownRepeatDelay, nullptr);
                }
                return 0;
            case WM_LBUTTONUP:
                // Without the capture no press is under way here, so the parent gets no
                // SB_ENDSCROLL.
                if (GetCapture() == window_) {
                    ReleaseCapture();
                    SendMessageW(GetParent(window_),
                                 (StyleOf(window_) & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL,
                                 MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(position_)),
                                 reinterpret_cast<LPARAM>(window_));
                }
                return 0;
            // Reached by releasing the button and also when another window takes the capture, so a
            // press ends in one place.
            case WM_CAPTURECHANGED:
                KillTimer(window_, kRepeatTimer);
                direction_ = 0;
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    void Paint(HDC dc, const RECT& client) const override {
        PaintUpDown(dc, client, (StyleOf(window_) & UDS_HORZ) != 0);
    }

    // The range may run backwards, as it does at first (100 to 0), so comparisons use these two
    // rather than minimum_ and maximum_.
    int Low() const { return std::min(minimum_, maximum_); }
    int High() const { return std::max(minimum_, maximum_); }

    void SetRange(int minimum, int maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
        // Setting the same position again pulls it into the new range and rewrites the buddy's
        // text.
        SetPosition(position_);
    }

    void SetPosition(int position) {
        position_ = std::clamp(position, Low(), High());
        WriteBuddy();
    }

    void SetBuddy(HWND buddy) {
        buddy_ = buddy;
        if (buddy_ == nullptr) {
            return;
        }
        const DWORD style = StyleOf(window_);
        if ((style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0) {
            // The arrows take the buddy's height and sit at its edge, inside its width.
            RECT buddyRect{};
            GetWindowRect(buddy_, &buddyRect);
            POINT origin{buddyRect.left, buddyRect.top};
            // MoveWindow takes parent coordinates. The one origin serves both windows, which
            // relies on their having the same parent.
            ScreenToClient(GetParent(buddy_), &origin);
            const int width = ClientRect(window_).right;
            // A buddy from 100 to 200 with arrows 20 wide becomes 100 to 180 with the arrows at
            // 180 to 200, or, aligned left, 120 to 200 with the arrows at 100 to 120.
            const int buddyWidth = buddyRect.right - buddyRect.left - width;
            const int height = buddyRect.bottom - buddyRect.top;
            const bool right = (style & UDS_ALIGNRIGHT) != 0;
            MoveWindow(buddy_, right ? origin.x : origin.x + width, origin.y, buddyWidth, height,
                       TRUE);
            MoveWindow(window_, right ? origin.x + buddyWidth : origin.x, origin.y, width, height,
                       TRUE);
        }
        WriteBuddy();
    }

    void WriteBuddy() const {
        if (buddy_ != nullptr && (StyleOf(window_) & UDS_SETBUDDYINT) != 0) {
            std::string digits = std::to_string(position_);
            if ((StyleOf(window_) & UDS_NOTHOUSANDS) == 0) {
                // Commas go in from the right, so the places still to come don't shift. The bound
                // leaves out the sign: -123456 becomes -123,456 and not -,123,456.
                for (int at = static_cast<int>(digits.size()) - 3; at > (position_ < 0 ? 1 : 0);
                     at -= 3) {
                    digits.insert(static_cast<std::size_t>(at), ",");
                }
            }
            const std::u16string text(digits.begin(), digits.end());
            SetWindowTextW(buddy_, text.c_str());
        }
    }

    // Takes the position from the buddy's text; false when it is no number in the range.
    bool ReadBuddy() {
        // Without UDS_SETBUDDYINT the text is not the position, so the stored one counts as valid.
        if (buddy_ == nullptr || (StyleOf(window_) & UDS_SETBUDDYINT) == 0) {
            return true;
        }
        std::string digits;
        for (char16_t character : WindowText(buddy_)) {
            if (character != u',') {
                // A character outside ASCII becomes a question mark, which makes the parse below
                // fail instead of being cut down to some digit.
                digits.push_back(character < 0x80 ? static_cast<char>(character) : '?');
            }
        }
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text must be the number: "1,250" has become 1250 and passes if in range, "12a"
        // stops early and fails. On failure position_ is unchanged.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            value < Low() || value > High()) {
            return false;
        }
        position_ = value;
        return true;
    }

    // Toward the maximum (+1) or the minimum (-1): which half of the control the point is on.
    int DirectionAt(POINT point) const {
        const RECT client = ClientRect(window_);
        const bool towardMaximum = (StyleOf(window_) & UDS_HORZ) != 0 ? point.x >= client.right / 2
                                                                      : point.y < client.bottom / 2;
        return towardMaximum ? 1 : -1;
    }

    // The step of an arrow held for that long.
    int Increment(ULONGLONG held) const {
        UINT increment = 1;
        for (const UDACCEL& entry : accel_) {
            // Later entries override earlier ones, so the table is expected in rising order of
            // seconds: held for 2500 ms, the first table gives 5. The widening keeps the product
            // from overflowing 32 bits.
            if (static_cast<ULONGLONG>(entry.nSec) * 1000 <= held) {
                increment = entry.nInc;
            }
        }
        // An increment of 0 still steps by 1.
        return static_cast<int>(std::max(increment, 1u));
    }

    // A step of `amount` toward the maximum (+1) or the minimum (-1).
    void Step(int direction, int amount) {
        // Typed text is taken in first, so the step starts from what the user sees; unusable text
        // leaves the stored position as the start.
        ReadBuddy();
        // In a range from 100 to 0, toward the maximum means down: position 50 and an amount of 1
        // give a delta of -1.
        const int delta = (maximum_ >= minimum_ ? direction : -direction) * amount;
        NMUPDOWN change{};
        change.iPos = position_;
        change.iDelta = delta;
        if (NotifyParent(window_, UDN_DELTAPOS, change.hdr) != 0) {
            return;
        }
        // The delta is read back from the structure, so the parent's handler can change the size
        // of the step.
        int next = position_ + change.iDelta;
        if (next > High() || next < Low()) {
            if ((StyleOf(window_) & UDS_WRAP) == 0) {
                next = std::clamp(next, Low(), High());
            } else {
                // Wrapping lands on the far end and drops the excess: in 0 to 100, 98 plus 5 gives
                // 0, not 2.
                next = next > High() ? Low() : High();
            }
        }
        // At the end of the range nothing has changed, so the parent gets no scroll message.
        if (next == position_) {
            return;
        }
        // Stored before the parent is told, so a handler that asks for the position or reads the
        // buddy gets the new value.
        SetPosition(next);
        SendMessageW(GetParent(window_),
                     (StyleOf(window_) & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position_)),
                     reinterpret_cast<LPARAM>(window_));
    }

    static constexpr UINT_PTR kRepeatTimer = 1;

    HWND buddy_ = nullptr;
    std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
    int direction_ = 0;  // while an arrow is held: its direction
    ULONGLONG pressed_ = 0;
    int minimum_ = 100;
    int maximum_ = 0;
    int position_ = 0;
};

LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<UpDownControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

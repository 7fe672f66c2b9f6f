// The tooltip control: its tools, the relayed mouse and the timers that show and hide it.
#include "platform/controls/tooltip.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/framework/popup_placement.h"
#include "platform/window/window_from_point.h"
#include "platform/window/window_input.h"

namespace platform::controls {
namespace {

// Shows a small text window for the tool under the mouse, driven by relayed mouse messages and
// three timers. A relayed move looks up the tool; when it differs from the current one, the old
// tip is hidden and the show timer starts. When that fires, the text comes from the tool or from a
// TTN_GETDISPINFOW answer, and the tip stays until its time is over, a mouse button is used or the
// pointer leaves. The index current_ outlives the tip, so a tip that timed out does not come back
// while the pointer rests on the same tool. Nothing shows unless the mouse is relayed with
// TTM_RELAYEVENT.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// While a tool is current, the pointer is looked at now and then: it may leave the tool's
// window without that window seeing a move (onto another window, or off the X window).
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheckInterval = 100;
constexpr int kTipPadding = 4;
constexpr int kCursorOffset = 20;

// A tool is known by its window and id together. With TTF_IDISHWND the id is itself a window
// handle and that whole window is the tool; otherwise rect, in client coordinates of window, is
// its area.
struct Tool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    // When set, text is empty and the window is asked for it at each showing.
    bool callback = false;
    std::u16string text;
    LPARAM param = 0;
};

}  // namespace

class TooltipControl : public ControlWindow {
public:
    TooltipControl(HWND window, const CREATESTRUCTW& create) : ControlWindow(window) {
        // A tip is always a pop-up that floats above everything, placed by the control.
        SetWindowLongW(window, GWL_STYLE, create.style | static_cast<LONG>(WS_POPUP));
        SetWindowLongW(window, GWL_EXSTYLE,
                       static_cast<LONG>(create.dwExStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case TTM_ADDTOOLW:
                return Add(reinterpret_cast<const TTTOOLINFOW*>(lParam));
            case TTM_DELTOOLW:
                if (const Tool* tool = Find(reinterpret_cast<const TTTOOLINFOW*>(lParam))) {
                    if (tool == Current()) {
                        // Must come before the erase: Pop reads the current tool to send TTN_POP.
                        Pop();
                    }
                    const std::size_t index = static_cast<std::size_t>(tool - tools_.data());
                    tools_.erase(tools_.begin() + static_cast<std::ptrdiff_t>(index));
                    // Erasing shifts the indexes behind the tool, so the current one is dropped
                    // whichever tool went; the next relayed move finds it again.
                    current_ = -1;
                }
                return 0;
            case TTM_GETTOOLCOUNT:
                return static_cast<LRESULT>(tools_.size());
            case TTM_NEWTOOLRECTW:
                if (const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam)) {
                    if (Tool* tool = Find(info)) {
                        tool->rect = info->rect;
                    }
                }
                return 0;
            case TTM_UPDATETIPTEXTW:
                if (const auto* info = reinterpret_cast<const TTTOOLINFOW*>(lParam)) {
                    if (Tool* tool = Find(info)) {
                        SetText(*tool, info->lpszText);
                    }
                }
                return 0;
            case TTM_GETTEXTW: {
                auto* info = reinterpret_cast<TTTOOLINFOW*>(lParam);
                const Tool* tool = Find(info);
                if (tool != nullptr) {
                    // The cap keeps a huge wParam from turning negative in the cast to int.
                    CopyText(tool->text, info->lpszText,
                             static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF)));
                }
                return 0;
            }
            case TTM_ACTIVATE:
                active_ = wParam != 0;
                if (!active_) {
                    Pop();
                }
                return 0;
            case TTM_SETDELAYTIME:
                // The low word is read as signed so that -1 survives: it arrives as 0xFFFF, and
                // the cast to short makes it -1 again, which SetDelay takes as a wish for the
                // default.
                SetDelay(wParam, static_cast<int>(static_cast<short>(
                                     LOWORD(static_cast<std::uintptr_t>(lParam)))));
                return 0;
            case TTM_SETMAXTIPWIDTH:
                // Answers with the previous width.
                return std::exchange(maxWidth_, static_cast<int>(lParam));
            case TTM_POP:
                // The next relayed move over a tool starts the delay again.
                Pop();
                current_ = -1;
                KillTimer(window_, kLeaveTimer);
                return 0;
            case TTM_RELAYEVENT:
                Relay(reinterpret_cast<const MSG*>(lParam));
                return 0;
            case WM_TIMER:
                OnTimer(wParam);
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    void Paint(HDC dc, const RECT& client) const override {
        // Draws the window text, which Show sets before the tip appears.
        PaintTooltip(dc, client, WindowTextOf());
    }

    // The pointer is good only until tools_ changes.
    Tool* Current() {
        return current_ >= 0 && current_ < static_cast<int>(tools_.size())
                   ? &tools_[static_cast<std::size_t>(current_)]
                   : nullptr;
    }

    Tool* Find(const TTTOOLINFOW* info) {
        if (info == nullptr) {
            return nullptr;
        }
        const auto found = std::find_if(tools_.begin(), tools_.end(), [info](const Tool& tool) {
            return tool.window == info->hwnd && tool.id == info->uId;
        });
        return found != tools_.end() ? &*found : nullptr;
    }

    static void SetText(Tool& tool, const char16_t* text) {
        // LPSTR_TEXTCALLBACKW is a marker and no real string, so it is compared by address and
        // never read.
        tool.callback = text == LPSTR_TEXTCALLBACKW;
        tool.text = tool.callback || text == nullptr ? std::u16string() : std::u16string(text);
    }

    LRESULT Add(const TTTOOLINFOW* info) {
        // A second tool with the same window and id is refused, which keeps Find unambiguous.
        if (info == nullptr || info->hwnd == nullptr || Find(info) != nullptr) {
            return FALSE;
        }
        Tool tool;
        tool.flags = info->uFlags;
        tool.window = info->hwnd;
        tool.id = info->uId;
        tool.rect = info->rect;
        tool.param = info->lParam;
        SetText(tool, info->lpszText);
        tools_.push_back(std::move(tool));
        return TRUE;
    }

    void SetDelay(WPARAM which, int milliseconds) {
        const int value = milliseconds < 0 ? -1 : milliseconds;
        if (which == TTDT_INITIAL || which == TTDT_AUTOMATIC) {
            initialDelay_ = value < 0 ? 500 : value;
        }
        if (which == TTDT_AUTOPOP || which == TTDT_AUTOMATIC) {
            // TTDT_AUTOMATIC sets both delays: 300 gives 300 ms before showing and 3000 ms on
            // screen, while a negative value brings back 500 and 5000.
            autoPopDelay_ = value < 0 ? 5000 : (which == TTDT_AUTOMATIC ? value * 10 : value);
        }
    }

    // The tool under a mouse message of one of the tools' windows, or -1.
    int ToolAt(const MSG& message) const {
        const POINT point = PointOf(message.lParam);
        // Where areas overlap, the tool added first wins.
        for (std::size_t index = 0; index < tools_.size(); ++index) {
            const Tool& tool = tools_[index];
            const bool isWindow = (tool.flags & TTF_IDISHWND) != 0;
            if ((isWindow && reinterpret_cast<HWND>(tool.id) == message.hwnd) ||
                (!isWindow && tool.window == message.hwnd && Contains(tool.rect, point))) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    void Relay(const MSG* message) {
        if (message == nullptr || !active_) {
            return;
        }
        if (message->message != WM_MOUSEMOVE) {
            // This range of messages covers press, release and double click of the left, right and
            // middle buttons. The leave timer may still run afterwards; its next tick finds no
            // current tool and stops it.
            if (message->message >= WM_LBUTTONDOWN && message->message <= WM_MBUTTONDBLCLK) {
                Pop();
                current_ = -1;
            }
            return;
        }
        const int tool = ToolAt(*message);
        // Updated before the check for an unchanged tool, so the tip opens where the pointer was
        // last seen and not where it entered the tool.
        cursor_ = PointOf(message->lParam);
        ClientToScreen(message->hwnd, &cursor_);
        GetCursorPos(&pointerAtRelay_);
        // Moves inside one tool must not restart the delay, or the tip would wait until the mouse
        // stood still.
        if (tool == current_) {
            return;
        }
        // Comes before the change of current_, so TTN_POP goes to the tool being left. It also
        // cancels a show timer still pending for that tool.
        Pop();
        current_ = tool;
        if (tool >= 0) {
            SetTimer(window_, kShowTimer, static_cast<UINT>(initialDelay_), nullptr);
            SetTimer(window_, kLeaveTimer, kLeaveCheckInterval, nullptr);
        }
    }

    void OnTimer(UINT_PTR id) {
        if (id == kLeaveTimer) {
            PopIfPointerLeft();
            return;
        }
        // Timers repeat until killed; this makes the show and pop timers fire once, while the
        // leave timer above keeps ticking.
        KillTimer(window_, id);
        if (id == kShowTimer) {
            Show();
        } else if (id == kPopTimer) {
            Pop();
        }
    }

    // Ends the current tool when the pointer moved since the last relayed move and is no
    // longer over the tool.
    void PopIfPointerLeft() {
        const Tool* tool = Current();
        POINT pointer{};
        GetCursorPos(&pointer);
        // A pointer at rest keeps its tool, even if another window has come to lie over it.
        // Without a current tool both checks are passed over and the timer is stopped below.
        if (tool != nullptr && pointer.x == pointerAtRelay_.x && pointer.y == pointerAtRelay_.y) {
            return;
        }
        if (tool != nullptr && IsOverTool(*tool, pointer)) {
            return;
        }
        Pop();
        current_ = -1;
        KillTimer(window_, kLeaveTimer);
    }

    // Over the tool's area, with the tool's top-level window the one under the pointer (a
    // window the mouse passes through, such as a static, still counts as its tool).
    static bool IsOverTool(const Tool& tool, POINT screen) {
        const bool isWindow = (tool.flags & TTF_IDISHWND) != 0;
        const HWND owner = isWindow ? reinterpret_cast<HWND>(tool.id) : tool.window;
        const HWND under = WindowFromPoint(screen);
        if (under == nullptr || GetAncestor(under, GA_ROOT) != GetAncestor(owner, GA_ROOT)) {
            return false;
        }
        // A window tool is tested in screen coordinates, a rectangle tool in the client
        // coordinates of its window.
        if (isWindow) {
            RECT area{};
            GetWindowRect(owner, &area);
            return Contains(area, screen);
        }
        POINT client = screen;
        ScreenToClient(owner, &client);
        return Contains(tool.rect, client);
    }

    void Show() {
        Tool* tool = Current();
        if (tool == nullptr) {
            return;
        }
        // Copied because the messages below run the window's own code, which may add or delete
        // tools and so leave the pointer dangling.
        std::u16string text = tool->text;
        const UINT_PTR id = tool->id;
        const HWND target = tool->window;
        if (tool->callback) {
            NMTTDISPINFOW info{};
            info.hdr.hwndFrom = window_;
            info.hdr.idFrom = id;
            info.hdr.code = TTN_GETDISPINFOW;
            info.uFlags = tool->flags;
            info.lParam = tool->param;
            SendMessageW(target, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
            // The answer may be a pointer in lpszText or text written into szText. Since info
            // starts zeroed, a window that does not answer leaves an empty string.
            const char16_t* given = info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW
                                        ? info.lpszText
                                        : info.szText;
            const std::size_t length = std::char_traits<char16_t>::length(given);
            text.assign(given, given == info.szText
                                   ? std::min<std::size_t>(length, std::size(info.szText) - 1)
                                   : length);
        }
        // No text means no tip. The tool stays current, so it is not asked again on each move over
        // it.
        if (text.empty()) {
            return;
        }
        SetWindowTextW(window_, text.c_str());
        NMHDR shown{window_, id, TTN_SHOW};
        SendMessageW(target, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&shown));
        // The lines are views into text, which must stay unchanged while they are used.
        const std::vector<std::u16string_view> lines = TipLines(text);
        int width = 0;
        for (std::u16string_view line : lines) {
            width = std::max(width, TextWidth(window_, line) + 2 * kTipPadding);
        }
        // The initial -1 means no limit.
        if (maxWidth_ > 0) {
            width = std::min(width, maxWidth_);
        }
        const int height = static_cast<int>(lines.size()) * kLineHeight + 2 * kTipPadding;
        // Below the pointer, or above it where the screen ends below.
        const LONG top = cursor_.y + kCursorOffset;
        // The second rectangle is the strip between the pointer and the tip: with the pointer at y
        // 500 it runs from 500 to 520, where the tip starts.
        const RECT tip = KeepPopupOnScreen(RECT{cursor_.x, top, cursor_.x + width, top + height},
                                           RECT{cursor_.x, cursor_.y, cursor_.x, top});
        // The tip must not take the activation from the window the user is working in.
        SetWindowPos(window_, HWND_TOPMOST, tip.left, tip.top, tip.right - tip.left,
                     tip.bottom - tip.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        shown_ = true;
        SetTimer(window_, kPopTimer, static_cast<UINT>(autoPopDelay_), nullptr);
    }

    void Pop() {
        // Done before the check of shown_, so that a tip still waiting for its delay is cancelled
        // too.
        KillTimer(window_, kShowTimer);
        if (!shown_) {
            return;
        }
        // Cleared before TTN_POP is sent, so a Pop caused by the receiver returns early and does
        // not notify twice.
        shown_ = false;
        KillTimer(window_, kPopTimer);
        ShowWindow(window_, SW_HIDE);
        if (Tool* tool = Current()) {
            NMHDR popped{window_, tool->id, TTN_POP};
            SendMessageW(tool->window, WM_NOTIFY, tool->id, reinterpret_cast<LPARAM>(&popped));
        }
    }

    std::u16string WindowTextOf() const {
        // One character more than the length leaves room for the terminating null; the resize to
        // the returned count removes it again.
        std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    std::vector<Tool> tools_;
    // An index and not a pointer, since tools_ may move its elements as it grows; -1 means no
    // tool.
    int current_ = -1;
    bool active_ = true;
    bool shown_ = false;
    int initialDelay_ = 500;
    int autoPopDelay_ = 5000;
    int maxWidth_ = -1;
    // Screen position of the last relayed move, taken from the message; Show places the tip by it.
    POINT cursor_{};
    POINT pointerAtRelay_{};  // the pointer's place (GetCursorPos) at the last relayed move
};

// Splits at each line feed and drops a carriage return before it: "a\r\nb" gives "a" and "b". A
// trailing line feed adds an empty line, and empty text gives one empty line, so the result is
// never empty.
std::vector<std::u16string_view> TipLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (true) {
        const std::size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::u16string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

LRESULT TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<TooltipControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

// The toolbar control: its buttons, their places, clicks, check groups, drop-downs and tips.
#include "platform/controls/toolbar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/control_paint.h"
#include "platform/controls/control_window.h"
#include "platform/controls/item_tips.h"
#include "platform/controls/tooltip.h"
#include "platform/drawing/gdi_objects.h"

namespace platform::controls {
namespace {

// Used for a separator that brings no width of its own in its image field; see WidthOf.
constexpr int kSeparatorWidth = 8;
// Both the extra width a drop-down button gets from its style and the strip at its right edge that
// OnArrow treats as the arrow, so layout, painting and hit testing have to share this one value.
constexpr int kDropArrowWidth = 14;
constexpr int kImageTextGap = 4;
constexpr int kButtonPadding = 8;  // around an auto-sized button's image and text

// One button as the control keeps it. The position in the vector is the button's index, while most
// messages name a button by its command, which IndexOf turns into an index. For a separator the
// image field is not a picture but a width in pixels.
struct ToolButton {
    int image = -1;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
    DWORD_PTR data = 0;
    std::u16string text;
    int width = 0;  // set by TBIF_SIZE; 0: from the style
};

// Copies the caller's text into the button, so the caller's string need not outlive the message.
ToolButton ButtonOf(const TBBUTTON& button) {
    ToolButton made;
    made.image = button.iBitmap;
    made.command = button.idCommand;
    made.state = button.fsState;
    made.style = button.fsStyle;
    made.data = button.dwData;
    // iString may hold a small integer, a string index, instead of a pointer. Reading through such
    // a value would fault, so a button described that way gets empty text.
    if (button.iString != 0 && !IS_INTRESOURCE(reinterpret_cast<const void*>(button.iString))) {
        made.text = reinterpret_cast<const char16_t*>(button.iString);
    }
    return made;
}

}  // namespace

// Keeps the buttons as a plain vector and works out their rectangles afresh whenever they are
// needed, so there is no cached layout to go stale. Messages that alter buttons or sizes end in
// Changed, which hands the new places to the tips and repaints. A mouse click runs from OnPress,
// which records pressed_ and takes the capture, through SetPushed while the mouse moves, to
// OnRelease and Click, which tell parent_. pressed_ is an index into buttons_ and is -1 when no
// press is under way.
class ToolbarControl : public ControlWindow {
public:
    ToolbarControl(HWND window, const CREATESTRUCTW& create)
        : ControlWindow(window), parent_(create.hwndParent), tips_(window) {}
    // Only the list built by AddBitmap is destroyed here; one given through TB_SETIMAGELIST still
    // belongs to the caller.
    ~ToolbarControl() override {
        if (ownImages_ != nullptr) {
            ImageList_Destroy(ownImages_);
        }
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CREATE:
                // The style is looked at only here, so adding TBSTYLE_TOOLTIPS to the window later
                // creates no tips.
                if ((StyleOf(window_) & TBSTYLE_TOOLTIPS) != 0) {
                    tips_.Create();
                }
                return 0;
            // The size sent by the caller is ignored: the button structures are read with the
            // TBBUTTON layout this code is compiled with.
            case TB_BUTTONSTRUCTSIZE:
                return 0;
            // Adding is an insert at the end; wParam is the number of structures in the array at
            // lParam.
            case TB_ADDBUTTONSW:
                return Insert(static_cast<int>(buttons_.size()), static_cast<int>(wParam),
                              reinterpret_cast<const TBBUTTON*>(lParam))
                           ? TRUE
                           : FALSE;
            case TB_INSERTBUTTONW:
                return Insert(static_cast<int>(wParam), 1,
                              reinterpret_cast<const TBBUTTON*>(lParam))
                           ? TRUE
                           : FALSE;
            case TB_DELETEBUTTON:
                if (!Valid(static_cast<int>(wParam))) {
                    return FALSE;
                }
                buttons_.erase(buttons_.begin() + static_cast<std::ptrdiff_t>(wParam));
                Changed();
                return TRUE;
            case TB_BUTTONCOUNT:
                return static_cast<LRESULT>(buttons_.size());
            case TB_GETBUTTON:
                return GetButton(static_cast<int>(wParam), reinterpret_cast<TBBUTTON*>(lParam));
            case TB_COMMANDTOINDEX:
                return IndexOf(static_cast<int>(wParam));
            // For these four messages the flag is in the low word of lParam, and the high word is
            // ignored.
            case TB_ENABLEBUTTON:
                return SetStateBit(static_cast<int>(wParam), TBSTATE_ENABLED, LOWORD(lParam) != 0);
            case TB_CHECKBUTTON:
                return SetStateBit(static_cast<int>(wParam), TBSTATE_CHECKED, LOWORD(lParam) != 0);
            case TB_PRESSBUTTON:
                return SetStateBit(static_cast<int>(wParam), TBSTATE_PRESSED, LOWORD(lParam) != 0);
            case TB_HIDEBUTTON:
                return SetStateBit(static_cast<int>(wParam), TBSTATE_HIDDEN, LOWORD(lParam) != 0);
            // The four queries answer FALSE both for a clear bit and for an unknown command, so a
            // caller can't tell the two apart.
            case TB_ISBUTTONENABLED:
                return StateBit(static_cast<int>(wParam), TBSTATE_ENABLED);
            case TB_ISBUTTONCHECKED:
                return StateBit(static_cast<int>(wParam), TBSTATE_CHECKED);
            case TB_ISBUTTONPRESSED:
                return StateBit(static_cast<int>(wParam), TBSTATE_PRESSED);
            case TB_ISBUTTONHIDDEN:
                return StateBit(static_cast<int>(wParam), TBSTATE_HIDDEN);
            // Replaces the whole state byte, unlike the messages above, which touch one bit.
            // Leaving out TBSTATE_ENABLED therefore disables the button.
            case TB_SETSTATE: {
                const int index = IndexOf(static_cast<int>(wParam));
                if (index < 0) {
                    return FALSE;
                }
                buttons_[static_cast<std::size_t>(index)].state =
                    static_cast<BYTE>(LOWORD(static_cast<std::uintptr_t>(lParam)));
                Changed();
                return TRUE;
            }
            case TB_GETSTATE: {
                const int index = IndexOf(static_cast<int>(wParam));
                // An unknown command gives -1, which no state byte can equal, since a byte widens
                // to 0 through 255.
                return index < 0 ? -1 : buttons_[static_cast<std::size_t>(index)].state;
            }
            case TB_SETBUTTONINFOW:
                return SetInfo(static_cast<int>(wParam),
                               reinterpret_cast<const TBBUTTONINFOW*>(lParam));
            case TB_GETBUTTONINFOW:
                return GetInfo(static_cast<int>(wParam), reinterpret_cast<TBBUTTONINFOW*>(lParam));
            case TB_ADDBITMAP:
                return AddBitmap(static_cast<int>(wParam),
                                 reinterpret_cast<const TBADDBITMAP*>(lParam));
            case TB_SETIMAGELIST:
                // Returns the list given before, not the one in use: the first call returns null
                // even when AddBitmap has already made a list.
                return reinterpret_cast<LRESULT>(
                    std::exchange(images_, reinterpret_cast<HIMAGELIST>(lParam)));
            case TB_GETIMAGELIST:
                return reinterpret_cast<LRESULT>(Images());
            case TB_SETBUTTONSIZE:
                // Width is in the low word and height in the high word, so 0x00160018 means 24 by
                // 22. Each is raised to at least 1, so that a zero can't collapse the buttons.
                buttonSize_ = SIZE{std::max<LONG>(LOWORD(static_cast<std::uintptr_t>(lParam)), 1),
                                   std::max<LONG>(HIWORD(static_cast<std::uintptr_t>(lParam)), 1)};
                Changed();
                return TRUE;
            case TB_GETBUTTONSIZE:
                return MAKELPARAM(static_cast<WORD>(buttonSize_.cx),
                                  static_cast<WORD>(buttonSize_.cy));
            case TB_SETBITMAPSIZE:
                // Takes effect when AddBitmap creates its list. A list that already exists keeps
                // the image size it was made with.
                bitmapSize_ = SIZE{std::max<LONG>(LOWORD(static_cast<std::uintptr_t>(lParam)), 1),
                                   std::max<LONG>(HIWORD(static_cast<std::uintptr_t>(lParam)), 1)};
                return TRUE;
            case TB_GETITEMRECT:
            case TB_GETRECT: {
                // TB_GETRECT names the button by command, TB_GETITEMRECT by index. An unknown
                // command becomes -1 and fails the same Valid check as a bad index.
                const int index = message == TB_GETRECT ? IndexOf(static_cast<int>(wParam))
                                                        : static_cast<int>(wParam);
                auto* rect = reinterpret_cast<RECT*>(lParam);
                if (!Valid(index) || rect == nullptr) {
                    return FALSE;
                }
                *rect = ButtonRect(index);
                return TRUE;
            }
            case TB_HITTEST: {
                const auto* point = reinterpret_cast<const POINT*>(lParam);
                // A separator is reported by its index like any other button; only a point outside
                // all visible buttons gives -1.
                return point != nullptr ? HitTest(*point) : -1;
            }
            case TB_AUTOSIZE:
                Changed();
                return 0;
            case TB_GETTOOLTIPS:
                return reinterpret_cast<LRESULT>(tips_.Window());
            // Changes only who receives the notifications and commands; the window's place in the
            // window tree stays as it is.
            case TB_SETPARENT:
                return reinterpret_cast<LRESULT>(
                    std::exchange(parent_, reinterpret_cast<HWND>(wParam)));
            case TB_SETEXTENDEDSTYLE:
                Changed();
                return static_cast<LRESULT>(std::exchange(extended_, static_cast<DWORD>(lParam)));
            case TB_GETEXTENDEDSTYLE:
                return static_cast<LRESULT>(extended_);
            case WM_NOTIFY:
                // The tooltip asks for a button's text: the parent answers.
                if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
                    header != nullptr && header->hwndFrom == tips_.Window()) {
                    // The parent's result is passed back. Sending, not posting, matters here
                    // because the tooltip reads the answer out of the structure as soon as the
                    // call returns.
                    return SendMessageW(parent_, WM_NOTIFY, wParam, lParam);
                }
                return 0;
            case WM_MOUSEMOVE:
                tips_.Relay(message, wParam, lParam);
                // While the button is held, it pops up when the mouse leaves it and goes down
                // again when the mouse comes back. The capture keeps the moves coming from outside
                // the window.
                if (GetCapture() == window_ && Valid(pressed_)) {
                    SetPushed(Contains(ButtonRect(pressed_), PointOf(lParam)));
                }
                return 0;
            case WM_LBUTTONDOWN:
            // The second press of a fast pair can arrive as a double click. Treating it as a press
            // makes quick repeated clicks all count.
            case WM_LBUTTONDBLCLK:
                tips_.Relay(message, wParam, lParam);
                OnPress(PointOf(lParam));
                return 0;
            case WM_LBUTTONUP:
                tips_.Relay(message, wParam, lParam);
                OnRelease(PointOf(lParam));
                return 0;
            case WM_RBUTTONUP:
                tips_.Relay(message, wParam, lParam);
                // Sent also when no button lies under the mouse; the item is then -1.
                NotifyMouse(NM_RCLICK, HitTest(PointOf(lParam)), PointOf(lParam));
                return 0;
            // Arrives both from the ReleaseCapture in OnRelease and when another window takes the
            // capture. In the second case the press ends with no click.
            case WM_CAPTURECHANGED:
                // Must come before pressed_ is reset, because SetPushed finds its button through
                // pressed_ and would otherwise leave it drawn as pressed.
                SetPushed(false);
                pressed_ = -1;
                return 0;
            case WM_SIZE:
                Changed();
                return 0;
            default:
                return Default(message, wParam, lParam);
        }
    }

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(buttons_.size()); }
    // The caller's list wins over the control's own, and setting the caller's list back to null
    // brings the own one into use again.
    HIMAGELIST Images() const { return images_ != nullptr ? images_ : ownImages_; }

    int IndexOf(int command) const {
        for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
            const ToolButton& button = buttons_[static_cast<std::size_t>(index)];
            // Separators are skipped so that one sharing a command value, such as 0, can't hide a
            // real button. Where several buttons share a command, the first one is found.
            if (button.command == command && (button.style & BTNS_SEP) == 0) {
                return index;
            }
        }
        return -1;
    }

    // After a change of the buttons or their places: the tips follow, the picture too.
    void Changed() {
        std::vector<std::pair<UINT_PTR, RECT>> items;
        const std::vector<RECT> rects = ButtonRects();
        for (std::size_t index = 0; index < buttons_.size(); ++index) {
            const ToolButton& button = buttons_[index];
            // Separators and hidden buttons get no tip. The rectangles still line up by index
            // because ButtonRects returns an entry for hidden buttons too.
            if ((button.style & BTNS_SEP) == 0 && (button.state & TBSTATE_HIDDEN) == 0) {
                items.emplace_back(static_cast<UINT_PTR>(button.command), rects[index]);
            }
        }
        tips_.SetItems(items);
        Redraw();
    }

    bool Insert(int at, int count, const TBBUTTON* added) {
        if (added == nullptr || count < 0 || at < 0) {
            return false;
        }
        // A position past the end means append: with 3 buttons, 9 becomes 3. A negative one has
        // already been refused.
        at = std::min(at, static_cast<int>(buttons_.size()));
        for (int index = 0; index < count; ++index) {
            // The added index keeps the caller's order: two buttons inserted at 3 land at 3 and 4,
            // and the old button 3 moves to 5.
            buttons_.insert(buttons_.begin() + at + index, ButtonOf(added[index]));
        }
        Changed();
        return true;
    }

    LRESULT GetButton(int index, TBBUTTON* button) const {
        if (!Valid(index) || button == nullptr) {
            return FALSE;
        }
        const ToolButton& found = buttons_[static_cast<std::size_t>(index)];
        *button = TBBUTTON{found.image, found.command, found.state, found.style, {}, found.data, 0};
        return TRUE;
    }

    LRESULT SetStateBit(int command, BYTE bit, bool on) {
        const int index = IndexOf(command);
        if (index < 0) {
            return FALSE;
        }
        BYTE& state = buttons_[static_cast<std::size_t>(index)].state;
        const BYTE changed = on ? static_cast<BYTE>(state | bit) : static_cast<BYTE>(state & ~bit);
        // Setting a bit that already has the wanted value succeeds without a new layout or
        // repaint, so callers may refresh button states often at little cost.
        if (changed != state) {
            state = changed;
            Changed();
        }
        return TRUE;
    }

    LRESULT StateBit(int command, BYTE bit) const {
        const int index = IndexOf(command);
        return index >= 0 && (buttons_[static_cast<std::size_t>(index)].state & bit) != 0 ? TRUE
                                                                                          : FALSE;
    }

    int InfoIndex(int key, DWORD mask) const {
        // With TBIF_BYINDEX the key is a position and can reach separators, which a lookup by
        // command never finds.
        return (mask & TBIF_BYINDEX) != 0 ? (Valid(key) ? key : -1) : IndexOf(key);
    }

    LRESULT SetInfo(int key, const TBBUTTONINFOW* info) {
        // The index is settled before any field changes, so a new command written below doesn't
        // disturb the rest of the update.
        const int index = info != nullptr ? InfoIndex(key, info->dwMask) : -1;
        if (index < 0) {
            return FALSE;
        }
        ToolButton& button = buttons_[static_cast<std::size_t>(index)];
        if ((info->dwMask & TBIF_COMMAND) != 0) {
            button.command = info->idCommand;
        }
        if ((info->dwMask & TBIF_IMAGE) != 0) {
            button.image = info->iImage;
        }
        if ((info->dwMask & TBIF_STATE) != 0) {
            button.state = info->fsState;
        }
        if ((info->dwMask & TBIF_STYLE) != 0) {
            button.style = info->fsStyle;
        }
        if ((info->dwMask & TBIF_SIZE) != 0) {
            // A width of 0 hands the sizing back to the style. Separators take no notice of this
            // field.
            button.width = info->cx;
        }
        if ((info->dwMask & TBIF_LPARAM) != 0) {
            button.data = info->lParam;
        }
        if ((info->dwMask & TBIF_TEXT) != 0) {
            button.text = info->pszText != nullptr ? info->pszText : u"";
        }
        Changed();
        return TRUE;
    }

    LRESULT GetInfo(int key, TBBUTTONINFOW* info) const {
        const int index = info != nullptr ? InfoIndex(key, info->dwMask) : -1;
        if (index < 0) {
            return -1;
        }
        const ToolButton& button = buttons_[static_cast<std::size_t>(index)];
        // Every field but the text is filled in whatever the mask says. The text needs a buffer
        // from the caller, so it is copied only on request.
        info->idCommand = button.command;
        info->iImage = button.image;
        info->fsState = button.state;
        info->fsStyle = button.style;
        const RECT rect = ButtonRect(index);
        // This is the width as laid out, not the one set by TBIF_SIZE: it is 0 for a hidden button
        // and includes the arrow where the style adds one.
        info->cx = static_cast<WORD>(rect.right - rect.left);
        info->lParam = button.data;
        if ((info->dwMask & TBIF_TEXT) != 0) {
            CopyText(button.text, info->pszText, info->cchText);
        }
        return index;
    }

    // Adds the images of a bitmap resource (or of a bitmap handle, with no module) cut into
    // images of the bitmap size; the index of the first, -1 on failure.
    LRESULT AddBitmap(int count, const TBADDBITMAP* added) {
        if (added == nullptr || count <= 0) {
            return -1;
        }
        HBITMAP bitmap =
            added->hInst != nullptr
                ? LoadBitmapW(added->hInst, MAKEINTRESOURCEW(static_cast<WORD>(added->nID)))
                : reinterpret_cast<HBITMAP>(added->nID);
        if (bitmap == nullptr) {
            return -1;
        }
        if (ownImages_ == nullptr) {
            // The list is made on the first call and later bitmaps are added to it, so image
            // indexes given out earlier stay valid. The count serves only as the initial capacity;
            // how many images are added follows from the bitmap's width.
            ownImages_ = ImageList_Create(bitmapSize_.cx, bitmapSize_.cy, ILC_COLOR32, count, 0);
        }
        return ownImages_ != nullptr ? ImageList_Add(ownImages_, bitmap, nullptr) : -1;
    }

    int ImageWidth() const {
        int cx = 0;
        int cy = 0;
        return Images() != nullptr && ImageList_GetIconSize(Images(), &cx, &cy) ? cx : 0;
    }

    // The first rule that fits decides: separator, then explicit width, then auto size, then the
    // common button size. An explicit width is the full width, with any arrow inside it, while the
    // other two button widths grow by the arrow.
    int WidthOf(const ToolButton& button) const {
        if ((button.style & BTNS_SEP) != 0) {
            return button.image > 0 ? button.image : kSeparatorWidth;
        }
        const int arrow =
            (button.style & BTNS_DROPDOWN) != 0 && (extended_ & TBSTYLE_EX_DRAWDDARROWS) != 0
                ? kDropArrowWidth
                : 0;
        if (button.width > 0) {
            return button.width;
        }
        if ((button.style & BTNS_AUTOSIZE) != 0) {
            const int text = button.text.empty() ? 0 : TextWidth(window_, button.text);
            const bool list = (StyleOf(window_) & TBSTYLE_LIST) != 0;
            // In list style the text stands beside the image, otherwise the wider of the two
            // counts. With a 16 pixel image and 30 pixel text, a list button is 16 + 4 + 30 + 8 =
            // 58 wide and a normal one 30 + 8 = 38; a drawn arrow adds 14 to either.
            const int content = list ? ImageWidth() + (text > 0 ? kImageTextGap + text : 0)
                                     : std::max(ImageWidth(), text);
            return content + kButtonPadding + arrow;
        }
        return buttonSize_.cx + arrow;
    }

    // The buttons' rectangles, side by side from the left (a hidden one takes no room).
    std::vector<RECT> ButtonRects() const {
        std::vector<RECT> rects;
        rects.reserve(buttons_.size());
        LONG left = 0;
        for (const ToolButton& button : buttons_) {
            // A hidden button still gets an entry, of zero width, so that the result can be
            // indexed like buttons_. With the default size, a button, a separator and a button
            // start at 0, 24 and 32.
            const LONG width = (button.state & TBSTATE_HIDDEN) != 0 ? 0 : WidthOf(button);
            rects.push_back(RECT{left, 0, left + width, buttonSize_.cy});
            left += width;
        }
        return rects;
    }

    // The index must be valid, since nothing is checked here. Each call lays out the whole row, so
    // loops should take ButtonRects once instead.
    RECT ButtonRect(int index) const { return ButtonRects()[static_cast<std::size_t>(index)]; }

    int HitTest(POINT point) const {
        const std::vector<RECT> rects = ButtonRects();
        for (int index = 0; index < static_cast<int>(buttons_.size()); ++index) {
            // Hidden buttons are passed over explicitly, so a match is always a visible button or
            // separator.
            if ((buttons_[static_cast<std::size_t>(index)].state & TBSTATE_HIDDEN) == 0 &&
                Contains(rects[static_cast<std::size_t>(index)], point)) {
                return index;
            }
        }
        return -1;
    }

    bool OnArrow(int index, POINT point) const {
        const ToolButton& button = buttons_[static_cast<std::size_t>(index)];
        if ((button.style & BTNS_DROPDOWN) == 0) {
            return false;
        }
        // Without the extended style there is no separate arrow, and a press anywhere on a
        // drop-down button opens it. With it, a default button at the left edge is 24 + 14 = 38
        // wide and its arrow part starts at x = 24.
        return (extended_ & TBSTYLE_EX_DRAWDDARROWS) == 0 ||
               point.x >= ButtonRect(index).right - kDropArrowWidth;
    }

    void NotifyMouse(UINT code, int index, POINT point) {
        NMMOUSE mouse{};
        mouse.dwItemSpec =
            Valid(index) ? static_cast<DWORD_PTR>(buttons_[static_cast<std::size_t>(index)].command)
                         : static_cast<DWORD_PTR>(-1);
        mouse.dwItemData = Valid(index) ? buttons_[static_cast<std::size_t>(index)].data : 0;
        mouse.pt = point;
        mouse.hdr.hwndFrom = window_;
        mouse.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(window_, GWLP_ID));
        mouse.hdr.code = code;
        SendMessageW(parent_, WM_NOTIFY, mouse.hdr.idFrom, reinterpret_cast<LPARAM>(&mouse));
    }

    void OnPress(POINT point) {
        const int index = HitTest(point);
        if (!Valid(index)) {
            return;
        }
        const ToolButton& button = buttons_[static_cast<std::size_t>(index)];
        // HitTest also returns separators and disabled buttons, so they are turned away here,
        // before anything is sent or captured.
        if ((button.style & BTNS_SEP) != 0 || (button.state & TBSTATE_ENABLED) == 0) {
            return;
        }
        // A drop-down is announced on the press, not the release. The capture isn't taken and
        // pressed_ stays unset, so the parent can run a menu from the notification, and no click
        // or command follows from this press.
        if (OnArrow(index, point)) {
            NMTOOLBARW dropped{};
            dropped.hdr.hwndFrom = window_;
            dropped.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(window_, GWLP_ID));
            dropped.hdr.code = TBN_DROPDOWN;
            dropped.iItem = button.command;
            GetButton(index, &dropped.tbButton);
            dropped.rcButton = ButtonRect(index);
            SendMessageW(parent_, WM_NOTIFY, dropped.hdr.idFrom,
                         reinterpret_cast<LPARAM>(&dropped));
            return;
        }
        // Has to be set before SetPushed, which acts on the button pressed_ names.
        pressed_ = index;
        SetCapture(window_);
        SetPushed(true);
    }

    void OnRelease(POINT point) {
        if (GetCapture() != window_) {
            return;
        }
        // Remembered, along with the hit check, before the capture is released: ReleaseCapture
        // sends WM_CAPTURECHANGED at once, and that sets pressed_ back to -1.
        const int index = pressed_;
        const bool inside = Valid(index) && Contains(ButtonRect(index), point);
        ReleaseCapture();
        // Letting go outside the button cancels the click, and by then the release has already
        // popped the button up.
        if (inside) {
            Click(index, point);
        }
    }

    void SetPushed(bool pushed) {
        if (!Valid(pressed_)) {
            return;
        }
        BYTE& state = buttons_[static_cast<std::size_t>(pressed_)].state;
        const BYTE changed = pushed ? static_cast<BYTE>(state | TBSTATE_PRESSED)
                                    : static_cast<BYTE>(state & ~TBSTATE_PRESSED);
        // Mouse moves call this again and again, so it repaints only on a real change. Redraw is
        // enough because being pressed moves no button.
        if (changed != state) {
            state = changed;
            Redraw();
        }
    }

    void Click(int index, POINT point) {
        ToolButton& button = buttons_[static_cast<std::size_t>(index)];
        // BTNS_CHECKGROUP is made of two bits, the check bit and the group bit, so both must be
        // present. Testing for a nonzero result would take a plain check button for a group
        // member.
        if ((button.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
            // The whole group is cleared, this button included, and then this one is set. Clicking
            // the checked member therefore leaves it checked, where a plain check button would
            // toggle off.
            for (int each : GroupOf(index)) {
                buttons_[static_cast<std::size_t>(each)].state &=
                    static_cast<BYTE>(~TBSTATE_CHECKED);
            }
            button.state |= TBSTATE_CHECKED;
        } else if ((button.style & BTNS_CHECK) != 0) {
            button.state ^= TBSTATE_CHECKED;
        }
        Redraw();
        // Copied before anything is sent, because the parent may add or delete buttons while
        // handling NM_CLICK, which would leave the button reference dangling.
        const int command = button.command;
        NotifyMouse(NM_CLICK, index, point);
        // The new check state is already in place, so the parent can query it while handling the
        // command. Only the low 16 bits of the command fit here: 0x12345 arrives as 0x2345, while
        // NM_CLICK carries the full value.
        SendMessageW(parent_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window_));
    }

    // The check group around a button: the buttons next to it with the check-group style.
    std::vector<int> GroupOf(int index) const {
        auto inGroup = [this](int each) {
            return Valid(each) && (buttons_[static_cast<std::size_t>(each)].style &
                                   BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
        };
        int first = index;
        // Walks back to the start of the run, then forward to its end. With group, group,
        // separator, group, index 1 yields 0 and 1; the separator keeps button 3 out. A hidden
        // member doesn't break the run.
        while (inGroup(first - 1)) {
            --first;
        }
        std::vector<int> group;
        for (int each = first; inGroup(each); ++each) {
            group.push_back(each);
        }
        return group;
    }

    void Paint(HDC dc, const RECT& client) const override {
        ToolbarLook look{Images(), (StyleOf(window_) & TBSTYLE_LIST) != 0, {}};
        const std::vector<RECT> rects = ButtonRects();
        for (std::size_t index = 0; index < buttons_.size(); ++index) {
            const ToolButton& button = buttons_[index];
            if ((button.state & TBSTATE_HIDDEN) != 0) {
                continue;
            }
            // The same condition as in WidthOf, so an arrow is drawn just where the style calls
            // for one; a drop-down button without it is painted like a plain button.
            const bool arrow =
                (button.style & BTNS_DROPDOWN) != 0 && (extended_ & TBSTYLE_EX_DRAWDDARROWS) != 0;
            look.buttons.push_back(ToolbarLook::Button{
                rects[index], button.text, button.image, (button.style & BTNS_SEP) != 0,
                (button.state & TBSTATE_ENABLED) != 0, (button.state & TBSTATE_CHECKED) != 0,
                (button.state & TBSTATE_PRESSED) != 0, arrow ? kDropArrowWidth : 0});
        }
        PaintToolbar(dc, client, look);
    }

    // The window that receives notifications and commands: the parent at creation until
    // TB_SETPARENT names another.
    HWND parent_;
    ItemTips tips_;
    std::vector<ToolButton> buttons_;
    HIMAGELIST images_ = nullptr;     // given by TB_SETIMAGELIST (not owned)
    HIMAGELIST ownImages_ = nullptr;  // made by TB_ADDBITMAP
    SIZE buttonSize_{24, 22};
    SIZE bitmapSize_{16, 15};
    // Only TBSTYLE_EX_DRAWDDARROWS has an effect in this control; the other bits are stored and
    // given back.
    DWORD extended_ = 0;
    int pressed_ = -1;
};

LRESULT ToolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<ToolbarControl>(window, message, wParam, lParam);
}

}  // namespace platform::controls

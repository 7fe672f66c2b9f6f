// Keys and mouse on the command bars: menu mode, mnemonics, popups, toolbar clicks and
// tooltips, and the shortcuts.
#include "platform/commandbars/command_bars.h"

#include "platform/commandbars/bar_metrics.h"
#include "platform/drawing/rectangles.h"
#include "platform/framework/accelerators.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"

namespace platform {
namespace {

// The next visible control from `from` in the direction of `step`, wrapping; -1 for none.
int NextVisible(const CommandBar& bar, int from, int step) {
    const int count = bar.GetCount();
    for (int tried = 1; tried <= count; ++tried) {
        // The second remainder keeps the index positive when stepping back: with 5 controls, from
        // 0 by -1 gives (-1 + 5) % 5 = 4. A start of -1 with step 1 begins at 0. The last try is
        // the start itself, so a lone visible control finds itself, and an empty bar skips the
        // loop and its division by zero.
        const int at = ((from + step * tried) % count + count) % count;
        if (bar.GetAt(at)->visible) {
            return at;
        }
    }
    return -1;
}

bool IsKeyMessage(UINT message) {
    // The range takes in character messages as well as presses and releases, so HandleKey must
    // check the message before it reads wParam as a virtual key.
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// Letters and digits pick by mnemonic.
char16_t MnemonicKey(int key) {
    // The virtual key codes of letters and digits equal their capital characters, so key 0x46
    // gives 'F'. A result of 0 means that the key cannot be a mnemonic.
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    return letter || digit ? static_cast<char16_t>(key) : char16_t{0};
}

bool IsKeyDownIn(const std::array<BYTE, 256>& keys, int key) {
    // The high bit of a key's byte in the keyboard state means down; the mask on the index keeps
    // it within the 256 entries.
    return (keys[static_cast<std::size_t>(key & 0xFF)] & 0x80) != 0;
}

bool IsAltOrMouseButton(int key) {
    // The keyboard state has separate entries for either Alt, the left and the right one, and for
    // the mouse buttons. Without this list Alt itself or a click could pass for another key.
    switch (key) {
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LBUTTON:
        case VK_RBUTTON:
        case VK_MBUTTON:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool CommandBars::PreTranslateMessage(MSG* message) {
    if (message == nullptr) {
        return false;
    }
    // Controls can be removed between two messages, so stale popup levels and a stale field are
    // dropped before any handler follows their pointers.
    DropRemovedPopups();
    DropRemovedField();
    bool taken = false;
    if (IsKeyMessage(message->message)) {
        // A tracked menu takes keys whatever window they are meant for; otherwise only those of
        // the owner and its children count.
        const bool ours = tracking_ || message->hwnd == owner_ || IsChild(owner_, message->hwnd);
        taken = ours && HandleKey(*message);
    } else if (message->message >= WM_MOUSEFIRST && message->message <= WM_MOUSELAST) {
        taken = HandleMouse(*message);
    }
    // This runs for messages that were not taken too, since those can also change open_, as can
    // the dropping of removed popups above.
    SyncPopupWindows();
    return taken;
}

bool CommandBars::HandleKey(const MSG& message) {
    const int key = static_cast<int>(message.wParam);
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    const bool menus = menuMode_ || tracking_;
    // The check for a press or release matters because a character message carries a character in
    // wParam, and Ctrl+R arrives as 0x12, the value of VK_MENU.
    if (key == VK_MENU && (down || up)) {
        if (down) {
            altAlone_ = true;
            // The snapshot lets the release of Alt tell whether another key was pressed in
            // between, even one whose messages did not come through here.
            GetKeyboardState(keysAtAlt_.data());
            HideTooltip();
            return menus;
        }
        // Alt acts on release, and only if it was pressed alone, so Alt with a letter does not
        // also switch menu mode.
        if (!altAlone_ || OtherKeyPressedSinceAlt()) {
            altAlone_ = false;
            return menus;
        }
        altAlone_ = false;
        // Alt alone leaves whatever is active: a tracked menu ends without a choice being set
        // here, and menu mode closes. Otherwise it highlights the first visible control of the
        // menu bar without opening it, and a bar with none leaves menu mode off.
        if (tracking_) {
            trackEnded_ = true;
            open_.clear();
        } else if (menuMode_) {
            CloseMenus();
        } else if (menuBar_ != nullptr && menuBar_->visible) {
            hot_ = NextVisible(*menuBar_, -1, 1);
            menuMode_ = hot_ >= 0;
        }
        return true;
    }
    if (down) {
        altAlone_ = false;
        HideTooltip();
    } else if (up && !IsKeyDownIn(keysAtAlt_, key)) {
        altAlone_ = false;  // a key pressed after Alt, whose press another window took
    }
    // Releases and characters are swallowed as well as presses, so that keys used in a menu do not
    // also type into the window behind it.
    if (menus) {
        if (down) {
            HandleMenuKey(key);
        }
        return true;
    }
    // The field comes before the shortcuts, so a plain key such as Delete edits the text even if
    // it is also a shortcut. The field passes on Ctrl combinations and Alt presses.
    if (field_ != nullptr && HandleFieldKey(message)) {
        return true;
    }
    if (!accelerators_.empty()) {
        const AcceleratorTable table{0, accelerators_.data(), accelerators_.size()};
        // TranslateAcceleratorW takes a pointer to a message it may modify, and this one is const,
        // so it gets a copy.
        MSG translated = message;
        if (TranslateAcceleratorW(owner_, &table, &translated) != FALSE) {
            return true;
        }
    }
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Alt with a letter or digit opens the matching menu directly. Combinations with Ctrl are left
    // out, since AltGr also reports Ctrl as down.
    if (message.message == WM_SYSKEYDOWN && !ctrl && menuBar_ != nullptr && menuBar_->visible) {
        const char16_t mnemonic = MnemonicKey(key);
        return mnemonic != 0 && PickMnemonic(*menuBar_, mnemonic);
    }
    return false;
}

// Compares the keyboard now with the snapshot from the Alt press. A key that was already held then
// and has since been released does not count, so a letter let go late while typing does not spoil
// Alt.
bool CommandBars::OtherKeyPressedSinceAlt() const {
    std::array<BYTE, 256> now{};
    GetKeyboardState(now.data());
    for (int key = 0; key < static_cast<int>(now.size()); ++key) {
        if (IsAltOrMouseButton(key)) {
            continue;
        }
        // Down now and not then, or pressed since (each press flips the toggle bit).
        const bool pressed = IsKeyDownIn(now, key) && !IsKeyDownIn(keysAtAlt_, key);
        if (pressed || ((now[key] ^ keysAtAlt_[key]) & 0x01) != 0) {
            return true;
        }
    }
    return false;
}

bool CommandBars::HandleMenuKey(int key) {
    // No open level means that only an item of the menu bar is highlighted, so the keys move along
    // the bar or open its menus. Without such an item there is nothing to steer and menu mode
    // ends.
    if (open_.empty()) {
        if (menuBar_ == nullptr || hot_ < 0) {
            CloseMenus();
            return true;
        }
        CommandBarControl* hot = menuBar_->GetAt(hot_);
        switch (key) {
            case VK_LEFT:
            case VK_RIGHT:
                hot_ = NextVisible(*menuBar_, hot_, key == VK_LEFT ? -1 : 1);
                break;
            case VK_DOWN:
            case VK_UP:
            case VK_RETURN:
                // The vertical arrows only open menus; a control that is not a popup runs on
                // Return alone.
                if (hot->GetType() == BarControlType::Popup) {
                    OpenMenu(hot_, true);
                } else if (key == VK_RETURN) {
                    Choose(*hot);
                }
                break;
            case VK_ESCAPE:
                CloseMenus();
                break;
            default:
                if (MnemonicKey(key) != 0) {
                    PickMnemonic(*menuBar_, MnemonicKey(key));
                }
                break;
        }
        return true;
    }
    // This reference points into open_ and is invalid once a level is pushed or popped, so no case
    // uses it after such a call.
    PopupLevel& top = open_.back();
    // A level opened without a selection holds -1, so the result is checked for null before use.
    CommandBarControl* selected = top.bar->GetAt(top.selected);
    const bool submenu = selected != nullptr && selected->GetType() == BarControlType::Popup;
    // Left and right may go on to a neighbouring menu only when the open one belongs to the menu
    // bar, which is not so for a tracked menu or a toolbar's drop-down.
    const bool onMenuBar = !tracking_ && menuBar_ != nullptr && hot_ >= 0;
    switch (key) {
        case VK_UP:
        case VK_DOWN:
            MoveSelection(key == VK_UP ? -1 : 1);
            break;
        case VK_RIGHT:
            if (submenu) {
                OpenPopup(selected->GetCommandBar(), true);
            } else if (onMenuBar) {
                OpenMenu(NextVisible(*menuBar_, hot_, 1), true);
            }
            break;
        case VK_LEFT:
            if (open_.size() > 1) {
                open_.pop_back();
            } else if (onMenuBar) {
                OpenMenu(NextVisible(*menuBar_, hot_, -1), true);
            }
            break;
        case VK_ESCAPE:
            // Escape closes one level at a time. When the last menu of the menu bar closes, hot_
            // keeps its item highlighted, and the next Escape leaves menu mode.
            open_.pop_back();
            if (tracking_ && open_.empty()) {
                trackEnded_ = true;
            } else if (open_.empty() && hot_ < 0) {
                CloseMenus();  // a drop-down with no menu of the menu bar to go back to
            }
            break;
        case VK_RETURN:
            if (submenu) {
                OpenPopup(selected->GetCommandBar(), true);
            } else if (selected != nullptr && selected->IsRunnable()) {
                Choose(*selected);
            }
            break;
        default:
            if (MnemonicKey(key) != 0) {
                PickMnemonic(*top.bar, MnemonicKey(key));
            }
            break;
    }
    return true;
}

bool CommandBars::PickMnemonic(CommandBar& bar, char16_t mnemonic) {
    for (int at = 0; at < bar.GetCount(); ++at) {
        CommandBarControl& control = *bar.GetAt(at);
        // Hidden controls are passed over and the first match wins, so a second visible control
        // with the same mnemonic cannot be reached by it.
        if (!control.visible || MnemonicOf(control.caption) != mnemonic) {
            continue;
        }
        if (&bar == menuBar_ && !tracking_) {
            if (control.GetType() == BarControlType::Popup) {
                OpenMenu(at, true);
            } else {
                Choose(control);
            }
            return true;
        }
        if (!open_.empty()) {
            // This must come before OpenPopup, which pushes a level and would make back() the
            // submenu. A disabled item is still selected and the key still counts as used, but
            // nothing runs.
            open_.back().selected = at;
        }
        if (control.GetType() == BarControlType::Popup) {
            OpenPopup(control.GetCommandBar(), true);
        } else if (control.IsRunnable()) {
            Choose(control);
        }
        return true;
    }
    return false;
}

void CommandBars::MoveSelection(int step) {
    PopupLevel& top = open_.back();
    // The search wraps at the ends, so moving down from the last visible item selects the first
    // one. An empty popup keeps its selection as it is.
    if (top.bar->GetCount() == 0) {
        return;
    }
    const int from = top.selected < 0 && step > 0 ? -1 : top.selected;
    top.selected = NextVisible(*top.bar, from, step);
}

void CommandBars::OpenMenu(int index, bool selectFirst) {
    CommandBarControl* control = menuBar_ == nullptr ? nullptr : menuBar_->GetAt(index);
    if (control == nullptr) {
        return;
    }
    menuMode_ = true;
    hot_ = index;
    // The old menu's levels go first, so that the new menu becomes level 0. For a control that is
    // not a popup this leaves just the highlight, with nothing open.
    open_.clear();
    if (control->GetType() == BarControlType::Popup) {
        OpenPopup(control->GetCommandBar(), selectFirst);
    }
}

void CommandBars::OpenPopup(CommandBar* bar, bool selectFirst) {
    HideTooltip();
    // The update comes before the layout and the search for the first visible item, so both work
    // on the bar as the update leaves it.
    UpdateBar(*bar);
    DropRemovedPopups();
    const CommandBarControl* owner = bar->GetOwnerControl();
    // A popup without an owner control has no item to be placed against, so its rectangle stays as
    // it was.
    if (owner != nullptr) {
        if (owner->GetParent() == menuBar_) {
            LayoutPopup(*bar, POINT{owner->rect.left, owner->rect.bottom}, 0, owner->rect);
        } else {
            // Beside its item, or on the other side of the menu that holds it.
            const RECT& menu = owner->GetParent()->rect;
            // The excluded area is as wide as the menu but only as high as the item. For a menu
            // from x 100 to 300 and an item from y 40 to 60, the popup starts at (300, 40), and
            // 100 is the edge for the other side.
            LayoutPopup(*bar, POINT{menu.right, owner->rect.top}, 0,
                        RECT{menu.left, owner->rect.top, menu.right, owner->rect.bottom});
        }
    }
    // The keyboard asks for the first visible item to be selected; the mouse opens with -1, so
    // nothing is highlighted until the pointer reaches an item.
    open_.push_back({bar, selectFirst ? NextVisible(*bar, -1, 1) : -1});
}

bool CommandBars::Choose(const CommandBarControl& control) {
    // Popups are opened, not chosen, and a disabled control changes nothing, so a menu stays open
    // when one is clicked.
    if (control.GetType() == BarControlType::Popup || !control.IsRunnable()) {
        return false;
    }
    // A tracked menu does not run the command: the id is left in trackChoice_ and trackEnded_
    // marks the end of the tracking.
    if (tracking_) {
        trackChoice_ = control.id;
        trackEnded_ = true;
        open_.clear();
        return true;
    }
    return Execute(control);
}

bool CommandBars::HandleMouse(const MSG& message) {
    // Mouse positions are relative to the window that gets the message, so those of another window
    // cannot be compared with the bars' rectangles.
    if (message.hwnd != owner_) {
        return false;
    }
    if (tracking_ && (trackFlags_ & TPM_RIGHTBUTTON) != 0 &&
        (message.message == WM_RBUTTONDOWN || message.message == WM_RBUTTONUP)) {
        // A menu tracked with the right button: that button picks items as the left does.
        MSG left = message;
        left.message = message.message == WM_RBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        // The copy now holds a left button message, so this test does not match again and the call
        // goes one level deep.
        return HandleMouse(left);
    }
    // These macros keep the sign: positions left of or above the window are negative, as can
    // happen while the mouse is captured.
    const POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    CommandBarControl* hit = HitTest(point);
    CommandBar* hitBar = hit == nullptr ? nullptr : hit->GetParent();
    // A level of 0 or more, or onMenuBar below, also means that hit is not null; the cases rely on
    // this when they use hit without a check.
    int level = -1;
    for (std::size_t at = 0; at < open_.size(); ++at) {
        if (open_[at].bar == hitBar) {
            level = static_cast<int>(at);
        }
    }
    const bool menus = menuMode_ || tracking_;
    const bool onMenuBar = hitBar != nullptr && hitBar == menuBar_ && !tracking_;
    switch (message.message) {
        case WM_MOUSEMOVE:
            // The highlight changes only over an entry, so it stays on the last one when the
            // pointer leaves the list.
            if (ListEntryAt(point) >= 0) {
                listHot_ = ListEntryAt(point);
            }
            if (level >= 0) {
                // The submenu of the item under the pointer stays open; any other closes.
                const std::size_t next = static_cast<std::size_t>(level) + 1;
                const bool itsSubmenuOpen =
                    open_.size() > next && open_[next].bar == hit->GetCommandBar();
                // With levels 0, 1 and 2 open and the pointer on an item of level 0, next is 1. If
                // level 1 is that item's submenu two levels remain, otherwise one.
                open_.resize(itsSubmenuOpen ? next + 1 : next);
                open_[next - 1].selected = hit->GetIndex();
                HoverMenuItem(itsSubmenuOpen ? nullptr : hit);
            } else if (onMenuBar && !open_.empty() && hit->GetIndex() != hot_) {
                OpenMenu(hit->GetIndex(), false);
            }
            HoverControl(
                hitBar != nullptr && hitBar->GetType() == CommandBarType::Toolbar ? hit : nullptr);
            return menus;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:  // a quick second press is a press as well
            HideTooltip();
            // This is called for presses outside the fields too, because it also ends a focused
            // field; it then returns false and the press goes on below.
            if (!menus && HandleFieldPress(point, hit)) {
                return true;
            }
            // An open popup may cover the button, so a press on one of its items takes precedence.
            if (CommandBar* toolbar = CustomizeButtonAt(point); toolbar != nullptr && level < 0) {
                // A second press on the button closes its drop-down again.
                const bool wasOpen = OpenCustomizeToolbar() == toolbar;
                CancelMenus();
                if (!wasOpen && !tracking_) {
                    OpenCustomizeDropDown(*toolbar);
                }
                return true;
            }
            if (onMenuBar) {
                if (!open_.empty() && hot_ == hit->GetIndex()) {
                    CloseMenus();
                } else if (hit->GetType() == BarControlType::Popup) {
                    OpenMenu(hit->GetIndex(), false);
                } else {
                    Choose(*hit);
                }
                return true;
            }
            if (level >= 0) {
                // Deeper levels close before a submenu opens, so that it lands directly above its
                // item's menu. A button is only selected here and runs on release, which lets the
                // user press, drag and let go on another item.
                open_.resize(static_cast<std::size_t>(level) + 1);
                open_.back().selected = hit->GetIndex();
                if (hit->GetType() == BarControlType::Popup) {
                    OpenPopup(hit->GetCommandBar(), false);
                }
                return true;
            }
            // The press that closes the menus is used up, so it does not also act on what lies
            // under the pointer.
            if (menus) {
                CancelMenus();
                return true;
            }
            if (hitBar != nullptr && hit->IsRunnable() &&
                hit->GetType() == BarControlType::Button) {
                // A toolbar button runs on release, and only if the pointer is still on it, so
                // dragging away cancels the click.
                pressed_ = hit;
                return true;
            }
            return false;
        case WM_LBUTTONUP:
            // The release alone picks the item, so one drag from the menu bar down to an item
            // works without a second press.
            if (level >= 0 && hit->GetType() == BarControlType::Button) {
                Choose(*hit);
                return true;
            }
            if (pressed_ != nullptr) {
                if (hit == pressed_) {
                    Choose(*hit);
                }
                pressed_ = nullptr;
                return true;
            }
            // The release after a press that opened a menu ends here: it is swallowed and the menu
            // stays open.
            return menus;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Another button pressed outside the menus closes them too.
            if (menus && level < 0 && !onMenuBar) {
                CancelMenus();
            }
            return menus;
        default:
            return menus;
    }
}

void CommandBars::ShowTooltip(const CommandBarControl* control) {
    if (control == nullptr || control->GetType() != BarControlType::Button) {
        // An empty text stands for no tooltip. Only buttons get one, so moving onto a field clears
        // what was shown.
        tooltip_.clear();
        return;
    }
    // A button without a tooltip text shows its caption instead, in the form DisplayCaption gives
    // it.
    tooltip_ = control->tooltip.empty() ? DisplayCaption(control->caption) : control->tooltip;
    const SIZE size = MeasureBarText(tooltip_);
    const LONG top = control->rect.bottom + 2;
    // The box is 8 pixels wider and 4 higher than the text: under a button with left edge 10 and
    // bottom 24, a text of 60 by 16 gets the rectangle from (10, 26) to (78, 46), before
    // KeepOnScreen adjusts it.
    tooltipRect_ = KeepOnScreen(
        RECT{control->rect.left, top, control->rect.left + size.cx + 8, top + size.cy + 4},
        control->rect);
}

}  // namespace platform

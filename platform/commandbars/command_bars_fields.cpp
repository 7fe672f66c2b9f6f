// Typing into the edit and combo boxes of toolbars: the focus, the caret, the keys and
// characters, and a combo box's dropped list.
#include <algorithm>

#include "platform/commandbars/bar_metrics.h"
#include "platform/commandbars/command_bars.h"
#include "platform/drawing/rectangles.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"

namespace platform {
namespace {

// Keeps one toolbar field focused at a time in field_, with caret_ as an index into its text and
// fieldUndo_ as the text to go back to. A mouse press reaches HandleFieldPress first, which picks
// from a dropped list, focuses a field or ends the current one. While a field is focused,
// HandleFieldKey edits its text in place and matches the text to an entry again after each edit.
// Return or a picked entry ends the field and then runs its control, while Escape restores the old
// text.
bool IsField(const CommandBarControl& control) {
    return control.GetType() == BarControlType::Edit ||
           control.GetType() == BarControlType::ComboBox;
}

// The width of a combo box's arrow, at the right of its field.
int ArrowWidth(const CommandBarControl& control) {
    // The arrow is nearly square: a field 22 pixels high has an arrow 20 wide, so with its right
    // edge at 200 presses from x 180 on count as the arrow.
    return control.rect.bottom - control.rect.top - 2;
}

// The entry whose text equals the field's, -1 for none.
int EntryOf(const CommandBarControl& control) {
    // With duplicate entries the first match wins. The comparison is exact, including case.
    for (std::size_t at = 0; at < control.items.size(); ++at) {
        if (control.items[at] == control.text) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

}  // namespace

int ListEntryHeight() {
    return BarTextHeight() + 4;
}

RECT CommandBars::GetListRect() const {
    // An empty rectangle stands for no list. ListEntryAt relies on this, since no point lies
    // inside it and field_ is then not read.
    if (field_ == nullptr || !listDropped_) {
        return RECT{};
    }
    const RECT& place = field_->rect;
    // The 2 extra pixels are one row above and one below the entries; ListEntryAt takes the upper
    // one off again.
    const int height = static_cast<int>(field_->items.size()) * ListEntryHeight() + 2;
    return KeepOnScreen(RECT{place.left, place.bottom, place.right, place.bottom + height}, place);
}

int CommandBars::ListEntryAt(POINT point) const {
    const RECT list = GetListRect();
    if (PtInRect(&list, point) == FALSE) {
        return -1;
    }
    const int entries = static_cast<int>(field_->items.size());
    // The clamp gives the bottom row of pixels to the last entry: with 3 entries of 20 pixels the
    // list is 62 high, and offset 61 gives 60 / 20 = 3, cut to 2. An empty list gives -1.
    return std::min((point.y - list.top - 1) / ListEntryHeight(), entries - 1);
}

void CommandBars::DropRemovedField() {
    // The field's text is not touched here, because the control may be gone; only the state that
    // refers to it is reset.
    if (field_ != nullptr && !IsToolbarControl(field_)) {
        field_ = nullptr;
        listDropped_ = false;
    }
}

void CommandBars::FocusField(CommandBarControl* control) {
    // The undo text is taken only when the focus arrives, so another press in the same field keeps
    // the text from before the typing began. A field that loses the focus this way keeps its text,
    // but its control is not run.
    if (field_ != control) {
        EndField(false);
        field_ = control;
        fieldUndo_ = control->text;
    }
    caret_ = control->text.size();
}

void CommandBars::EndField(bool restore) {
    if (field_ != nullptr && restore) {
        // The selection is not saved with the text, so it is looked up again from the restored
        // text.
        field_->text = fieldUndo_;
        field_->selection = EntryOf(*field_);
    }
    field_ = nullptr;
    listDropped_ = false;
    listHot_ = -1;
}

void CommandBars::PickListEntry(int index) {
    CommandBarControl* control = field_;
    if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size())) {
        return;
    }
    control->selection = index;
    control->text = control->items[static_cast<std::size_t>(index)];
    // EndField clears field_, hence the local pointer. It comes before Execute so that it cannot
    // undo a focus the command sets.
    EndField(false);
    Execute(*control);
}

bool CommandBars::HandleFieldPress(POINT point, CommandBarControl* hit) {
    // The dropped list is asked first, since it lies over whatever is below its field and hit may
    // be a control underneath.
    if (ListEntryAt(point) >= 0) {
        PickListEntry(ListEntryAt(point));
        return true;
    }
    const bool onToolbar = hit != nullptr && hit->GetParent()->GetType() == CommandBarType::Toolbar;
    if (!onToolbar || !IsField(*hit) || !hit->IsRunnable()) {
        EndField(false);
        return false;
    }
    FocusField(hit);
    const bool onArrow =
        hit->GetType() == BarControlType::ComboBox && point.x >= hit->rect.right - ArrowWidth(*hit);
    // Moving to another field has already closed the old list in FocusField, so its arrow opens
    // the new one. A second press on the same arrow closes the list, as does a press in the text.
    listDropped_ = onArrow && !listDropped_;
    listHot_ = listDropped_ ? hit->selection : -1;
    return true;
}

bool CommandBars::HandleFieldKey(const MSG& message) {
    if (message.message == WM_CHAR) {
        const auto typed = static_cast<char16_t>(message.wParam);
        // Control characters, such as the one Tab produces, are not inserted but still count as
        // handled, so they go no further.
        if (typed >= 0x20 && typed != 0x7F) {
            field_->text.insert(caret_, 1, typed);
            ++caret_;
            field_->selection = EntryOf(*field_);
        }
        return true;
    }
    if (message.message == WM_KEYUP) {
        return true;
    }
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        return false;  // shortcuts still work while typing
    }
    CommandBarControl& control = *field_;
    std::u16string& text = control.text;
    const bool combo = control.GetType() == BarControlType::ComboBox;
    const int entries = static_cast<int>(control.items.size());
    const int key = static_cast<int>(message.wParam);
    switch (key) {
        case VK_LEFT:
            caret_ = caret_ > 0 ? caret_ - 1 : 0;
            break;
        case VK_RIGHT:
            caret_ = std::min(caret_ + 1, text.size());
            break;
        case VK_HOME:
            caret_ = 0;
            break;
        case VK_END:
            caret_ = text.size();
            break;
        case VK_BACK:
            if (caret_ > 0) {
                text.erase(--caret_, 1);
                control.selection = EntryOf(control);
            }
            break;
        case VK_DELETE:
            if (caret_ < text.size()) {
                text.erase(caret_, 1);
                control.selection = EntryOf(control);
            }
            break;
        case VK_UP:
        case VK_DOWN: {
            if (!combo || entries == 0) {
                break;
            }
            const int step = key == VK_UP ? -1 : 1;
            // With the list dropped the arrows move only the highlight. With it closed they change
            // the selection and the text at once, without running the control.
            int& at = listDropped_ ? listHot_ : control.selection;
            const int first = step > 0 ? 0 : entries - 1;
            // The movement stops at the ends instead of wrapping. With 3 entries and none
            // selected, Down gives 0 and Up gives 2; Down from 2 stays at 2.
            at = std::clamp(at < 0 ? first : at + step, 0, entries - 1);
            if (!listDropped_) {
                text = control.items[static_cast<std::size_t>(at)];
                caret_ = text.size();
            }
            break;
        }
        case VK_F4:
            if (combo) {
                listDropped_ = !listDropped_;
                listHot_ = listDropped_ ? control.selection : -1;
            }
            break;
        case VK_RETURN:
            if (listDropped_ && listHot_ >= 0) {
                PickListEntry(listHot_);
            } else {
                // No entry is highlighted, so the typed text stands as it is, even if it matches
                // none of the entries.
                EndField(false);
                Execute(control);
            }
            break;
        case VK_ESCAPE:
            // Escape works in two steps: the first closes a dropped list and keeps the focus, the
            // next gives up the typing.
            if (listDropped_) {
                listDropped_ = false;
                listHot_ = -1;
            } else {
                EndField(true);
            }
            break;
        default:
            TranslateMessage(&message);  // the characters come as WM_CHAR
            break;
    }
    return true;
}

}  // namespace platform

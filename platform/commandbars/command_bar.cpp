// Command bars and their controls as a tree, and the caption helpers.
#include "platform/commandbars/command_bar.h"

namespace platform {

// A new control belongs to no bar; CommandBar::Add sets parent_ and, for a popup, builds the bar
// it opens, so a popup control constructed directly has neither.
CommandBarControl::CommandBarControl(BarControlType type, UINT controlId)
    : id(controlId), type_(type) {}

// Defined here because the control's header only forward-declares CommandBar, and deleting popup_
// needs the complete type.
CommandBarControl::~CommandBarControl() = default;

int CommandBarControl::GetIndex() const {
    return parent_ == nullptr ? -1 : parent_->IndexOf(this);
}

std::u16string DisplayCaption(const std::u16string& caption) {
    std::u16string shown;
    // Stops at the tab, so the shortcut text is never copied. "&Save && Exit\tCtrl+S" gives "Save
    // & Exit".
    for (std::size_t at = 0; at < caption.size() && caption[at] != u'\t'; ++at) {
        if (caption[at] == u'&') {
            // Skips the mark and lets the character after it be copied as it stands, which turns
            // "&&" into one '&'. A mark with nothing after it is dropped.
            ++at;
            if (at == caption.size() || caption[at] == u'\t') {
                break;
            }
        }
        shown += caption[at];
    }
    return shown;
}

std::u16string ShortcutText(const std::u16string& caption) {
    const std::size_t tab = caption.find(u'\t');
    return tab == std::u16string::npos ? std::u16string() : caption.substr(tab + 1);
}

char16_t MnemonicOf(const std::u16string& caption) {
    // The bound at + 1 < size keeps the look at the next character inside the string, so a lone
    // '&' at the end is no mnemonic.
    for (std::size_t at = 0; at + 1 < caption.size() && caption[at] != u'\t'; ++at) {
        if (caption[at] != u'&') {
            continue;
        }
        if (caption[at + 1] != u'&') {
            const char16_t mark = caption[at + 1];
            // Folds only a to z; digits and letters outside that range come back unchanged.
            return mark >= u'a' && mark <= u'z' ? static_cast<char16_t>(mark - u'a' + u'A') : mark;
        }
        // Steps over the second '&' of a pair, so that "A&&B" has no mnemonic.
        ++at;
    }
    return 0;
}

CommandBar::CommandBar(CommandBarType type, UINT barId, std::u16string title)
    : type_(type), barId_(barId), title_(std::move(title)) {}

CommandBar::~CommandBar() = default;

CommandBarControl* CommandBar::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return controls_[static_cast<std::size_t>(index)].get();
}

int CommandBar::IndexOf(const CommandBarControl* control) const {
    for (std::size_t at = 0; at < controls_.size(); ++at) {
        if (controls_[at].get() == control) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

CommandBarControl* CommandBar::Add(BarControlType type, UINT id, const std::u16string& caption,
                                   int before) {
    if (before == -1) {
        before = GetCount();
    }
    if (before < 0 || before > GetCount()) {
        return nullptr;
    }
    auto control = std::make_unique<CommandBarControl>(type, id);
    control->caption = caption;
    control->parent_ = this;
    if (type == BarControlType::Popup) {
        control->popup_ = std::make_unique<CommandBar>(CommandBarType::Popup, 0, caption);
        // The back link is set here and the new bar is owned by the control, so the two live and
        // die together.
        control->popup_->ownerControl_ = control.get();
    }
    // Taken before the move into the vector empties the local pointer. The control itself stays at
    // the same address when the vector grows or is reordered.
    CommandBarControl* added = control.get();
    controls_.insert(controls_.begin() + before, std::move(control));
    return added;
}

bool CommandBar::Remove(int index) {
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    controls_.erase(controls_.begin() + index);
    return true;
}

void CommandBar::RemoveAll() {
    controls_.clear();
}

bool CommandBar::Move(int from, int to) {
    if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount()) {
        return false;
    }
    auto moved = std::move(controls_[static_cast<std::size_t>(from)]);
    controls_.erase(controls_.begin() + from);
    // `to` is the final index, counted after the removal: moving 0 to 2 in A B C D gives B C A D.
    // The last index is then the end of the shortened vector, which insert accepts.
    controls_.insert(controls_.begin() + to, std::move(moved));
    return true;
}

CommandBarControl* CommandBar::FindControl(UINT id, bool recursive) const {
    for (const auto& control : controls_) {
        // A popup is compared before its own items, and the first match wins when an id occurs
        // twice.
        if (control->id == id) {
            return control.get();
        }
        if (recursive && control->GetCommandBar() != nullptr) {
            if (CommandBarControl* found = control->GetCommandBar()->FindControl(id, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace platform

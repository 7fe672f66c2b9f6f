// The command bars of a frame: its bars, how they are made from resources, the shortcuts,
// the update handlers' effect and the commands they send.
#include "platform/commandbars/command_bars.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/commandbars/system_menu.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/wnd.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

namespace platform {
namespace {

// Adds the items of `menu` from `at` that lie at `depth` to the bar, popups with their
// own items, and returns the index after them.
std::size_t AddMenuItems(CommandBar& bar, const MenuTemplate& menu, std::size_t at, UINT depth) {
    // Local to this level, so a separator at the end of a popup leaves no mark on the item that
    // follows the popup.
    bool beginGroup = false;
    // An item of a smaller depth ends this level and is left for the caller. With depths 0, 1, 1,
    // 0, the call for depth 1 starts at index 1 and returns 3, where the outer loop goes on.
    while (at < menu.itemCount && menu.items[at].depth >= depth) {
        const MenuItemTemplate& item = menu.items[at];
        if (item.depth > depth) {
            ++at;  // a deeper item without its popup: skipped
            continue;
        }
        if ((item.flags & MF_SEPARATOR) != 0) {
            // A separator adds no control but marks the next item. One before the first item has
            // no effect, and several in a row count as one.
            beginGroup = bar.GetCount() > 0;
            ++at;
            continue;
        }
        const bool popup = (item.flags & MF_POPUP) != 0;
        const std::u16string caption = item.text == nullptr ? u"" : item.text;
        // Popups get id 0, which the update pass skips and which keeps them apart from the
        // commands in a search by id. Adding at the end cannot be out of range, so the result is
        // used without a null check.
        CommandBarControl* control = bar.Add(popup ? BarControlType::Popup : BarControlType::Button,
                                             popup ? 0 : item.id, caption);
        control->beginGroup = beginGroup;
        control->enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
        control->checked = (item.flags & MF_CHECKED) != 0;
        beginGroup = false;
        ++at;
        if (popup) {
            // The recursion consumes the popup's whole subtree, and its result is the next item at
            // this depth or above.
            at = AddMenuItems(*control->GetCommandBar(), menu, at, depth + 1);
        }
    }
    return at;
}

// Notes whether an update changed what its item shows.
class ChangeNote {
public:
    bool Changed() const { return changed_; }

protected:
    template <typename Value>
    void Apply(Value& field, const Value& value) {
        // Compares with what the control or pane holds now. A handler that repeats the same state
        // on every idle turn therefore causes no repaint.
        if (field != value) {
            field = value;
            changed_ = true;
        }
    }

private:
    bool changed_ = false;
};

// Applies what the update handlers say to a control.
class ControlCmdUI : public CmdUI, public ChangeNote {
public:
    explicit ControlCmdUI(CommandBarControl& control) : CmdUI(control.id), control_(control) {}
    void Enable(bool on) override {
        CmdUI::Enable(on);
        Apply(control_.enabled, on);
    }
    void SetCheck(int state) override {
        CmdUI::SetCheck(state);
        // Any nonzero state counts as checked, since the field holds only on or off.
        Apply(control_.checked, state != 0);
    }
    void SetRadio(bool on) override {
        CmdUI::SetRadio(on);
        // Shares the field with SetCheck, so the control does not remember which of the two set
        // it.
        Apply(control_.checked, on);
    }
    void SetText(const std::u16string& newText) override {
        CmdUI::SetText(newText);
        Apply(control_.caption, newText);
    }
    void Show(bool on) override {
        CmdUI::Show(on);
        Apply(control_.visible, on);
    }

private:
    CommandBarControl& control_;
};

// Applies what the update handlers say to a status pane.
class PaneCmdUI : public CmdUI, public ChangeNote {
public:
    // Only the enabled state and the text reach a pane; the other update calls stay with the base
    // class and change nothing on it.
    explicit PaneCmdUI(StatusBarPane& pane) : CmdUI(pane.id), pane_(pane) {}
    void Enable(bool on) override {
        CmdUI::Enable(on);
        Apply(pane_.enabled, on);
    }
    void SetText(const std::u16string& newText) override {
        CmdUI::SetText(newText);
        Apply(pane_.text, newText);
    }

private:
    StatusBarPane& pane_;
};

}  // namespace

CommandBars::CommandBars(HWND owner, Updates updates) : owner_(owner), updates_(updates) {
    InstallSystemMenu();  // the frame's system menu opens from Alt+Space
    CreateHelperWindow();
}

CommandBars::~CommandBars() {
    DestroyPopupWindows();
    // The helper is a child of the owner and is destroyed with it, so it may already be gone when
    // the bars outlive the owner's window.
    if (helper_ != nullptr && IsWindow(helper_)) {
        DestroyWindow(helper_);
    }
}

CommandBar* CommandBars::SetMenu(const std::u16string& title, UINT menuId) {
    // Looked up before anything changes, so a missing resource leaves the earlier menu bar in
    // place and its menus open.
    const MenuTemplate* menu = FindMenuTemplate(nullptr, menuId);
    if (menu == nullptr) {
        return nullptr;
    }
    // The open popups point into the old menu's tree, which is destroyed below.
    CloseMenus();
    auto bar = std::make_unique<CommandBar>(CommandBarType::MenuBar, menuId, title);
    AddMenuItems(*bar, *menu, 0, 0);
    CommandBar* made = bar.get();
    if (menuBar_ != nullptr) {
        // The new bar takes the old one's place in the order. The search cannot fail, because
        // menuBar_ points to a bar held in bars_ and RemoveBar clears it when that bar goes.
        const auto old = std::find_if(bars_.begin(), bars_.end(),
                                      [this](const auto& held) { return held.get() == menuBar_; });
        *old = std::move(bar);
    } else {
        bars_.insert(bars_.begin(), std::move(bar));
    }
    menuBar_ = made;
    return made;
}

CommandBar* CommandBars::AddToolbar(const std::u16string& title, UINT barId) {
    bars_.push_back(std::make_unique<CommandBar>(CommandBarType::Toolbar, barId, title));
    return bars_.back().get();
}

bool CommandBars::LoadToolbar(CommandBar* toolbar, const UINT* ids, int count) {
    if (toolbar == nullptr || ids == nullptr || count < 0) {
        return false;
    }
    // Earlier buttons are destroyed, so pointers to them must not be kept across a call.
    toolbar->RemoveAll();
    bool beginGroup = false;
    for (int at = 0; at < count; ++at) {
        if (ids[at] == 0) {
            // Same rule as for menu separators: the ids 0, 10, 0, 0, 20 give two buttons, and only
            // the second begins a group.
            beginGroup = toolbar->GetCount() > 0;
            continue;
        }
        CommandBarControl* button = toolbar->Add(BarControlType::Button, ids[at]);
        button->beginGroup = beginGroup;
        beginGroup = false;
        // Without an icon resource iconId stays 0.
        if (FindImageTemplate(nullptr, ImageKind::Icon, ids[at]) != nullptr) {
            button->iconId = ids[at];
        }
        const std::u16string prompt = LoadResourceString(ids[at]);
        // The prompt "Open a file\nOpen" gives the description "Open a file" and the tooltip
        // "Open". Without a line feed both get the whole text; with several, the text between the
        // first and the last is used by neither.
        const std::size_t lineFeed = prompt.rfind(u'\n');
        button->description = prompt.substr(0, prompt.find(u'\n'));
        button->tooltip = lineFeed == std::u16string::npos ? prompt : prompt.substr(lineFeed + 1);
    }
    return true;
}

CommandBar* CommandBars::AddContextMenu(UINT menuId) {
    const MenuTemplate* menu = FindMenuTemplate(nullptr, menuId);
    if (menu == nullptr) {
        return nullptr;
    }
    auto bar = std::make_unique<CommandBar>(CommandBarType::Popup, menuId, u"");
    std::size_t first = 0;
    // Items before the first popup are passed over, whatever their depth.
    while (first < menu->itemCount && (menu->items[first].flags & MF_POPUP) == 0) {
        ++first;
    }
    // A resource without a popup still gives a bar, but an empty one, so a null result means only
    // that the resource is missing.
    if (first < menu->itemCount) {
        AddMenuItems(*bar, *menu, first + 1, menu->items[first].depth + 1);
    }
    // An id is held once: the earlier bar of this id is destroyed, and pointers to it or its
    // controls end with it.
    contextMenus_.erase(
        std::remove_if(contextMenus_.begin(), contextMenus_.end(),
                       [menuId](const auto& held) { return held->GetBarId() == menuId; }),
        contextMenus_.end());
    contextMenus_.push_back(std::move(bar));
    return contextMenus_.back().get();
}

CommandBar* CommandBars::FindContextMenu(UINT menuId) const {
    for (const auto& bar : contextMenus_) {
        if (bar->GetBarId() == menuId) {
            return bar.get();
        }
    }
    return nullptr;
}

CommandBar* CommandBars::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return bars_[static_cast<std::size_t>(index)].get();
}

CommandBar* CommandBars::FindCommandBar(UINT barId) const {
    for (const auto& bar : bars_) {
        if (bar->GetBarId() == barId) {
            return bar.get();
        }
    }
    return nullptr;
}

bool CommandBars::MoveBar(int from, int to) {
    if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount()) {
        return false;
    }
    auto moved = std::move(bars_[static_cast<std::size_t>(from)]);
    bars_.erase(bars_.begin() + from);
    // As in CommandBar::Move, `to` is the final index. Only the owning pointers move, so menuBar_
    // and pointers held by callers stay valid.
    bars_.insert(bars_.begin() + to, std::move(moved));
    return true;
}

bool CommandBars::RemoveBar(CommandBar* bar) {
    // Compares addresses without following them, so a null pointer or a bar not held here is
    // simply refused.
    const auto held = std::find_if(bars_.begin(), bars_.end(),
                                   [bar](const auto& candidate) { return candidate.get() == bar; });
    if (held == bars_.end()) {
        return false;
    }
    // Must come before the erase, since open popups may belong to this bar.
    CloseMenus();
    if (bar == menuBar_) {
        menuBar_ = nullptr;
    }
    bars_.erase(held);
    return true;
}

CommandBarControl* CommandBars::FindControl(UINT id) const {
    // Menu bar and toolbars are searched in their order before the context menus, so a command
    // present in both gives the one on the bars. The customise drop-down is not searched.
    for (const auto& bar : bars_) {
        if (CommandBarControl* found = bar->FindControl(id)) {
            return found;
        }
    }
    for (const auto& bar : contextMenus_) {
        if (CommandBarControl* found = bar->FindControl(id)) {
            return found;
        }
    }
    return nullptr;
}

void CommandBars::SetAccelerators(const AcceleratorTable* table) {
    accelerators_.clear();
    if (table != nullptr) {
        // Copied, so the caller's table need not outlive the call.
        accelerators_.assign(table->entries, table->entries + table->count);
    }
}

void CommandBars::AddAccelerator(BYTE flags, WORD key, WORD command) {
    accelerators_.push_back(ACCEL{flags, key, command});
}

bool CommandBars::UpdateBar(CommandBar& bar) {
    // No target means no update at all: bars with Kept updates, or an owner without a framework
    // object, leave their controls as they were set.
    CmdTarget* target = updates_ == Updates::Kept ? nullptr : Wnd::FromHandle(owner_);
    if (target == nullptr) {
        return false;
    }
    bool changed = false;
    // The count is read again on each pass because a handler may add or remove controls while the
    // loop runs.
    for (int at = 0; at < bar.GetCount(); ++at) {
        CommandBarControl& control = *bar.GetAt(at);
        if (control.GetType() == BarControlType::Popup || control.id == 0) {
            continue;
        }
        ControlCmdUI update(control);
        update.DoUpdate(*target, true);
        // Changes accumulate over the bar, so one changed control is enough for true even when
        // later ones stay the same.
        changed = update.Changed() || changed;
    }
    return changed;
}

void CommandBars::UpdateCommandUI() {
    // Each toolbar and each status pane is repainted alone, and only when an update changed
    // what it shows: the frame asks at every idle turn, and a pane such as the cursor's
    // place changes far more often than the buttons.
    for (const auto& bar : bars_) {
        // The order of the tests matters, as UpdateBar runs the handlers: hidden toolbars are not
        // asked, while a visible one is asked even without an owner to repaint.
        if (bar->GetType() == CommandBarType::Toolbar && bar->visible && UpdateBar(*bar) &&
            owner_ != nullptr) {
            InvalidateRect(owner_, &bar->rect, FALSE);
        }
    }
    CmdTarget* target = updates_ == Updates::Kept ? nullptr : Wnd::FromHandle(owner_);
    if (target == nullptr) {
        return;
    }
    for (int at = 0; at < statusBar_.GetCount(); ++at) {
        StatusBarPane& pane = *statusBar_.GetPane(at);
        // A pane with id 0 has no command to ask for and keeps the text it was given.
        if (pane.id == 0) {
            continue;
        }
        PaneCmdUI update(pane);
        update.DoUpdate(*target, false);
        // Unlike hidden toolbars, the panes of a hidden status bar are still updated; only the
        // repaint is left out.
        if (update.Changed() && statusBar_.visible && owner_ != nullptr) {
            InvalidateRect(owner_, &pane.rect, FALSE);
        }
    }
}

bool CommandBars::Execute(const CommandBarControl& control) {
    if (control.GetType() == BarControlType::Popup || !control.IsRunnable()) {
        return false;
    }
    CloseMenus();
    // Posted after the menus are closed, so the handler runs from the message loop with no menu
    // open. MAKEWPARAM keeps the low 16 bits of the id. False can also mean that posting failed,
    // and the menus are closed by then.
    return PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(control.id, 0), 0) != FALSE;
}

std::size_t CommandBars::ValidOpenDepth() const {
    // Pointers are compared, never followed, until a level is known to be in the bars.
    auto opens = [](const CommandBar& bar, const CommandBar* popup) {
        for (int at = 0; at < bar.GetCount(); ++at) {
            if (bar.GetAt(at)->GetCommandBar() == popup) {
                return true;
            }
        }
        return false;
    };
    std::size_t depth = 0;
    for (; depth < open_.size(); ++depth) {
        const CommandBar* popup = open_[depth].bar;
        // Each level must be opened by a control of the level above, which the previous pass has
        // already confirmed. The outermost must be the customise drop-down or a popup of the menu
        // bar; while tracking it is accepted as given. If the item that opened the third of three
        // popups is gone, the result is 2.
        const bool valid = depth > 0   ? opens(*open_[depth - 1].bar, popup)
                           : tracking_ ? true
                                       : popup == customizePopup_.get() ||
                                             (menuBar_ != nullptr && opens(*menuBar_, popup));
        if (!valid) {
            break;
        }
    }
    return depth;
}

void CommandBars::DropRemovedPopups() {
    // This can only shrink the list, since the depth never exceeds its size.
    open_.resize(ValidOpenDepth());
    // The hot index may lie past the end after items were removed from the menu bar.
    if (menuBar_ != nullptr && hot_ >= menuBar_->GetCount()) {
        CloseMenus();
    }
}

void CommandBars::CloseMenus() {
    open_.clear();
    menuMode_ = false;
    hot_ = -1;
    // Comes last because the pop-up windows are matched to the state cleared above. A
    // TrackPopupMenu in progress is not ended here; CancelMenus does that.
    SyncPopupWindows();
}

void CommandBars::CancelMenus() {
    if (tracking_) {
        // Marks the tracking as ended without setting trackChoice_, so no command is chosen by
        // cancelling.
        trackEnded_ = true;
    }
    CloseMenus();
}

}  // namespace platform

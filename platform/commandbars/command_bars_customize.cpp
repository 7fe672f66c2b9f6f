// A toolbar's customise drop-down: the arrow button at the bar's end and the popup below it,
// which the owner fills each time it opens, after the buttons the toolbar had no room for.
#include "platform/commandbars/command_bars.h"

#include <memory>

#include "platform/drawing/rectangles.h"
#include "platform/window/message_queue.h"

namespace platform {

namespace {

// The buttons that the toolbar had no room for, as items at the top of the drop-down, in a
// group of their own before what the owner filled in.
void AddHiddenControls(const CommandBar& toolbar, CommandBar& popup) {
    int added = 0;
    for (int at = 0; at < toolbar.GetCount(); ++at) {
        const CommandBarControl& control = *toolbar.GetAt(at);
        if (!control.visible || IsRectEmpty(&control.rect) == FALSE ||
            control.GetType() != BarControlType::Button) {
            continue;
        }
        CommandBarControl* item =
            popup.Add(BarControlType::Button, control.id,
                      control.caption.empty() ? control.tooltip : control.caption, added++);
        item->iconId = control.iconId;
        item->description = control.description;
    }
    if (added > 0 && added < popup.GetCount()) {
        popup.GetAt(added)->beginGroup = true;
    }
}

}  // namespace

CommandBar* CommandBars::CustomizeButtonAt(POINT point) const {
    for (const auto& bar : bars_) {
        if (bar->visible && bar->GetType() == CommandBarType::Toolbar &&
            PtInRect(&bar->customizeRect, point) != FALSE) {
            return bar.get();
        }
    }
    return nullptr;
}

void CommandBars::OpenCustomizeDropDown(CommandBar& toolbar) {
    CloseMenus();
    if (customizePopup_ == nullptr) {
        customizePopup_ = std::make_unique<CommandBar>(CommandBarType::Popup, 0, u"");
    }
    CommandBar& popup = *customizePopup_;
    popup.RemoveAll();
    const RECT button = toolbar.customizeRect;
    const LRESULT filled = SendMessageW(owner_, kCustomizeDropDownMessage, toolbar.GetBarId(),
                                        reinterpret_cast<LPARAM>(&popup));
    // The owner may have hidden or removed the toolbar while it filled the popup.
    if (CustomizeButtonAt(POINT{button.left, button.top}) != &toolbar) {
        popup.RemoveAll();
        return;
    }
    if (filled == 0) {
        popup.RemoveAll();
    }
    AddHiddenControls(toolbar, popup);
    bool anyVisible = false;
    for (int at = 0; at < popup.GetCount(); ++at) {
        anyVisible = anyVisible || popup.GetAt(at)->visible;
    }
    if (!anyVisible) {
        popup.RemoveAll();
        return;
    }
    UpdateBar(popup);
    LayoutPopup(popup, POINT{button.left, button.bottom}, 0, button);
    menuMode_ = true;
    customizeToolbar_ = &toolbar;
    open_.push_back({&popup, -1});
}

const CommandBar* CommandBars::OpenCustomizeToolbar() const {
    const bool open =
        customizePopup_ != nullptr && !open_.empty() && open_.front().bar == customizePopup_.get();
    return open ? customizeToolbar_ : nullptr;
}

}  // namespace platform

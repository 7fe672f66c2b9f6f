// A toolbar's customise drop-down: the arrow button at the bar's end and the popup below it,
// which the owner fills each time it opens.
#include "platform/commandbars/command_bars.h"

#include <memory>

#include "platform/drawing/rectangles.h"
#include "platform/window/message_queue.h"

namespace platform {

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
    bool anyVisible = false;
    for (int at = 0; at < popup.GetCount(); ++at) {
        anyVisible = anyVisible || popup.GetAt(at)->visible;
    }
    // The owner may have hidden or removed the toolbar while it filled the popup.
    if (filled == 0 || !anyVisible ||
        CustomizeButtonAt(POINT{button.left, button.top}) != &toolbar) {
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

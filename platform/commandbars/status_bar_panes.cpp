// The panes of a frame's status bar.
#include "platform/commandbars/status_bar_panes.h"

#include "platform/framework/resources.h"

namespace platform {

// The old panes are dropped before the arguments are checked, so a failed call also leaves the bar
// empty. A count of 0 with a valid list succeeds with no panes.
bool StatusBarPanes::SetIndicators(const UINT* ids, int count) {
    panes_.clear();
    if (ids == nullptr || count < 0) {
        return false;
    }
    for (int at = 0; at < count; ++at) {
        StatusBarPane pane;
        pane.id = ids[at];
        if (pane.id == 0) {
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        } else {
            pane.sample = LoadResourceString(pane.id);
            // The text starts as the sample but changes apart from it: SetPaneText leaves the
            // sample, and so the measured width, alone.
            pane.text = pane.sample;
        }
        panes_.push_back(pane);
    }
    return true;
}

// With duplicate ids the first pane wins.
int StatusBarPanes::CommandToIndex(UINT id) const {
    for (std::size_t at = 0; at < panes_.size(); ++at) {
        if (panes_[at].id == id) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

// The pointer is into the vector, so it must not be kept across SetIndicators.
StatusBarPane* StatusBarPanes::GetPane(int index) {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &panes_[static_cast<std::size_t>(index)];
}

const StatusBarPane* StatusBarPanes::GetPane(int index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &panes_[static_cast<std::size_t>(index)];
}

bool StatusBarPanes::SetPaneText(int index, const std::u16string& text) {
    StatusBarPane* pane = GetPane(index);
    if (pane == nullptr) {
        return false;
    }
    pane->text = text;
    return true;
}

// Only these three fields change; a new id does not load its string.
bool StatusBarPanes::SetPaneInfo(int index, UINT id, UINT style, int width) {
    StatusBarPane* pane = GetPane(index);
    if (pane == nullptr) {
        return false;
    }
    pane->id = id;
    pane->style = style;
    pane->width = width;
    return true;
}

// Disabling hides the text without erasing it, so it reappears once the pane is enabled.
std::u16string StatusBarPanes::GetShownText(int index) const {
    const StatusBarPane* pane = GetPane(index);
    return pane == nullptr || !pane->enabled ? std::u16string() : pane->text;
}

}  // namespace platform

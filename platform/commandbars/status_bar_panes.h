// The status bar of a frame: a row of panes along its bottom edge, each with the id of the
// command whose update handler fills it.
//
// SetIndicators makes one pane per id; the pane's text and its width come from the
// string resource of that id (the sample text, measured in the bar's font at the next
// layout), id 0 makes the stretching prompt pane. A pane whose update handler disables it
// shows no text; an update handler's text replaces the pane's text.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_STRETCH = 0x0800;

struct StatusBarPane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    std::u16string text;
    std::u16string sample;  // what the width is measured from
    int width = 0;          // 0: measured from the sample at the next layout
    int minWidth = 0;
    bool enabled = true;
    RECT rect{};
};

class StatusBarPanes {
public:
    // One pane per id; false (and no panes) for a null list.
    bool SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(panes_.size()); }
    // The index of the pane with the id, -1 without one.
    int CommandToIndex(UINT id) const;
    // Null out of range.
    StatusBarPane* GetPane(int index);
    const StatusBarPane* GetPane(int index) const;
    bool SetPaneText(int index, const std::u16string& text);
    bool SetPaneInfo(int index, UINT id, UINT style, int width);
    // What the pane shows: its text, or nothing while it is disabled.
    std::u16string GetShownText(int index) const;

    bool visible = true;
    RECT rect{};

private:
    std::vector<StatusBarPane> panes_;
};

}  // namespace platform

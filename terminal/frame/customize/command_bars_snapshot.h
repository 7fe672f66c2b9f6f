// The frame's command bars as they were at one moment (which bars show, their controls and
// the shortcuts), kept in memory in the form of their saved layout, to be put back: a
// cancelled customisation leaves the bars as it found them.
#pragma once

#include <memory>

#include "platform/commandbars/command_bars.h"

class CommandBarsSnapshot {
public:
    explicit CommandBarsSnapshot(const platform::CommandBars& bars);
    ~CommandBarsSnapshot();
    CommandBarsSnapshot(const CommandBarsSnapshot&) = delete;
    CommandBarsSnapshot& operator=(const CommandBarsSnapshot&) = delete;

    // Puts the bars back as they were taken; false when the snapshot could not be taken.
    bool Restore(platform::CommandBars& bars) const;

    // A key of the layout in memory: its values and its sub-keys.
    struct Node;

private:
    std::unique_ptr<Node> root_;
    bool taken_ = false;
};

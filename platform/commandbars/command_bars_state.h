// The saved layout of command bars: which bars are shown, their order and their controls
// (moved, removed, added or recaptioned by the user), kept under a key of a configuration
// store through the small key interface below.
//
// Layout under the key: "BarCount" and "StatusBarVisible" (dwords); for each bar i, in
// order, a sub-key "Bar<i>" with "Id", "Type" (0 menu bar, 1 toolbar), "Title", "Visible"
// and "ControlCount", and for each control j a sub-key "Control<j>" with "Type" (0 button,
// 1 popup, 2 edit, 3 combo box), "Id", "Caption", "Description", "Tooltip", "Parameter",
// "IconId", "Style", "BeginGroup" and "Visible"; a popup holds "ControlCount" and its own
// "Control<k>" sub-keys. The shortcuts are kept in the sub-key "Shortcuts": "Count" and
// for each shortcut i a sub-key "Shortcut<i>" with "Flags", "Key" and "Command".
//
// Loading puts each stored bar, in the stored order, in place of the bar with its id (a
// toolbar that is not there is added); bars that were not stored follow them. The store is
// outside input: counts are capped, and a bar whose record is incomplete or over a limit
// is left as it was, never half-applied; so are the shortcuts, which a layout stored
// without them leaves alone.
#pragma once

#include <memory>
#include <string>

#include "platform/commandbars/command_bars.h"
#include "platform/types.h"

namespace platform {

// The limits of a stored layout, which no real layout reaches.
constexpr DWORD kMaxStoredBars = 64;
constexpr DWORD kMaxStoredControls = 512;  // in one bar or popup
constexpr int kMaxStoredDepth = 8;         // popups within popups
constexpr DWORD kMaxStoredShortcuts = 1024;

// A key of a configuration store as the layout needs it; true on success.
class CommandBarsStateKey {
public:
    virtual ~CommandBarsStateKey() = default;
    // Never null; a key that cannot be opened fails its reads and writes.
    virtual std::unique_ptr<CommandBarsStateKey> OpenSubKey(const std::u16string& name) = 0;
    virtual bool GetString(const std::u16string& name, std::u16string& value) = 0;
    virtual bool SetString(const std::u16string& name, const std::u16string& value) = 0;
    virtual bool GetDword(const std::u16string& name, DWORD& value) = 0;
    virtual bool SetDword(const std::u16string& name, DWORD value) = 0;
    virtual bool DeleteSubKey(const std::u16string& name) = 0;
};

// False when a write failed.
bool SaveCommandBarsState(const CommandBars& bars, CommandBarsStateKey& key);
// False when nothing was stored or a stored bar could not be read (the others are applied).
bool LoadCommandBarsState(CommandBars& bars, CommandBarsStateKey& key);

}  // namespace platform

// Writing and reading the layout of command bars (see command_bars_state.h).
#include "platform/commandbars/command_bars_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

// Copies the bars, their controls and the accelerators into numbered sub-keys and back; saving and
// loading both build the names with Numbered, so the two must change together. Saving recurses
// through popups in SaveControls and goes on after a failed write, returning false at the end.
// Loading works in two steps: LoadControls reads and checks a bar's whole tree into StoredControl
// records, and only then does ApplyControls rebuild the live bar from them. LoadShortcuts follows
// the same pattern with a list of its own.
std::u16string Numbered(const char16_t* prefix, DWORD index) {
    const std::string digits = std::to_string(index);
    return prefix + std::u16string(digits.begin(), digits.end());
}

// Holds a control between reading and applying, so that a bad record further on can still reject
// the whole bar. Numbers stay as stored until ApplyControls converts them; children is filled for
// popups only.
struct StoredControl {
    DWORD type = 0;
    DWORD id = 0;
    std::u16string caption;
    std::u16string description;
    std::u16string tooltip;
    std::u16string parameter;
    DWORD iconId = 0;
    DWORD style = 0;
    DWORD beginGroup = 0;
    DWORD visible = 1;
    std::vector<StoredControl> children;
};

struct StoredBar {
    DWORD id = 0;
    DWORD type = 0;
    std::u16string title;
    DWORD visible = 1;
    std::vector<StoredControl> controls;
};

bool SaveControls(const CommandBar& bar, CommandBarsStateKey& key) {
    bool saved = key.SetDword(u"ControlCount", static_cast<DWORD>(bar.GetCount()));
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        const std::u16string name = Numbered(u"Control", static_cast<DWORD>(at));
        // Clears what an earlier save left under this name, such as the children of a popup where
        // a button now stands. The result is not counted, as on a first save there is nothing to
        // delete.
        key.DeleteSubKey(name);
        std::unique_ptr<CommandBarsStateKey> sub = key.OpenSubKey(name);
        // The write stands left of "&& saved" so that it runs even after an earlier one failed;
        // the other way round, the first failure would skip the rest.
        saved = sub->SetDword(u"Type", static_cast<DWORD>(control.GetType())) && saved;
        saved = sub->SetDword(u"Id", control.id) && saved;
        saved = sub->SetString(u"Caption", control.caption) && saved;
        saved = sub->SetString(u"Description", control.description) && saved;
        saved = sub->SetString(u"Tooltip", control.tooltip) && saved;
        saved = sub->SetString(u"Parameter", control.parameter) && saved;
        saved = sub->SetDword(u"IconId", control.iconId) && saved;
        saved = sub->SetDword(u"Style", static_cast<DWORD>(control.style)) && saved;
        saved = sub->SetDword(u"BeginGroup", control.beginGroup ? 1 : 0) && saved;
        saved = sub->SetDword(u"Visible", control.visible ? 1 : 0) && saved;
        if (control.GetCommandBar() != nullptr) {
            saved = SaveControls(*control.GetCommandBar(), *sub) && saved;
        }
    }
    return saved;
}

bool LoadControls(CommandBarsStateKey& key, int depth, std::vector<StoredControl>& controls) {
    // A bar's own controls are at depth 0 and a popup's children one deeper, so depth 8 is still
    // read and depth 9 fails. On false, controls may hold the part read so far, which the callers
    // throw away with the bar.
    DWORD count = 0;
    if (depth > kMaxStoredDepth || !key.GetDword(u"ControlCount", count) ||
        count > kMaxStoredControls) {
        return false;
    }
    for (DWORD at = 0; at < count; ++at) {
        std::unique_ptr<CommandBarsStateKey> sub = key.OpenSubKey(Numbered(u"Control", at));
        StoredControl control;
        // The range checks on type and style matter because ApplyControls casts both to enums
        // without looking again: a stored type of 4 fails here. The chain stops at the first value
        // that is missing or out of range.
        const bool read =
            sub->GetDword(u"Type", control.type) && control.type <= 3 &&
            sub->GetDword(u"Id", control.id) && sub->GetString(u"Caption", control.caption) &&
            sub->GetString(u"Description", control.description) &&
            sub->GetString(u"Tooltip", control.tooltip) &&
            sub->GetString(u"Parameter", control.parameter) &&
            sub->GetDword(u"IconId", control.iconId) && sub->GetDword(u"Style", control.style) &&
            control.style <= 3 && sub->GetDword(u"BeginGroup", control.beginGroup) &&
            sub->GetDword(u"Visible", control.visible);
        if (!read) {
            return false;
        }
        const bool popup = static_cast<BarControlType>(control.type) == BarControlType::Popup;
        // Only a popup must have a "ControlCount" of its own; one unreadable child fails its
        // popup, and through it the whole bar.
        if (popup && !LoadControls(*sub, depth + 1, control.children)) {
            return false;
        }
        controls.push_back(std::move(control));
    }
    return true;
}

void ApplyControls(CommandBar& bar, const std::vector<StoredControl>& controls) {
    // From here the old controls are given up, so this must run only on records that LoadControls
    // accepted in full.
    bar.RemoveAll();
    for (const StoredControl& stored : controls) {
        CommandBarControl* control =
            bar.Add(static_cast<BarControlType>(stored.type), stored.id, stored.caption);
        control->description = stored.description;
        control->tooltip = stored.tooltip;
        control->parameter = stored.parameter;
        control->iconId = stored.iconId;
        control->style = static_cast<BarButtonStyle>(stored.style);
        control->beginGroup = stored.beginGroup != 0;
        control->visible = stored.visible != 0;
        // A control that comes with a bar of its own gets its children by the same steps, level by
        // level.
        if (control->GetCommandBar() != nullptr) {
            ApplyControls(*control->GetCommandBar(), stored.children);
        }
    }
}

int IndexOfBar(const CommandBars& bars, const CommandBar* bar) {
    for (int at = 0; at < bars.GetCount(); ++at) {
        if (bars.GetAt(at) == bar) {
            return at;
        }
    }
    return -1;
}

bool SaveShortcuts(const CommandBars& bars, CommandBarsStateKey& key) {
    // Removing the whole sub-key keeps entries of a longer, earlier list from staying behind.
    key.DeleteSubKey(u"Shortcuts");
    std::unique_ptr<CommandBarsStateKey> shortcuts = key.OpenSubKey(u"Shortcuts");
    const std::vector<ACCEL>& accelerators = bars.GetAccelerators();
    bool saved = shortcuts->SetDword(u"Count", static_cast<DWORD>(accelerators.size()));
    for (std::size_t at = 0; at < accelerators.size(); ++at) {
        std::unique_ptr<CommandBarsStateKey> sub =
            shortcuts->OpenSubKey(Numbered(u"Shortcut", static_cast<DWORD>(at)));
        saved = sub->SetDword(u"Flags", accelerators[at].fVirt) && saved;
        saved = sub->SetDword(u"Key", accelerators[at].key) && saved;
        saved = sub->SetDword(u"Command", accelerators[at].cmd) && saved;
    }
    return saved;
}

// False when stored shortcuts could not be read (the bars' own then stay).
bool LoadShortcuts(CommandBars& bars, CommandBarsStateKey& key) {
    std::unique_ptr<CommandBarsStateKey> shortcuts = key.OpenSubKey(u"Shortcuts");
    DWORD count = 0;
    // No "Count" means that no shortcuts were stored, which is a success and changes nothing. A
    // stored count of 0 is different: it goes on and replaces the bars' accelerators with an empty
    // list.
    if (!shortcuts->GetDword(u"Count", count)) {
        return true;
    }
    if (count > kMaxStoredShortcuts) {
        return false;
    }
    std::vector<ACCEL> read;
    for (DWORD at = 0; at < count; ++at) {
        std::unique_ptr<CommandBarsStateKey> sub = shortcuts->OpenSubKey(Numbered(u"Shortcut", at));
        DWORD flags = 0;
        DWORD keyCode = 0;
        DWORD command = 0;
        // The limits are those of the ACCEL fields, a BYTE and two WORDs. Without them the casts
        // below would cut a value short and bind another key: 0x10041 would become 0x41.
        if (!sub->GetDword(u"Flags", flags) || !sub->GetDword(u"Key", keyCode) ||
            !sub->GetDword(u"Command", command) || flags > 0xFF || keyCode > 0xFFFF ||
            command > 0xFFFF) {
            return false;
        }
        read.push_back(ACCEL{static_cast<BYTE>(flags), static_cast<WORD>(keyCode),
                             static_cast<WORD>(command)});
    }
    // Reached only when all records were read, so a bad one has returned above with the current
    // accelerators untouched.
    bars.SetAccelerators(nullptr);
    for (const ACCEL& accelerator : read) {
        bars.AddAccelerator(accelerator.fVirt, accelerator.key, accelerator.cmd);
    }
    return true;
}

}  // namespace

bool SaveCommandBarsState(const CommandBars& bars, CommandBarsStateKey& key) {
    // When fewer bars are saved than before, the higher "Bar" sub-keys stay in the store. Loading
    // stops at this count and does not read them.
    bool saved = key.SetDword(u"BarCount", static_cast<DWORD>(bars.GetCount()));
    saved = key.SetDword(u"StatusBarVisible", bars.GetStatusBar().visible ? 1 : 0) && saved;
    for (int at = 0; at < bars.GetCount(); ++at) {
        const CommandBar& bar = *bars.GetAt(at);
        const std::u16string name = Numbered(u"Bar", static_cast<DWORD>(at));
        key.DeleteSubKey(name);
        std::unique_ptr<CommandBarsStateKey> sub = key.OpenSubKey(name);
        const DWORD type = bar.GetType() == CommandBarType::MenuBar ? 0 : 1;
        saved = sub->SetDword(u"Id", bar.GetBarId()) && saved;
        saved = sub->SetDword(u"Type", type) && saved;
        saved = sub->SetString(u"Title", bar.GetTitle()) && saved;
        saved = sub->SetDword(u"Visible", bar.visible ? 1 : 0) && saved;
        saved = SaveControls(bar, *sub) && saved;
    }
    // SaveShortcuts is called first in the expression so that it runs even when a bar failed to
    // save.
    return SaveShortcuts(bars, key) && saved;
}

bool LoadCommandBarsState(CommandBars& bars, CommandBarsStateKey& key) {
    DWORD count = 0;
    // Without a count nothing has been changed yet, not even the open menus.
    if (!key.GetDword(u"BarCount", count)) {
        return false;
    }
    // Open popups refer to bars whose controls are about to be replaced, so they must be closed
    // before the first ApplyControls.
    bars.CloseMenus();
    // Too many bars do not stop the load: of 70 stored, the first 64 are read and the result is
    // false.
    bool whole = count <= kMaxStoredBars;
    count = std::min(count, kMaxStoredBars);
    DWORD statusVisible = 1;
    if (key.GetDword(u"StatusBarVisible", statusVisible)) {
        bars.GetStatusBar().visible = statusVisible != 0;
    }
    // Counts the bars applied, not the records read, so a skipped record leaves no gap: when only
    // record 1 of 0 to 2 is bad, the others land at places 0 and 1.
    int place = 0;
    for (DWORD at = 0; at < count; ++at) {
        std::unique_ptr<CommandBarsStateKey> sub = key.OpenSubKey(Numbered(u"Bar", at));
        StoredBar stored;
        // Reads the complete record before any bar is looked up or changed; a failure skips this
        // bar alone.
        if (!sub->GetDword(u"Id", stored.id) || !sub->GetDword(u"Type", stored.type) ||
            stored.type > 1 || !sub->GetString(u"Title", stored.title) ||
            !sub->GetDword(u"Visible", stored.visible) || !LoadControls(*sub, 0, stored.controls)) {
            whole = false;
            continue;
        }
        CommandBar* bar = bars.FindCommandBar(stored.id);
        const CommandBarType type =
            stored.type == 0 ? CommandBarType::MenuBar : CommandBarType::Toolbar;
        // An id that now belongs to a bar of the other kind is skipped, so toolbar controls never
        // end up in a menu bar.
        if (bar != nullptr && bar->GetType() != type) {
            whole = false;
            continue;
        }
        // Only toolbars are created on demand. The stored title is used just for these; a bar that
        // exists keeps its own.
        if (bar == nullptr) {
            if (type == CommandBarType::MenuBar) {
                whole = false;
                continue;
            }
            bar = bars.AddToolbar(stored.title, stored.id);
        }
        bar->visible = stored.visible != 0;
        ApplyControls(*bar, stored.controls);
        // The index is looked up afresh because earlier moves shift the bars. With A, B, C present
        // and C, A stored, C moves from 2 to 0, and A is then found at 1, where it stays.
        bars.MoveBar(IndexOfBar(bars, bar), place);
        ++place;
    }
    // Called before whole is tested, so the shortcuts load even when a bar was refused.
    return LoadShortcuts(bars, key) && whole;
}

}  // namespace platform

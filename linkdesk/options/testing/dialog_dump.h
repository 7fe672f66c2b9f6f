// The headless dump of a dialog, for golden files: every window under the dialog in
// creation order, indented by depth, as "ID CLASS "TEXT"" with its state (checked,
// disabled, hidden), a drop-down list's and a list box's entries with the selected one
// marked, a list view's columns and rows, a tab control's tabs, a tree's items with the
// caret and the expanded ones marked, an up-down's range and position, and what an
// owner-drawn button's owner draws on it (its fills' colours and its texts), the icon of an
// icon static or a button given one by its resource id ("icon 5010"; "icon made" for one
// made at run time, "no icon"); a password edit shows its length only.
// ModifiedOptions names the options of a record that differ from its checkpoint, so that
// what OK changed shows without saving.
// ConfigSnapshot keeps the configuration folder's files so that the options a dialog
// changed can be printed as the lines that left or came into each file.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "linkdesk/config/option_record.h"
#include "platform/framework/device_context.h"
#include "platform/window/window_types.h"

namespace dialogtest {

std::string DumpDialog(platform::HWND dialog);

// While it lives, windows draw into recording contexts (no pixels, fixed font metrics), so
// that dumps do not depend on the fonts installed.
class RecordedDrawing {
public:
    RecordedDrawing();
    ~RecordedDrawing();
    RecordedDrawing(const RecordedDrawing&) = delete;
    RecordedDrawing& operator=(const RecordedDrawing&) = delete;

private:
    platform::DeviceContextFactory previous_;
};

// "LABEL: NAME" for each modified option of the record, in table order.
std::string ModifiedOptions(const std::string& label, const OptionRecord& record);

// Compares the dump with the golden file (a failure shows the difference);
// ONDREL_UPDATE_FIXTURES=1 rewrites the file for review instead.
void ExpectGolden(const std::filesystem::path& file, const std::string& dump);

class ConfigSnapshot {
public:
    explicit ConfigSnapshot(std::filesystem::path folder);
    // "- file: line" for each line gone, "+ file: line" for each line new, by file name.
    std::string Changes() const;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> files_;
};

}  // namespace dialogtest

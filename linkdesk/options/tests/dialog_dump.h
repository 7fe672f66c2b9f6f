// The headless dump of a dialog, for golden files: every window under the dialog in
// creation order, indented by depth, as "ID CLASS "TEXT"" with its state (checked,
// disabled, hidden), a drop-down list's entries with the selected one marked, and a tree's
// items with the caret and the expanded ones marked; a password edit shows its length only.
// ConfigSnapshot keeps the configuration folder's files so that the options a dialog
// changed can be printed as the lines that left or came into each file.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/window/window_types.h"

namespace optionstest {

std::string DumpDialog(platform::HWND dialog);

class ConfigSnapshot {
public:
    explicit ConfigSnapshot(std::filesystem::path folder);
    // "- file: line" for each line gone, "+ file: line" for each line new, by file name.
    std::string Changes() const;

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> files_;
};

}  // namespace optionstest

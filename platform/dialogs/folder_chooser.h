// The folder picker a person sees: the prompt above a tree of the file system's folders from
// the root, each folder's sub-folders read when it is first opened. It opens on the start
// folder (expanded down to it and selected); OK gives the selected folder.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/tree_view.h"
#include "platform/dialogs/standard_dialog.h"

namespace platform::dialogs {

class FolderChooser : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kPromptId = 0x3742;
    static constexpr UINT kTreeId = 0x3741;

    FolderChooser(HWND owner, const std::u16string& prompt, std::u16string start);

    bool OnInitDialog() override;
    void OnOK() override;
    const std::u16string& Chosen() const { return chosen_; }

private:
    HTREEITEM AddFolder(HTREEITEM parent, const std::u16string& path, const std::u16string& name);
    // Adds the sub-folders of an item once.
    void Fill(HTREEITEM item);
    void OnExpanding(NMHDR* header, LRESULT* result);

    std::u16string start_;
    std::u16string chosen_;
    std::vector<std::u16string> paths_;  // by item lParam
    std::vector<bool> filled_;
};

// True with the chosen folder in `path`.
bool BrowseForFolderInteractively(HWND owner, const std::u16string& prompt, std::u16string& path);

}  // namespace platform::dialogs

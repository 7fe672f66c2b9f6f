// SessionTreeEditor: the connect dialog's commands that change the session database from
// the tree, and the tree items that show the change without a refill: New Session (a copy
// of "Default" named "New" or "New (n)", confirmed through the new-session wizard or the
// program's Session Options), New Folder (named by editing its label at once; stored when
// the edit ends, also when it was cancelled), Rename (editing a label), Delete (after a
// confirmation; a folder with everything in it), Create Shortcut (a desktop launcher that
// opens the chosen sessions) and Properties (the program's Session Options on a session).
//
// A name typed into a label is checked (session_names.h), then that it is not in use in
// its folder (a change of case only is always allowed). A refused name shows why, goes
// back to the old name and the edit starts again. A change the database refuses is
// reported and leaves the items as they were.
#pragma once

#include <functional>
#include <vector>

#include "foundation/strings.h"
#include "linkdesk/connect/session_tree.h"
#include "linkdesk/connect/tree_placement.h"

class GlobalConfig;

namespace platform {
class Wnd;
}

class SessionTreeEditor {
public:
    // `dialog` owns the prompts; `placement` is the dialog's placement record; `searchMatch`
    // the dialog's current match of a search, moved when its item is deleted;
    // `selectionChanged` updates the dialog's buttons.
    SessionTreeEditor(SessionTree& tree, TreePlacement& placement, GlobalConfig& config,
                      platform::Wnd& dialog, platform::HTREEITEM& searchMatch,
                      std::function<void()> selectionChanged);

    void NewSession();
    void NewFolder();
    void Rename();
    void Delete();
    void CreateShortcut();
    void Properties();

    // The tree's label-edit notifications: begin answers true to refuse (the root); end gets
    // the edited text, or null when the edit was cancelled.
    bool OnBeginLabelEdit(platform::HTREEITEM item);
    void OnEndLabelEdit(platform::HTREEITEM item, const char16_t* text);
    bool IsEditing() const { return editing_; }

private:
    // The folder a new item goes into: the first selected item when it is a folder, else
    // its folder; the root when nothing is selected.
    platform::HTREEITEM FolderForNewItem();
    // The first "base", "base (1)", "base (2)", ... that is no entry of the folder.
    YUnicodeString UniqueName(const YUnicodeString& folderPath, const YUnicodeString& base);
    // Runs the wizard or the program's Session Options on a new session; true when the
    // user confirmed it.
    bool ConfirmNewSession(ISessionConfig* config);
    // Checks a typed name for the item; false after the refusal was shown.
    bool CheckTypedName(platform::HTREEITEM item, const YUnicodeString& oldName,
                        const YUnicodeString& text, bool newFolder);
    void RestartEdit(platform::HTREEITEM item, const YUnicodeString& oldName);
    void StoreNewFolder(platform::HTREEITEM item, const YUnicodeString& name);
    void RenameFolder(platform::HTREEITEM item, const YUnicodeString& name);
    void RenameSession(platform::HTREEITEM item, const YUnicodeString& name);
    // Puts the new item in place of the old one and selects it.
    void ReplaceItem(platform::HTREEITEM oldItem, platform::HTREEITEM newItem);
    // Writes the desktop shortcut file; true when it was written.
    static bool CreateDesktopShortcut(const YUnicodeString& target,
                                      const std::vector<std::u16string>& arguments,
                                      const YUnicodeString& label);
    int Message(const YUnicodeString& text, platform::UINT type) const;

    SessionTree& tree_;
    TreePlacement& placement_;
    GlobalConfig& config_;
    platform::Wnd& dialog_;
    platform::HTREEITEM& searchMatch_;
    std::function<void()> selectionChanged_;
    bool editing_ = false;
    platform::HTREEITEM newFolder_ = nullptr;  // the new folder waiting for its name
    bool deleting_ = false;  // an item under edit is being deleted: its end is no edit
};

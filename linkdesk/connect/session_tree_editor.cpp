// Creating, renaming and deleting sessions and folders from the connect dialog's tree,
// desktop shortcuts to sessions, and a session's properties (see session_tree_editor.h).
#include "linkdesk/connect/session_tree_editor.h"

#include <algorithm>

#include "foundation/folders.h"
#include "foundation/locks.h"
#include "foundation/paths.h"
#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/session_names.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/new_session_wizard.h"
#include "linkdesk/connect/session_renames.h"
#include "linkdesk/connect/shortcut_name_dialog.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "platform/desktop_entry.h"
#include "platform/errors.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/framework/property_sheet.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"

using namespace platform;

namespace {

// "Session Options Tree Selected" set to the connection page while a session's options
// are shown, and put back afterwards.
class SessionOptionsPage {
public:
    explicit SessionOptionsPage(GlobalConfig& config) : config_(config) {
        // The lock is held only while the option is read and set, not while the options dialog is
        // open.
        YLock lock(&config_);
        saved_ = config_.GetSessionOptionsTreeSelected();
        config_.SetSessionOptionsTreeSelected(u"Connection+");
    }
    // The destructor puts the saved page back, so a page chosen while the options were shown does
    // not stay in the configuration.
    ~SessionOptionsPage() {
        YLock lock(&config_);
        config_.SetSessionOptionsTreeSelected(saved_);
    }
    SessionOptionsPage(const SessionOptionsPage&) = delete;
    SessionOptionsPage& operator=(const SessionOptionsPage&) = delete;

private:
    GlobalConfig& config_;
    YUnicodeString saved_;
};

// The report's text after the caller's words, when the report says why.
YUnicodeString WithReason(const YUnicodeString& text, const YReportMessageParams& report) {
    // A report with code 0 holds no reason, so the caller's words stand alone.
    if (report.GetCode() == 0) {
        return text;
    }
    return text + u"\n\n" + YUnicodeString(report.GetText());
}

}  // namespace

SessionTreeEditor::SessionTreeEditor(SessionTree& tree, TreePlacement& placement,
                                     GlobalConfig& config, Wnd& dialog, HTREEITEM& searchMatch,
                                     std::function<void()> selectionChanged)
    : tree_(tree),
      placement_(placement),
      config_(config),
      dialog_(dialog),
      searchMatch_(searchMatch),
      selectionChanged_(std::move(selectionChanged)) {}

int SessionTreeEditor::Message(const YUnicodeString& text, UINT type) const {
    return ShowMessage(dialog_.GetSafeHwnd(), text, type);
}

// The first selected item in the tree's order decides: a folder takes the new item itself, a
// session passes it to its own folder, and with nothing selected the root takes it.
HTREEITEM SessionTreeEditor::FolderForNewItem() {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.empty()) {
        return tree_.GetRoot();
    }
    return tree_.IsFolder(selected.front()) ? selected.front()
                                            : tree_.GetFolderOf(selected.front());
}

YUnicodeString SessionTreeEditor::UniqueName(const YUnicodeString& folderPath,
                                             const YUnicodeString& base) {
    YUnicodeString name = base;
    // The base name is tried first and then numbered from 1. With "New" and "New (1)" taken, the
    // result is "New (2)".
    for (int n = 1; SessionDatabase::Exists(folderPath, name); ++n) {
        name.Format(u"%1 (%2!d!)", base, n);
    }
    return name;
}

// --- New Session ------------------------------------------------------------------------------

bool SessionTreeEditor::ConfirmNewSession(ISessionConfig* config) {
    const SessionPropertiesCallback sessionOptions = GetSessionPropertiesCallback();
    int usesWizard = 0;
    {
        // The option is copied out under the lock, so that the lock is not held while the wizard
        // is open.
        YLock lock(&config_);
        usesWizard = config_.Get(opt::global::NewSessionUsesWizard);
    }
    if (usesWizard != 0) {
        NewSessionWizard wizard(config, ProductIdOfApplication(), &dialog_);
        // Leaving the wizard in any way but Finish gives up the new session and leaves the stored
        // wizard option as it was.
        if (wizard.DoModal() != static_cast<LONG_PTR>(ID_WIZFINISH)) {
            return false;
        }
        const int useWizard = wizard.UseWizard();
        {
            YLock lock(&config_);
            config_.Set(opt::global::NewSessionUsesWizard, useWizard);
        }
        // A user who turned the wizard off on its way out goes on to the options dialog, whose
        // answer then decides.
        if (useWizard != 0) {
            return true;
        }
    }
    // Without a registered options dialog the session counts as not confirmed. The 1 passed here
    // marks the call for a new session; Properties passes 0 for a stored one.
    return sessionOptions != nullptr && sessionOptions(config, 1) == 1;
}

void SessionTreeEditor::NewSession() {
    const HTREEITEM folder = FolderForNewItem();
    SessionDatabase database = tree_.Database();
    // The new session starts from the configuration stored as "Default". Without that there is
    // nothing to start from.
    YUnknownPointer<ISessionConfig> config(database.Lookup(u"Default"), true);
    if (config.Get() == nullptr) {
        return;
    }
    // The selection is cleared only after FolderForNewItem has read it.
    tree_.Tree().SelectAll(false);
    const YUnicodeString folderPath = tree_.GetItemPath(folder);
    config->SetSessionPath(folderPath);
    config->SetSessionName(UniqueName(folderPath, u"New"));
    bool confirmed = false;
    {
        // The inner scope puts the options page back before anything is stored.
        const SessionOptionsPage connectionPage(config_);
        confirmed = ConfirmNewSession(config.Get());
    }
    if (!confirmed) {
        return;
    }
    // The folder's sessions are loaded before the new one is stored. Loading them afterwards would
    // already bring the new session in, and the insertion below would show it twice.
    tree_.Expand(folder);
    // The user may have changed the suggested name in the dialogs, so the placement and the
    // database get the name as it is now.
    const YUnicodeString name = config->GetSessionName();
    if (tree_.Options().sortAlphabetical) {
        PlaceSessionAlphabetically(tree_, placement_, folder, name);
    } else {
        PlaceAtEnd(placement_);
    }
    YReportMessageParams report;
    // The database comes first and the tree follows only on success. Both use the same placement:
    // `reference` names the place in the stored order, `insertAfter` the one in the tree.
    if (!database.InsertSession(folderPath, name, config.Get(), placement_.reference, true,
                                &report)) {
        Message(report.GetText(), MB_OK | MB_ICONWARNING);
        return;
    }
    // No item comes back for a session named "Default" directly below the root, so there may be
    // nothing to select.
    if (const HTREEITEM item = tree_.InsertSessionItem(folder, name, placement_.insertAfter)) {
        tree_.SelectOnly(item);
    }
    selectionChanged_();
}

// --- New Folder, Rename and the label edit ----------------------------------------------------

void SessionTreeEditor::NewFolder() {
    const HTREEITEM folder = FolderForNewItem();
    tree_.Tree().SelectAll(false);
    tree_.Expand(folder);
    PlaceAfterLastFolder(tree_, placement_, folder);
    const YUnicodeString name = UniqueName(tree_.GetItemPath(folder), u"New Folder");
    const HTREEITEM item =
        tree_.InsertFolderItem(folder, name, YUnicodeString(), true, placement_.insertAfter);
    if (item == nullptr) {
        return;
    }
    tree_.SelectOnly(item);
    // This must be set before the edit starts, because OnEndLabelEdit tells a folder still to be
    // stored from a rename by this handle.
    newFolder_ = item;
    // A tree control edits a label only while it has the focus.
    SetFocus(tree_.Tree().GetSafeHwnd());
    tree_.Tree().SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

void SessionTreeEditor::Rename() {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() != 1) {
        return;
    }
    const HTREEITEM item = selected.front();
    // The item is made the only selected one before the root is turned away, so the selection is
    // tidied even when no edit follows.
    tree_.Tree().SelectAll(false);
    tree_.Tree().SetSelected(item, true);
    if (item == tree_.GetRoot()) {
        return;
    }
    SetFocus(tree_.Tree().GetSafeHwnd());
    tree_.Tree().SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

bool SessionTreeEditor::OnBeginLabelEdit(HTREEITEM item) {
    // True cancels the edit before it opens, so the root keeps its text.
    if (item == tree_.GetRoot()) {
        return true;
    }
    // Delete reads this flag to recognise a folder that so far exists only in the tree.
    editing_ = true;
    return false;
}

// The refused edit is already over, so a new one is opened on the old name and ends in
// OnEndLabelEdit again. `newFolder_` is left alone, so a new folder is still known as one on the
// next try.
void SessionTreeEditor::RestartEdit(HTREEITEM item, const YUnicodeString& oldName) {
    tree_.SetItemText(item, oldName);
    tree_.Tree().SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item));
}

// True means that the name is to be stored. False covers both a refused name, where the message
// was shown and the edit reopened, and an unchanged one, where nothing more happens.
bool SessionTreeEditor::CheckTypedName(HTREEITEM item, const YUnicodeString& oldName,
                                       const YUnicodeString& text, bool newFolder) {
    const SessionNameCheck check = CheckSessionName(text);
    const YUnicodeString refusal =
        NameRefusalText(check, {u"Rename error.\n\nName must be non-empty.",
                                u"Rename error.\n\nName cannot contain:", u"session"});
    if (!refusal.IsEmpty()) {
        Message(refusal, MB_OK);
        RestartEdit(item, oldName);
        return false;
    }
    // A new folder that keeps its suggested name must go on, since it is not stored yet.
    if (check.name == oldName && !newFolder) {
        return false;  // unchanged: nothing to do
    }
    // A change of case only is the entry itself.
    if (check.name.CompareNoCase(oldName) != 0 &&
        SessionDatabase::Exists(tree_.GetParentPath(item), check.name)) {
        YReportMessageParams report(LDK_E_NAME_IN_USE, GetLinkdeskModule());
        report.AddInsert(check.name);
        Message(report.GetText(), MB_OK | MB_ICONWARNING);
        RestartEdit(item, oldName);
        return false;
    }
    return true;
}

void SessionTreeEditor::OnEndLabelEdit(HTREEITEM item, const char16_t* text) {
    editing_ = false;
    // Delete removes an item that may be under edit, which ends the edit and leads here. The item
    // is going away, so its text must not be stored.
    if (deleting_) {
        return;
    }
    const bool newFolder = item != nullptr && item == newFolder_;
    YUnicodeString typed;
    // A null text means that the edit was cancelled. A rename then ends without effect, but a new
    // folder is still stored, under the name its item shows.
    if (text != nullptr) {
        typed = text;
    } else if (newFolder) {
        typed = tree_.GetItemText(item);
    } else {
        return;
    }
    // The control has not taken the typed text yet, so the item still gives the old name.
    const YUnicodeString oldName = tree_.GetItemText(item);
    if (!CheckTypedName(item, oldName, typed, newFolder)) {
        return;
    }
    const YUnicodeString name = TrimName(typed);
    if (newFolder) {
        StoreNewFolder(item, name);
    } else if (tree_.IsFolder(item)) {
        RenameFolder(item, name);
    } else {
        RenameSession(item, name);
    }
}

// The caller has already inserted the new item; this removes the old one, with its record, and
// moves the selection. `oldItem` must not be used afterwards. With a null `newItem`, as when a
// session below the root is renamed to "Default", the old item goes and nothing is selected.
void SessionTreeEditor::ReplaceItem(HTREEITEM oldItem, HTREEITEM newItem) {
    tree_.Tree().SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(oldItem));
    if (newItem != nullptr) {
        tree_.SelectOnly(newItem);
    }
    InvalidateRect(tree_.Tree().GetSafeHwnd(), nullptr, TRUE);
    selectionChanged_();
}

void SessionTreeEditor::StoreNewFolder(HTREEITEM item, const YUnicodeString& name) {
    // The parent and its path are taken while the waiting item still exists, since they are found
    // through it.
    const HTREEITEM parent = tree_.GetFolderOf(item);
    const YUnicodeString parentPath = tree_.GetItemPath(parent);
    newFolder_ = nullptr;
    // The waiting item goes first, so that the placement sees the stored folders only.
    tree_.Tree().SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    if (tree_.Options().sortAlphabetical) {
        PlaceFolderAlphabetically(tree_, placement_, parent, name);
    } else {
        PlaceAfterLastFolder(tree_, placement_, parent);
    }
    YReportMessageParams report;
    // If storing fails, the waiting item is already gone, so the tree shows no folder that the
    // database lacks.
    if (!tree_.Database().InsertFolder(parentPath, name, placement_.reference, true, &report)) {
        Message(report.GetText(), MB_OK | MB_ICONWARNING);
        selectionChanged_();
        return;
    }
    const HTREEITEM created =
        tree_.InsertFolderItem(parent, name, YUnicodeString(), true, placement_.insertAfter);
    if (created != nullptr) {
        tree_.SelectOnly(created);
    }
    selectionChanged_();
}

void SessionTreeEditor::RenameFolder(HTREEITEM item, const YUnicodeString& name) {
    const WaitCursor wait;
    const HTREEITEM parent = tree_.GetFolderOf(item);
    const YUnicodeString oldPath = tree_.GetItemPath(item);
    if (tree_.Options().sortAlphabetical) {
        PlaceFolderAlphabetically(tree_, placement_, parent, name);
    } else {
        // In the user's order the renamed folder keeps its place, right behind the item before it.
        PlaceAfterPrevious(tree_, placement_, item);
    }
    // The renamed folder and its subfolders get new items, which start closed. Storing the open
    // state of every folder first lets RestoreExpansion open them again at the end.
    tree_.StoreExpansion(tree_.GetRoot());
    YReportMessageParams report;
    // On failure the old item has not been touched and keeps its old name.
    if (!tree_.Database().Rename(oldPath, name, placement_.reference, &report)) {
        Message(report.GetText(), MB_OK | MB_ICONWARNING);
        return;
    }
    // Only the last name of the path changes: "Work\Lab" renamed to "Home" is recorded as
    // "Work\Home".
    RecordSessionRename(ToU16String(oldPath), ToU16String(SessionDatabase::JoinPath(
                                                  SessionDatabase::ParentOf(oldPath), name)));
    const HTREEITEM renamed =
        tree_.InsertFolderItem(parent, name, YUnicodeString(), true, placement_.insertAfter);
    // The subfolders are read again from the database at all depths, so their items carry the new
    // path. Sessions are not inserted here; they come when the folder is next expanded. The old
    // item must still exist, as its children decide whether this is needed.
    if (renamed != nullptr && tree_.Tree().GetChildItem(item) != nullptr) {
        tree_.InsertFolderItems(renamed, tree_.GetItemPath(renamed));
    }
    ReplaceItem(item, renamed);
    tree_.RestoreExpansion(tree_.GetRoot());
}

// The item is replaced and not just relabelled. The new one starts without a cached configuration,
// so the next use reads the session under its new name.
void SessionTreeEditor::RenameSession(HTREEITEM item, const YUnicodeString& name) {
    const HTREEITEM parent = tree_.GetFolderOf(item);
    if (tree_.Options().sortAlphabetical) {
        PlaceSessionAlphabetically(tree_, placement_, parent, name);
    } else {
        PlaceSessionNearPrevious(tree_, placement_, item);
    }
    YReportMessageParams report;
    const YUnicodeString oldPath = tree_.GetItemPath(item);
    if (!tree_.Database().Rename(oldPath, name, placement_.reference, &report)) {
        Message(report.GetText(), MB_OK | MB_ICONWARNING);
        return;
    }
    RecordSessionRename(ToU16String(oldPath), ToU16String(SessionDatabase::JoinPath(
                                                  SessionDatabase::ParentOf(oldPath), name)));
    ReplaceItem(item, tree_.InsertSessionItem(parent, name, placement_.insertAfter));
}

// --- Delete -----------------------------------------------------------------------------------

void SessionTreeEditor::Delete() {
    if (Message(u"Are you sure you want to delete the selected item(s)?",
                MB_YESNO | MB_ICONWARNING) != IDYES) {
        return;
    }
    // Every path is taken before the first removal: the items of a removed folder go with it.
    struct Doomed {
        HTREEITEM item;
        YUnicodeString path;
    };
    std::vector<Doomed> doomed;
    // The selection comes in the tree's order, so a folder stands before everything inside it. The
    // check against removed folders relies on that.
    for (const HTREEITEM item : tree_.GetSelectedItems()) {
        doomed.push_back({item, tree_.GetItemPath(item)});
    }
    std::vector<YUnicodeString> removedFolders;
    SessionDatabase database = tree_.Database();
    for (const Doomed& entry : doomed) {
        if (entry.item == tree_.GetRoot() || entry.path.IsEmpty()) {
            continue;
        }
        // An entry inside a folder already removed has lost its item too, so it must be skipped
        // before its handle is used. After "Work" is removed, "Work\a" is skipped but "Workshop"
        // is not, because the backslash is compared as well.
        const bool insideRemoved = std::any_of(
            removedFolders.begin(), removedFolders.end(), [&](const YUnicodeString& folder) {
                return entry.path.GetLength() > folder.GetLength() &&
                       entry.path.Left(folder.GetLength() + 1) == folder + u"\\";
            });
        if (insideRemoved) {
            continue;
        }
        // The search must not keep the handle of an item about to be deleted, so it steps back to
        // the previous sibling, or to null when there is none.
        if (searchMatch_ == entry.item) {
            searchMatch_ = tree_.Tree().GetPrevSiblingItem(entry.item);
        }
        // This is read now because the item's record is freed with the item.
        const bool folder = tree_.IsFolder(entry.item);
        if (editing_ && !SessionDatabase::Exists(entry.path)) {
            // The new folder under edit exists in the tree only.
            deleting_ = true;
            tree_.Tree().SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(entry.item));
            deleting_ = false;
            newFolder_ = nullptr;
            continue;
        }
        YReportMessageParams report;
        bool removed = false;
        {
            // The wait cursor ends with this scope, before a message box can appear.
            const WaitCursor wait;
            removed = database.Remove(entry.path, &report);
        }
        if (!removed) {
            Message(WithReason(u"ERROR: Deletion of folder or session from the database failed",
                               report),
                    MB_OK | MB_ICONWARNING);
            // The first failure ends the whole run. Entries removed before it stay removed, and
            // the later ones are not tried.
            break;
        }
        if (folder) {
            removedFolders.push_back(entry.path);
        }
        // The neighbour is looked up while the item still exists: the next sibling, else the
        // previous one, else the folder. Deleting b from a, b, c selects c. A neighbour that is
        // itself to be deleted is handled when its own entry comes up.
        HTREEITEM next = tree_.Tree().GetNextSiblingItem(entry.item);
        if (next == nullptr) {
            next = tree_.Tree().GetPrevSiblingItem(entry.item);
        }
        if (next == nullptr) {
            next = tree_.GetFolderOf(entry.item);
        }
        // The flag makes OnEndLabelEdit ignore an edit that ends because its item is deleted.
        deleting_ = true;
        tree_.Tree().SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(entry.item));
        deleting_ = false;
        tree_.SelectOnly(next);
    }
    selectionChanged_();
}

// --- Desktop shortcuts ------------------------------------------------------------------------

bool SessionTreeEditor::CreateDesktopShortcut(const YUnicodeString& target,
                                              const std::vector<std::u16string>& arguments,
                                              const YUnicodeString& label) {
    std::u16string desktop;
    // The desktop folder is created when it does not exist yet; without one there is nowhere to
    // write the entry.
    if (!GetDesktopFolder(desktop) || !CreateFolderRecursive(ToYUnicodeString(desktop))) {
        return false;
    }
    // The command is the program followed by its arguments, each kept as a separate string, so a
    // session path with spaces stays one argument.
    std::vector<std::u16string> command{ToU16String(target)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::u16string name = ToU16String(label);
    // The label is both the name shown and the file's name: "Lab" is written as "Lab.desktop".
    return WriteDesktopEntry(desktop + u"/" + name + u".desktop", name, command) == ERROR_SUCCESS;
}

void SessionTreeEditor::CreateShortcut() {
    // Sessions inside selected folders count too, at any depth, so one shortcut can open a whole
    // folder.
    const std::vector<HTREEITEM> sessions = tree_.GetSelectedSessions();
    if (sessions.empty()) {
        return;
    }
    std::vector<std::u16string> arguments;
    // Each session adds a switch and its path: "a" and "Work\b" give /S a /S Work\b.
    for (const HTREEITEM session : sessions) {
        arguments.push_back(u"/S");
        arguments.push_back(ToU16String(tree_.GetItemPath(session)));
    }
    ShortcutNameDialog names(tree_.GetItemPath(sessions.front()), sessions.size() > 1, &dialog_);
    if (names.DoModal() != IDOK) {
        return;
    }
    // The shortcut starts this same program.
    if (!CreateDesktopShortcut(GetModuleFileNamePath(), arguments, names.GetLabel())) {
        Message(u"ERROR: creation of shortcut failed", MB_OK | MB_ICONWARNING);
    }
}

// --- Properties -------------------------------------------------------------------------------

void SessionTreeEditor::Properties() {
    const std::vector<HTREEITEM> selected = tree_.GetSelectedItems();
    if (selected.size() != 1 || !tree_.IsSession(selected.front())) {
        return;
    }
    const HTREEITEM item = selected.front();
    // This is the configuration cached with the item, not a copy, so what the options dialog
    // changes is changed for the tree as well.
    YUnknownPointer<ISessionConfig> config(tree_.GetSessionConfig(item), true);
    if (config.Get() == nullptr) {
        Message(u"Unable to load the session configuration.", MB_OK);
        return;
    }
    const SessionPropertiesCallback sessionOptions = GetSessionPropertiesCallback();
    // The old name is taken before the dialog can change it, since the configuration itself is
    // edited.
    const YUnicodeString oldName = config->GetSessionName();
    int result = 0;
    {
        const SessionOptionsPage connectionPage(config_);
        // Without a registered options dialog the result is 0, which counts as cancelled.
        result = sessionOptions != nullptr ? sessionOptions(config.Get(), 0) : 0;
    }
    if (result != 1) {
        return;
    }
    SessionDatabase database = tree_.Database();
    YReportMessageParams report;
    if (!database.Save(config.Get(), false, &report)) {
        Message(report.GetText(), MB_OK | MB_ICONWARNING);
    }
    // The change is announced before the name is compared, because other settings may differ even
    // when the name does not.
    selectionChanged_();
    const YUnicodeString newName = config->GetSessionName();
    if (newName == oldName) {
        return;
    }
    // The stored order keeps the session where the tree shows it.
    const HTREEITEM parent = tree_.GetFolderOf(item);
    const YUnicodeString oldPath = tree_.GetItemPath(item);
    PlaceSessionNearPrevious(tree_, placement_, item);
    YReportMessageParams renameReport;
    if (!database.Rename(oldPath, newName, placement_.reference, &renameReport)) {
        // The cached configuration already carries the new name. After a failed rename it gets the
        // old one back, so that it agrees with the database and with the item's text.
        config->SetSessionName(oldName);
        Message(renameReport.GetText(), MB_OK | MB_ICONWARNING);
        return;
    }
    const YUnicodeString newPath = SessionDatabase::JoinPath(tree_.GetParentPath(item), newName);
    RecordSessionRename(ToU16String(oldPath), ToU16String(newPath));
    // In alphabetical order the new name may belong elsewhere, so a new item is inserted at its
    // place and the old one removed. In the user's order the item stays where it is and only its
    // text changes.
    if (tree_.Options().sortAlphabetical) {
        PlaceSessionAlphabetically(tree_, placement_, parent, newName);
        const HTREEITEM moved = tree_.InsertSessionItem(parent, newName, placement_.insertAfter);
        tree_.SetSessionConfig(moved, database.Lookup(newPath));
        ReplaceItem(item, moved);
    } else {
        tree_.SetItemText(item, newName);
        // The configuration is read again under the new path and replaces the cached one;
        // SetSessionConfig takes over the reference.
        tree_.SetSessionConfig(item, database.Lookup(newPath));
        tree_.SelectOnly(item);
        // ReplaceItem makes this call in the other branch, so here it is made directly.
        selectionChanged_();
    }
}

// Finding sessions in the connect dialog's tree (see session_finder.h).
#include "linkdesk/connect/session_finder.h"

#include <cwctype>
#include <string>

#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/profile_multi_line.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"

using namespace platform;

namespace {

// Searches the session tree for a text, one match at a time. Find clears the set-up flag and the
// match, then hands over to FindNext, which asks for the search if needed, walks on from the match
// and selects what it finds. FindNextMatch steps with NextItemInOrder and tests with ItemMatches.
// The match is a reference to the dialog's own variable, so a change on either side is seen by the
// other.
std::u16string UpperCase(const YUnicodeString& text) {
    std::u16string upper = ToU16String(text);
    for (char16_t& c : upper) {
        c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return upper;
}

}  // namespace

bool ContainsText(const YUnicodeString& text, const YUnicodeString& pattern, bool matchCase) {
    if (matchCase) {
        return ToU16String(text).find(ToU16String(pattern)) != std::u16string::npos;
    }
    return UpperCase(text).find(UpperCase(pattern)) != std::u16string::npos;
}

SessionFinder::SessionFinder(SessionTree& tree, Wnd& dialog, HTREEITEM& match)
    : tree_(tree), dialog_(dialog), match_(match) {}

bool SessionFinder::Matches(const YUnicodeString& text) const {
    return ContainsText(text, search_.text, search_.matchCase);
}

void SessionFinder::Find() {
    setUp_ = false;
    match_ = nullptr;
    FindNext();
}

void SessionFinder::FindNext() {
    if (!setUp_) {
        FindSessionDialog dialog(&dialog_);
        const bool confirmed = dialog.DoModal() == IDOK;
        // The keys go to the tree again, where the match is shown and F3 goes on.
        SetFocus(tree_.Tree().GetSafeHwnd());
        // After Find the flag is still false here, so a cancelled dialog makes the next F3 ask
        // again.
        if (!confirmed) {
            return;
        }
        search_ = FindSessionDialog::Values();
        setUp_ = true;
    }
    const WaitCursor wait;
    const bool fromTop = match_ == nullptr;
    HTREEITEM found = FindNextMatch(match_);
    if (found == nullptr) {
        if (fromTop) {
            YReportMessageParams report(LDK_I_FIND_NOT_FOUND, GetLinkdeskModule());
            report.AddInsert(search_.text);
            ShowMessage(dialog_.GetSafeHwnd(), report.GetText(), MB_OK);
            return;
        }
        // The second pass starts at the root and can reach the current match again, so a sole
        // match is simply selected once more.
        found = FindNextMatch(nullptr);
    }
    match_ = found;
    if (found != nullptr) {
        tree_.SelectOnly(found);
    } else {
        // Reached when even the old match no longer fits. The match becomes null, so the next
        // search counts as one from the top.
        tree_.Tree().SelectAll(false);
    }
}

HTREEITEM SessionFinder::NextItemInOrder(HTREEITEM item) {
    if (item == nullptr) {
        return tree_.GetRoot();
    }
    // Loading must come before GetChildItem, or the sessions of a folder not opened yet would be
    // skipped.
    if (tree_.IsFolder(item)) {
        tree_.LoadFolderSessions(item);
    }
    if (const HTREEITEM child = tree_.Tree().GetChildItem(item)) {
        return child;
    }
    // Without a child, the walk climbs until an ancestor has a next sibling: after the last
    // session in a folder comes the item that follows the folder. Climbing past the root ends it.
    for (HTREEITEM up = item; up != nullptr; up = tree_.Tree().GetParentItem(up)) {
        if (const HTREEITEM next = tree_.Tree().GetNextSiblingItem(up)) {
            return next;
        }
    }
    return nullptr;
}

HTREEITEM SessionFinder::FindNextMatch(HTREEITEM item) {
    for (HTREEITEM next = NextItemInOrder(item); next != nullptr; next = NextItemInOrder(next)) {
        if (ItemMatches(next)) {
            return next;
        }
    }
    return nullptr;
}

bool SessionFinder::ItemMatches(HTREEITEM item) {
    const bool folder = tree_.IsFolder(item);
    if ((folder ? search_.folderName : search_.sessionName) && Matches(tree_.GetItemText(item))) {
        return true;
    }
    if (folder) {
        return false;
    }
    const YUnknownPointer<ISessionConfig> config(tree_.GetSessionConfig(item), true);
    if (config.Get() == nullptr) {
        return false;
    }
    if (search_.hostname) {
        if (config->HasValidTerminalConfig() && config->GetTermConnectConfig() != nullptr &&
            Matches(config->GetTermConnectConfig()->GetHostname())) {
            return true;
        }
        if (config->HasValidTransferConfig() && config->GetTransferConnectConfig() != nullptr &&
            Matches(config->GetTransferConnectConfig()->GetHostname())) {
            return true;
        }
    }
    if (search_.description) {
        // The cast yields null for a missing value or one of another type, and the description
        // then does not count.
        const auto* description =
            dynamic_cast<const YProfileMultiLineString*>(config->Lookup(u"Description"));
        if (description != nullptr && Matches(description->GetText(false))) {
            return true;
        }
    }
    return false;
}

// A window's tabs and its recent-session list following sessions renamed in the session
// database: without it a tab kept its old path, and its next save stored the session again
// under the old name.
#include "linkdesk/config/session_database.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"

namespace {

// The label with the old session name at its start, as the document made it ("name" or
// "name (2)"), given the new name; empty when the label shows something else.
std::u16string RenamedLabel(const std::u16string& label, const std::u16string& oldName,
                            const std::u16string& newName) {
    if (label.compare(0, oldName.size(), oldName) != 0) {
        return {};
    }
    const std::u16string rest = label.substr(oldName.size());
    if (!rest.empty() && rest.rfind(u" (", 0) != 0) {
        return {};
    }
    return newName + rest;
}

}  // namespace

void TermDoc::FollowSessionRenames() {
    const std::vector<SessionRename> renames = SessionRenamesSince(renamesSeen_);
    renamesSeen_ += renames.size();
    if (renames.empty()) {
        return;
    }
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& session = SessionOf(i);
        SessionConfig* config = session.GetSessionConfigObject();
        if (config == nullptr || config->IsDefaultSession()) {
            continue;
        }
        const std::u16string oldPath = ToU16String(config->GetSessionPath());
        const std::u16string newPath = RenamedSessionPath(oldPath, renames);
        if (newPath == oldPath) {
            continue;
        }
        const std::u16string oldName = ToU16String(config->GetSessionName());
        const YUnicodeString newName = SessionDatabase::NameOf(ToYUnicodeString(newPath));
        config->SetSessionPath(ToYUnicodeString(newPath));
        config->SetSessionName(newName);
        // A label the user or a script chose stays (the session keeps it locked).
        const std::u16string label =
            RenamedLabel(session.Window().GetTitle(), oldName, ToU16String(newName));
        if (!label.empty() && !session.Window().IsTitleLocked()) {
            session.Window().SetTitle(label, true, false);
            window_->SetTabText(i, session.Window().GetTitle());
            if (GetActiveSession() == &session) {
                SetWindowTitle(session.Window().GetWindowTitle());
            }
        }
    }
    // The recent list in its order: every entry out, then back with its new path, the last
    // first, so that the first ends first again.
    std::vector<std::u16string> recent;
    for (std::u16string path;
         !(path = recentLists_->GetRecentSession(static_cast<int>(recent.size()))).empty();) {
        recent.push_back(path);
    }
    bool renamed = false;
    for (const std::u16string& path : recent) {
        renamed = renamed || RenamedSessionPath(path, renames) != path;
    }
    if (!renamed) {
        return;
    }
    for (const std::u16string& path : recent) {
        recentLists_->RemoveRecentSession(path);
    }
    for (auto path = recent.rbegin(); path != recent.rend(); ++path) {
        recentLists_->AddRecentSession(RenamedSessionPath(*path, renames));
    }
}

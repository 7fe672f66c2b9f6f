// The window's tabs following the renames of sessions and folders in the session database.
#include "terminal/document/rename_follower.h"

#include <algorithm>

#include "linkdesk/config/session_database.h"
#include "terminal/document/term_doc.h"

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

void RenameFollower::FollowSessionRenames() {
    const std::vector<SessionRename> renames = SessionRenamesSince(renamesSeen_);
    renamesSeen_ += renames.size();
    if (renames.empty()) {
        return;
    }
    // Tabs may share one configuration: it is renamed once, and each of its tabs follows.
    struct Renamed {
        const SessionConfig* config;
        std::u16string oldName;
        std::u16string newName;
    };
    std::vector<Renamed> renamed;
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        TermSession& session = document_.SessionOf(i);
        SessionConfig* config = session.GetSessionConfigObject();
        if (config == nullptr || config->IsDefaultSession()) {
            continue;
        }
        auto done = std::find_if(renamed.begin(), renamed.end(),
                                 [config](const Renamed& entry) { return entry.config == config; });
        if (done == renamed.end()) {
            const std::u16string oldPath = ToU16String(config->GetSessionPath());
            const std::u16string newPath = RenamedSessionPath(oldPath, renames);
            if (newPath == oldPath) {
                continue;
            }
            const YUnicodeString newName = SessionDatabase::NameOf(ToYUnicodeString(newPath));
            renamed.push_back(
                {config, ToU16String(config->GetSessionName()), ToU16String(newName)});
            config->SetSessionPath(ToYUnicodeString(newPath));
            config->SetSessionName(newName);
            done = renamed.end() - 1;
        }
        // A label the user or a script chose stays (the session keeps it locked).
        const std::u16string label =
            RenamedLabel(session.Window().GetTitle(), done->oldName, done->newName);
        if (!label.empty() && !session.Window().IsTitleLocked()) {
            session.Window().SetTitle(label, true, false);
            document_.window_->SetTabText(i, session.Window().GetTitle());
            if (document_.GetActiveSession() == &session) {
                document_.titles_.SetWindowTitle(session.Window().GetWindowTitle());
            }
        }
    }
    // The recent list in its order: every entry out, then back with its new path, the last
    // first, so that the first ends first again.
    std::vector<std::u16string> recent;
    for (std::u16string path;
         !(path = document_.files_.RecentLists().GetRecentSession(static_cast<int>(recent.size())))
              .empty();) {
        recent.push_back(path);
    }
    bool listedRenamed = false;
    for (const std::u16string& path : recent) {
        listedRenamed = listedRenamed || RenamedSessionPath(path, renames) != path;
    }
    if (!listedRenamed) {
        return;
    }
    for (const std::u16string& path : recent) {
        document_.files_.RecentLists().RemoveRecentSession(path);
    }
    for (auto path = recent.rbegin(); path != recent.rend(); ++path) {
        document_.files_.RecentLists().AddRecentSession(RenamedSessionPath(*path, renames));
    }
}

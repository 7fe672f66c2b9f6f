// The window's document plays every role its callers look for: the frame, the view and the
// tab strip find their role interface on the framework document they are given, each role
// shows the same tabs and tells the same of each tab's session, and the narrow roles (closing
// tabs, selecting them, the settings in the window, saving, opening sessions, reconnecting,
// printing, the recent lists, the command line's script) are each played by a part, found on
// the framework document and, by a session's scripts, from the script window they hold.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/host/chat_document.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/find_document.h"
#include "terminal/session/host/frame_commands_document.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/host/frame_tools_document.h"
#include "terminal/session/host/recent_lists.h"
#include "terminal/session/host/reconnecting.h"
#include "terminal/session/host/screen_printing.h"
#include "terminal/session/host/script_command_line.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/session_opening.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/settings_saving.h"
#include "terminal/session/host/tab_closing.h"
#include "terminal/session/host/tab_selection.h"
#include "terminal/session/host/tab_strip_document.h"
#include "terminal/session/host/view_document.h"

namespace {

class TermDocRolesTest : public DocumentTest {};

// A role as its caller finds it on the framework document (null: not played).
template <class Role>
IDocumentSessions* Find(platform::Document& document) {
    return FindDocumentRole<Role>(&document);
}

// A narrow role as found on the framework document and from the script window (null: not
// found that way).
template <class Role>
std::pair<const void*, const void*> FoundBothWays(platform::Document* document,
                                                  IScriptWindow* scriptWindow) {
    return {FindDocumentRole<Role>(document), FindDocumentRole<Role>(scriptWindow)};
}

// Every role that shows the tabs' sessions: the document's own and its callers'.
struct SessionsRole {
    const char* role;
    IDocumentSessions* (*find)(platform::Document&);
};
const std::vector<SessionsRole>& SessionsRoles() {
    static const std::vector<SessionsRole> roles{
        {"document",
         [](platform::Document& document) { return dynamic_cast<IDocumentSessions*>(&document); }},
        {"view", Find<IViewDocument>},
        {"script window", Find<IScriptWindow>},
        {"tab strip", Find<ITabStripDocument>},
        {"frame", Find<IFrameDocument>},
        {"frame commands", Find<IFrameCommandsDocument>},
        {"chat", Find<IChatDocument>},
    };
    return roles;
}

TEST_F(TermDocRolesTest, EveryRoleIsFoundOnTheFrameworkDocumentAndShowsTheSameTabs) {
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"alpha");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"beta");
    OpenFirst(*first.Get());
    TermSession& added = AddTab(*second.Get());
    ASSERT_EQ(doc_->GetSessionCount(), 2);

    platform::Document& framework = *doc_;
    for (const SessionsRole& c : SessionsRoles()) {
        SCOPED_TRACE(c.role);
        IDocumentSessions* role = c.find(framework);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->GetSessionCount(), 2);
        EXPECT_EQ(role->GetSessionAt(1), &added);
        EXPECT_EQ(role->IndexOfSession(added), 1);
        EXPECT_EQ(role->GetActiveSession(), doc_->GetActiveSession());
    }
    EXPECT_NE(FindDocumentRole<IFindDocument>(&framework), nullptr);
    EXPECT_NE(FindDocumentRole<IFrameToolsDocument>(&framework), nullptr);
}

// What each tab tells of its session is the same under every role; a session that is not
// one of the tabs (here one no window holds) is answered as none, even when it is locked.
TEST_F(TermDocRolesTest, EveryRoleTellsTheSameOfEachTabAndNothingOfOtherSessions) {
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"alpha");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"beta");
    OpenFirst(*first.Get());
    TermSession& added = AddTab(*second.Get());
    added.Window().Lock(u"secret");
    TermSession& opened = *doc_->GetSessionAt(0);
    YUnknownPointer<TermSession> stranger;
    stranger.Attach(new TermSession(nullptr, second.Get(), 24, 80));
    stranger->Window().Lock(u"secret");

    platform::Document& framework = *doc_;
    for (const SessionsRole& c : SessionsRoles()) {
        SCOPED_TRACE(c.role);
        IDocumentSessions* role = c.find(framework);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->GetSessionTitle(added), added.Window().GetTitle());
        EXPECT_FALSE(role->GetSessionTitle(added).empty());
        EXPECT_TRUE(role->IsSessionConnected(added));
        EXPECT_TRUE(role->IsSessionLocked(added));
        EXPECT_FALSE(role->IsSessionLocked(opened));
        EXPECT_EQ(role->GetSessionConfigAt(1), added.GetSessionConfigObject());
        EXPECT_EQ(role->GetSessionConfigAt(2), nullptr);
        EXPECT_EQ(role->GetSessionConfigAt(-1), nullptr);
        EXPECT_TRUE(role->IsActiveSession(*doc_->GetActiveSession()));
        EXPECT_EQ(role->IsActiveSession(opened), doc_->GetActiveSession() == &opened);

        EXPECT_EQ(role->IndexOfSession(*stranger.Get()), -1);
        EXPECT_EQ(role->GetSessionTitle(*stranger.Get()), u"");
        EXPECT_FALSE(role->IsSessionConnected(*stranger.Get()));
        EXPECT_FALSE(role->IsSessionLocked(*stranger.Get()));
        EXPECT_FALSE(role->IsActiveSession(*stranger.Get()));
    }
}

// The callers find each narrow role on the framework document, and a session's scripts the
// ones they use from the script window their session's host gives them; the same part
// answers either way. One not found would leave the request undone without a word.
TEST_F(TermDocRolesTest, EveryNarrowRoleIsPlayedByAPartFoundFromTheDocumentAndTheScriptWindow) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    OpenFirst(*config.Get());
    platform::Document* framework = doc_.get();
    IScriptWindow* scriptWindow = doc_->GetActiveSession()->GetHost().GetScriptWindow();
    ASSERT_NE(scriptWindow, nullptr);
    const std::vector<std::pair<const char*, std::pair<const void*, const void*>>> cases{
        {"closing tabs", FoundBothWays<ITabClosing>(framework, scriptWindow)},
        {"selecting tabs", FoundBothWays<ITabSelection>(framework, scriptWindow)},
        {"settings in the window", FoundBothWays<ISettingsInWindow>(framework, scriptWindow)},
        {"opening sessions", FoundBothWays<ISessionOpening>(framework, scriptWindow)},
        {"command line", FoundBothWays<IScriptCommandLine>(framework, scriptWindow)},
        {"saving", FoundBothWays<ISettingsSaving>(framework, scriptWindow)},
        {"reconnecting", FoundBothWays<IReconnecting>(framework, scriptWindow)},
        {"printing", FoundBothWays<IScreenPrinting>(framework, scriptWindow)},
        {"recent lists", FoundBothWays<IRecentListsHolder>(framework, scriptWindow)},
    };
    for (const auto& [role, found] : cases) {
        SCOPED_TRACE(role);
        EXPECT_NE(found.first, nullptr);
        EXPECT_EQ(found.second, found.first);
    }
}

}  // namespace

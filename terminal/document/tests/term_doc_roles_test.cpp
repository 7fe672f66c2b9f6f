// The window's document plays every role its callers look for: the frame, the view and the
// tab strip find their role interface on the framework document they are given, and each
// role shows the same tabs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/host/chat_document.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/find_document.h"
#include "terminal/session/host/frame_commands_document.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/host/frame_tools_document.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/host/tab_strip_document.h"
#include "terminal/session/host/view_document.h"

namespace {

class TermDocRolesTest : public DocumentTest {};

// A role as its caller finds it on the framework document (null: not played).
template <class Role>
IDocumentSessions* Find(platform::Document& document) {
    return FindDocumentRole<Role>(&document);
}

TEST_F(TermDocRolesTest, EveryRoleIsFoundOnTheFrameworkDocumentAndShowsTheSameTabs) {
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"alpha");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"beta");
    OpenFirst(*first.Get());
    TermSession& added = AddTab(*second.Get());
    ASSERT_EQ(doc_->GetSessionCount(), 2);

    platform::Document& framework = *doc_;
    struct Case {
        const char* role;
        std::function<IDocumentSessions*(platform::Document&)> find;
    };
    const std::vector<Case> cases{
        {"view", Find<IViewDocument>},
        {"script window", Find<IScriptWindow>},
        {"tab strip", Find<ITabStripDocument>},
        {"frame", Find<IFrameDocument>},
        {"frame commands", Find<IFrameCommandsDocument>},
        {"chat", Find<IChatDocument>},
    };
    for (const Case& c : cases) {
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

}  // namespace

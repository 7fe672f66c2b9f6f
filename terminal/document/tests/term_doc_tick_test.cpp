// The document's one-second tick: every tab's session has its idle checks, the active one
// and those in the background alike.
#include <gtest/gtest.h>

#include <string>

#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/term_session.h"

namespace {

// Checks that one tick call on the document reaches the session of a background tab as well as the
// active one: two Telnet sessions with the same idle settings are opened, ticked together through
// the view role and judged by what each has sent.
class TermDocTickTest : public DocumentTest {};

TEST_F(TermDocTickTest, EveryTabsSessionSendsItsIdleStringAfterItsIdleTimeout) {
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"alpha");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"beta");
    for (SessionConfig* config : {first.Get(), second.Get()}) {
        config->Set(opt::IdleCheck, true);
        config->Set(opt::IdleTimeout, 10);
        config->Set(opt::IdleString, YUnicodeString(u"ping"));
    }
    OpenFirst(*first.Get());
    TermSession& background = *doc_->GetActiveSession();
    TermSession& active = AddTab(*second.Get());
    ASSERT_EQ(doc_->GetActiveSession(), &active);

    // With a timeout of 10, ten ticks must leave the background session silent. The eleventh makes
    // it send, so the string goes out once the timeout is exceeded, not when it is reached.
    for (int second = 0; second < 10; ++second) {
        RoleOf<IViewDocument>().TickSessions();
    }
    EXPECT_EQ(Sent(background).find("ping"), std::string::npos) << "not idle long enough yet";
    RoleOf<IViewDocument>().TickSessions();
    EXPECT_NE(Sent(background).find("ping"), std::string::npos);
    EXPECT_NE(Sent(active).find("ping"), std::string::npos);
}

}  // namespace

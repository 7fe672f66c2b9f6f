// What the user button bar asks of the document: a button's function run by the active
// session (its string reaching the connection), nothing while the session is locked, and
// the bar's name kept as the active session's.
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/config/terminal_config.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/term_session.h"

namespace {

class TermDocButtonTest : public DocumentTest {
protected:
    // What the active session's connection got, read back through its local echo.
    std::string Echoed() {
        YUnknownPointer<TermStream> connection = doc_->GetActiveSession()->GetStream();
        std::string bytes(256, '\0');
        bytes.resize(static_cast<std::size_t>(
            connection->GetBuffer().Read(bytes.data(), static_cast<int>(bytes.size()))));
        return bytes;
    }
};

TEST_F(TermDocButtonTest, AButtonRunsOnTheActiveSessionUnlessItIsLocked) {
    EXPECT_FALSE(RoleOf<IFrameToolsDocument>().RunButtonFunction(1, u"date")) << "no session yet";
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    config->GetTerminalConfig().Set(opt::LocalEcho, true);
    OpenFirst(*config.Get());
    Echoed();

    // A string button sends its text, escapes decoded as typed sends decode them.
    EXPECT_TRUE(RoleOf<IFrameToolsDocument>().RunButtonFunction(1, u"uptime\\r"));
    EXPECT_EQ(Echoed(), "uptime\r");

    doc_->GetActiveSession()->Window().Lock(u"secret");
    EXPECT_FALSE(RoleOf<IFrameToolsDocument>().RunButtonFunction(1, u"w\\r"));
    EXPECT_EQ(Echoed(), "");

    RoleOf<IFrameToolsDocument>().SetActiveButtonBarName(u"Work");
    EXPECT_EQ(ToU16String(config->Get(opt::UserButtonBarName)), u"Work");
}

}  // namespace

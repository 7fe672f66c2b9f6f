// The Session Options dialog as the program runs it: a change made while the dialog is open
// stays on OK and is rolled back otherwise, but a new session from the connect dialog keeps
// it whatever the end; a configuration that is no session's opens nothing.
#include <gtest/gtest.h>

#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/message_queue.h"
#include "terminal/app/session_options_run.h"

namespace session_options_run_test {

using namespace platform;

class SessionOptionsRunTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        // A protocol of its own name, so that the connection page lets the dialog end with OK.
        static const int row = [] {
            ConnectProtocolTableElement element;
            element.protocolName = u"RunTestProtocol";
            return GetConnectProtocolTable().Add(element);
        }();
        (void)row;
    }
    void TearDown() override {
        SetModalResponder({});
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
};

TEST_F(SessionOptionsRunTest, AChangeStaysOnOkAndIsRolledBackOtherwise) {
    const struct {
        const char* name;
        bool isNew;
        bool keepNew;
        int answer;
        bool kept;
    } cases[] = {
        {"ok", false, false, IDOK, true},
        {"cancel", false, false, IDCANCEL, false},
        {"newSessionCancelled", true, true, IDCANCEL, true},
        {"newInAWindowCancelled", true, false, IDCANCEL, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        YUnknownPointer<ISessionConfig> config(CreateSessionConfig(u"Run", nullptr), true);
        auto* session = dynamic_cast<SessionConfig*>(config.Get());
        ASSERT_NE(session, nullptr);
        session->SetRelevantProtocol(u"RunTestProtocol");
        int dialogs = 0;
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind != ModalPrompt::Kind::Dialog) {
                return IDOK;
            }
            if (prompt.attempt > 1) {
                return IDCANCEL;  // a refused OK ends the run
            }
            ++dialogs;
            // What the dialog's loop would dispatch before the user acts.
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            session->Set(opt::UseLoginScript, true);  // as a page the user left would
            return entry.answer;
        });
        SessionOptionsRun run;
        run.isNewSession = entry.isNew;
        run.keepNewSessionOnCancel = entry.keepNew;
        run.maxColumns = 132;
        EXPECT_EQ(RunSessionOptions(*config.Get(), run), entry.answer);
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(session->Get(opt::UseLoginScript), entry.kept);
    }
}

}  // namespace session_options_run_test

// A script that waits on its session while the session's window or tab closes: it is
// stopped without a word to the user, never left waiting and never told that its
// connection was lost.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "platform/framework/modal_responder.h"
#include "platform/text.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/testing/message_pump.h"

namespace {

constexpr int kScriptWaitMilliseconds = 20000;

class TermDocCloseScriptsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The connections end within the disconnect, as a plug-in may end them: a script
        // still waiting would hear the loss at once.
        protocol_ = u"Telnet";
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(opt::global::ShowConfirmDisconnectDialog, 0);
        global->Set(opt::global::ConfirmCloseMultipleTabs, 0);
        // Every box is recorded and answered OK (scripts show theirs on their own thread).
        platform::SetModalResponder([this](const platform::ModalPrompt& prompt) {
            std::lock_guard<std::mutex> guard(boxesMutex_);
            boxes_.push_back(DocUtf8(prompt.text));
            return std::optional<int>(platform::IDOK);
        });
    }
    void TearDown() override {
        platform::SetModalResponder({});
        DocumentTest::TearDown();
    }

    // Runs a script in the session that waits for text that never comes.
    void StartWaitingScript(TermSession& session) {
        WriteBytes("wait.js",
                   "#$language = \"JScript\"\n"
                   "ondrel.Screen.Send(\"waiting\\n\");\n"
                   "ondrel.Screen.WaitForString(\"never comes\");\n"
                   "ondrel.Screen.Send(\"went on\\n\");\n");
        ASSERT_TRUE(session.Script().RunScript(
            platform::ToUtf16(Native("wait.js"), platform::CP_UTF8), false));
        ASSERT_TRUE(PumpMessagesUntil(
            [&] {
                return Sent(session).find("waiting") != std::string::npos &&
                       session.Script().GetPendingCommand() != nullptr;
            },
            kScriptWaitMilliseconds));
    }
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> guard(boxesMutex_);
        return boxes_;
    }
    void ClearBoxes() {
        std::lock_guard<std::mutex> guard(boxesMutex_);
        boxes_.clear();
    }

private:
    std::mutex boxesMutex_;
    std::vector<std::string> boxes_;
};

TEST_F(TermDocCloseScriptsTest, AScriptWaitingInAClosingWindowOrTabStopsWithoutABox) {
    const struct {
        const char* name;
        int tabs;
        // Closes the window, or the tab of the session that runs the script.
        std::function<void(TermDoc&, TermSession&)> close;
        // What the window was asked to do.
        std::vector<std::string> posted;
    } cases[] = {
        {"the window closes",
         2,
         [](TermDoc& doc, TermSession&) { EXPECT_TRUE(doc.CanCloseFrame(nullptr)); },
         {}},
        {"a tab closes",
         2,
         [](TermDoc& doc, TermSession& session) { doc.Closing().CloseSession(session); },
         {}},
        // The window's last tab closes the window through Exit, which the frame posts on.
        {"the only tab closes",
         1,
         [](TermDoc& doc, TermSession& session) { doc.Closing().CloseSession(session); },
         {"post " + std::to_string(IDM_FRAME_FILE_EXIT)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc_ = std::make_unique<TermDoc>();
        doc_->SetWindow(&window_);
        doc_->SetServices(&services_);
        window_.calls.clear();
        ClearBoxes();
        const YUnknownPointer<SessionConfig> config = MakeConfig(u"Scripted");
        OpenFirst(*config.Get());
        if (c.tabs == 2) {
            AddTab(*config.Get());
        }
        const YUnknownPointer<TermSession> session(doc_->GetActiveSession());
        StartWaitingScript(*session.Get());

        c.close(*doc_, *session.Get());

        EXPECT_TRUE(PumpMessagesUntil([&] { return !session->Script().HasActiveScript(); },
                                      kScriptWaitMilliseconds));
        EXPECT_EQ(Boxes(), std::vector<std::string>());
        EXPECT_EQ(window_.Matching("post "), c.posted);
    }
}

}  // namespace

// Recording a script in a session end to end: what the user types at a program on the far
// end of a pipe connection, and its prompt, saved as a script file compared byte for byte
// with a reviewed fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/modal_responder.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// The upper limit of one wait, not a delay: a wait ends as soon as its condition holds, so a
// normal run does not come near it.
constexpr int kRecordWaitMilliseconds = 20000;

// Asks for a name, greets it, then echoes a line between brackets; lines end with CR, as
// typed on a terminal.
const std::vector<std::string> kRecordedProgram = {
    "/bin/bash", "-c",
    "printf 'name? '; IFS= read -r -d $'\\r' n; printf 'hello %s\\r\\n' \"$n\"; "
    "IFS= read -r -d $'\\r' r; printf 'echo:[%s]\\r\\n' \"$r\"; sleep 30"};

class SessionScriptRecordTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        previous_ = platform::SetModalResponder(
            [this](const platform::ModalPrompt& prompt) -> std::optional<int> {
                // The lock pairs with the one in Boxes, so a box raised on another thread cannot
                // change the list while the test copies it.
                std::lock_guard<std::mutex> lock(boxesMutex_);
                boxes_.push_back(SessionTestUtf8(prompt.text));
                return 1;  // OK
            });
    }
    void TearDown() override {
        // The session goes first, while the responder is still installed: a box raised during its
        // teardown is then answered and recorded instead of waiting for a user.
        session_ = YUnknownPointer<TermSession>();
        platform::SetModalResponder(previous_);
        SessionFixture::TearDown();
    }
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> lock(boxesMutex_);
        return boxes_;
    }
    void Connect() {
        SetPipeConnection(
            [](ITermSession* session) { return new PipeTermStream(session, kRecordedProgram); });
        MakeSession(u"PipeProto");
        ASSERT_TRUE(session_->Connect());
        ASSERT_TRUE(
            RunUntil([&] { return session_->GetConnectionState() == kTermStateConnected; }));
    }
    bool RunUntil(const std::function<bool()>& done) {
        return PumpMessagesUntil(
            [&] {
                // Received bytes reach the screen only through the idle work, so it has to run
                // before the condition is tested; pumping messages alone would leave the screen
                // unchanged.
                session_->DoIdleWork();
                return done();
            },
            kRecordWaitMilliseconds);
    }
    bool ScreenShows(const std::string& text) { return Screen().find(text) != std::string::npos; }
    // Rows are joined with a line break, so ScreenShows finds a text only when it lies within one
    // row.
    std::string Screen() {
        std::string screen;
        for (int row = 0; row < Face().GetRows(); ++row) {
            screen += Row(row) + "\n";
        }
        return screen;
    }
    void Type(std::u16string_view text) {
        for (const char16_t c : text) {
            session_->Send().OnChar(c, 1, 0, 0);
        }
    }

private:
    platform::ModalResponder previous_;
    std::mutex boxesMutex_;
    std::vector<std::string> boxes_;
};

// Each step waits for the program's answer before typing the next line. Without the waits, typed
// text could overtake the prompt, and the recorded order, which is compared byte for byte, would
// change from run to run.
TEST_F(SessionScriptRecordTest, ARecordedExchangeIsSavedAsTheReviewedScript) {
    Connect();
    session_->Window().StartRecording();
    ASSERT_TRUE(session_->Window().IsRecordingScript());
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("name?"); }));
    Type(u"world\r");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("hello world"); }));
    Type(u"again\r");
    // After this echo the program sleeps, so the connection is still open while the script is
    // saved.
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("echo:[again]"); }));

    const std::string script = Native("recorded.vbs");
    ASSERT_TRUE(session_->Window().GetRecorder()->Save(
        YUnicodeString(platform::ToUtf16(script, platform::CP_UTF8).c_str())));
    // Binary mode keeps the fixture's line ends as they are stored, which a comparison byte for
    // byte needs.
    std::ifstream fixture(
        std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / "recorded_greeting.vbs",
        std::ios::binary);
    EXPECT_EQ(ReadBytes("recorded.vbs"), std::string(std::istreambuf_iterator<char>(fixture), {}));
    // Boxes are answered and recorded without stopping the test, so this check is what makes an
    // unexpected message fail it.
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace

// The dispatchers of the grammars driven directly, without the interpreter around them.
// The interpreter offers every action of the Wyse tables to the Wyse dispatcher first and
// hands the rest to the VT dispatcher, so each must leave the other grammar's actions
// alone: the VT dispatcher does nothing with a Wyse action, the Wyse dispatcher refuses
// the VT actions. What the actions do is in the case files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/emulation/emulation_tables.h"
#include "terminal/emulation/emulator_core.h"
#include "terminal/emulation/emulator_state.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"
#include "terminal/emulation/vt_dispatcher.h"
#include "terminal/emulation/wyse_dispatcher.h"

namespace {

// Records every shared operation a dispatcher asks for, by name.
class RecordingCore : public IEmulatorCore {
public:
    explicit RecordingCore(FakeSession& session)
        : hostCommands_(session, session, session, options_, noHost_),
          operatingSystemCommands_(session, session, options_, noHost_),
          userKeys_(session.GetRuntimeKeymap()),
          printer_(options_, noHost_) {}

    const EmulationOptions& Options() const override { return options_; }
    PassThroughPrinter& Printer() override { return printer_; }
    HostCommandChannel& HostCommands() override { return hostCommands_; }
    OperatingSystemCommands& OperatingSystemCommandChannel() override {
        return operatingSystemCommands_;
    }
    UserDefinedKeys& UserKeys() override { return userKeys_; }

    void FlushPending() override { calls.emplace_back("FlushPending"); }
    bool PrintChar(int, int, bool, bool) override {
        calls.emplace_back("PrintChar");
        return true;
    }
    void RepeatLastCharacter(int) override { calls.emplace_back("RepeatLastCharacter"); }
    Step LineFeed(platform::BYTE) override {
        calls.emplace_back("LineFeed");
        return Step::Done;
    }
    void Bell() override { calls.emplace_back("Bell"); }
    void HorizontalTab() override { calls.emplace_back("HorizontalTab"); }
    int NextTabStop() const override { return 0; }
    int PreviousTabStop() const override { return 0; }
    void FormFeed() override { calls.emplace_back("FormFeed"); }
    void Reset() override { calls.emplace_back("Reset"); }
    void ResetModes() override { calls.emplace_back("ResetModes"); }
    void SelectEmulation(std::string_view) override { calls.emplace_back("SelectEmulation"); }
    void CloseStrings() override { calls.emplace_back("CloseStrings"); }
    void EraseInDisplay(int, bool, bool) override { calls.emplace_back("EraseInDisplay"); }
    void CursorBackTab() override { calls.emplace_back("CursorBackTab"); }
    void SwitchColumns(int) override { calls.emplace_back("SwitchColumns"); }
    void SendReply(const std::string&) override { calls.emplace_back("SendReply"); }
    void SendAnswerback() override { calls.emplace_back("SendAnswerback"); }
    void PrintScreen() override { calls.emplace_back("PrintScreen"); }
    void StartPrinterController() override { calls.emplace_back("StartPrinterController"); }

    std::vector<std::string> calls;

private:
    EmulationOptions options_;
    const EmulationHost noHost_;
    HostCommandChannel hostCommands_;
    OperatingSystemCommands operatingSystemCommands_;
    UserDefinedKeys userKeys_;
    PassThroughPrinter printer_;
};

// A screen with text and the cursor inside it, and the state of the Wyse emulation.
class DispatchersTest : public ::testing::Test {
protected:
    void SetUp() override {
        TermScreen& screen = session.GetScreen();
        for (char c : std::string("text")) {
            screen.PutChar(c, 0, false, nullptr, nullptr);
        }
        screen.FlushRun(false);
        screen.SetCursorRow(3);
        screen.SetCursorColumn(4, true);
        state.wyse = true;
        state.tabStops[8] = 1;
    }

    // Whether anything a dispatcher can reach changed.
    void ExpectNothingChanged(int action) {
        const TermScreen& screen = session.GetScreen();
        EXPECT_EQ(RenderScreen(screen).lines[0], "text") << action;
        EXPECT_EQ(screen.GetCursorRow(), 3) << action;
        EXPECT_EQ(screen.GetCursorColumn(), 4) << action;
        EXPECT_TRUE(core.calls.empty()) << action << ": " << core.calls.front();
        EXPECT_TRUE(session.replies.empty()) << action;
        EXPECT_EQ(state.rendition, 0) << action;
        EXPECT_FALSE(state.insertMode) << action;
        EXPECT_EQ(state.tabStops[8], 1) << action;
        EXPECT_FALSE(core.HostCommands().IsOpen()) << action;
    }

    FakeSession session;
    const TermSessionServices services = session.Services();
    RecordingCore core{session};
    EmulatorState state;
    SequenceParser parser;
};

// The Wyse actions that carry no argument bytes, one of each kind: cursor moves, clears,
// edits, modes, attributes, tab stops, replies, printing and the host command channel.
constexpr int kWyseActions[] = {
    WYSE_HOME,        WYSE_FF,
    WYSE_VT,          WYSE_CLEAR_UNPROTECTED,
    WYSE_CLEAR,       WYSE_EOS,
    WYSE_EOL,         WYSE_INSERT_CHAR,
    WYSE_INSERT_MODE, WYSE_PMON,
    WYSE_WPON,        WYSE_BACKTAB,
    WYSE_TBC_ALL,     WYSE50_ID,
    WYSE60_ID,        WYSE_READ_CURSOR,
    WYSE_PRINT_PAGE,  WYSE_PRINT_CONTROL,
};

TEST_F(DispatchersTest, TheVtDispatcherLeavesWyseActionsAlone) {
    const EmulationHost noHost;
    VtDispatcher vt(core, state, parser, session.GetScreen(), services, noHost);
    for (int action : kWyseActions) {
        EXPECT_EQ(vt.Dispatch(action, 0x12), IEmulatorCore::Step::Done) << action;
        ExpectNothingChanged(action);
    }
}

TEST_F(DispatchersTest, TheWyseDispatcherTakesEachWyseAction) {
    for (int action : kWyseActions) {
        WyseDispatcher wyse(core, state, session.GetScreen(), services);
        EXPECT_TRUE(wyse.Dispatch(action, 0x12, {})) << action;
    }
}

// The VT actions of the tables the Wyse emulations share with the VT family, and the
// controls.
TEST_F(DispatchersTest, TheWyseDispatcherRefusesVtActions) {
    constexpr int kVtActions[] = {
        TERM_PRINT, TERM_BEL,       TERM_BS,  TERM_HT,  TERM_LF, TERM_CR,    TERM_RIS,
        TERM_CUP,   TERM_CUU,       TERM_ED,  TERM_EL,  TERM_DA, TERM_DSR,   TERM_DECSTBM,
        TERM_SM_RM, TERM_VT100_SGR, TERM_TBC, TERM_IND, TERM_RI, TERM_PARAM, TERM_ESC_SP,
    };
    WyseDispatcher wyse(core, state, session.GetScreen(), services);
    for (int action : kVtActions) {
        EXPECT_FALSE(wyse.Dispatch(action, 0x41, "x")) << action;
        ExpectNothingChanged(action);
    }
}

}  // namespace

// Interrupting a running script from another thread, alike in both languages: a busy loop
// stops with the interrupt's error, which the script cannot swallow; the interrupt names
// the engine's thread; one given before the start stops the next run until the engine is
// uninitialised.
#include <gtest/gtest.h>

#include <thread>

#include "platform/scripting/engines/tests/engine_session.h"

namespace {

using namespace engines_test;
using namespace platform;

constexpr SCODE kCancelled = static_cast<SCODE>(0xE11D0014u);

// Interrupts the engine with the cancel code, naming its thread.
HRESULT Cancel(IActiveScript* engine, SCRIPTTHREADID thread) {
    EXCEPINFO info{};
    info.scode = kCancelled;
    info.bstrDescription = SysAllocString(u"script interrupted");
    const HRESULT interrupted = engine->InterruptScriptThread(thread, &info, 0);
    ClearExcepInfo(&info);
    return interrupted;
}

class EngineInterrupt : public testing::TestWithParam<const Language*> {
protected:
    const Language& language() const { return *GetParam(); }

    // Runs the text on a thread of its own; interrupts it once it has signalled; returns
    // what the run's ParseScriptText returned.
    HRESULT RunAndInterrupt(EngineSession& session, const std::u16string& text) {
        HRESULT parsed = S_OK;
        SCRIPTTHREADID thread = 0;
        std::thread runner([&] {
            session.Prepare();
            session.Engine()->GetCurrentScriptThreadID(&thread);
            parsed = session.Parse(text);
        });
        session.Host()->WaitForSignal();
        SCRIPTTHREADID seen = 0;
        EXPECT_EQ(session.Engine()->GetCurrentScriptThreadID(&seen), S_OK);
        EXPECT_EQ(Cancel(session.Engine(), seen), S_OK);
        runner.join();
        EXPECT_EQ(seen, thread);
        return parsed;
    }
};

TEST_P(EngineInterrupt, ABusyLoopStopsWithTheInterruptsError) {
    EngineSession session(language());
    EXPECT_EQ(RunAndInterrupt(session, language().signalThenLoop), SCRIPT_E_REPORTED);
    ASSERT_EQ(session.Site().Errors().size(), 1u);
    EXPECT_EQ(session.Site().Errors().front().scode, kCancelled);
    EXPECT_EQ(session.Site().Errors().front().description, u"script interrupted");
    EXPECT_EQ(session.Site().Entered(), session.Site().Left());
}

TEST_P(EngineInterrupt, TheScriptCannotSwallowTheInterrupt) {
    EngineSession session(language());
    const std::u16string text =
        language().progId == std::string("VBScript")
            ? u"On Error Resume Next\r\nhost.Signal\r\nDo\r\n  x = 1 / 0\r\nLoop\r\nhost.Echo "
              u"\"never\""
            : u"host.Signal();\r\ntry { while (true) {} } catch (e) { host.Echo(\"caught\"); }\r\n"
              u"while (true) {}";
    EXPECT_EQ(RunAndInterrupt(session, text), SCRIPT_E_REPORTED);
    ASSERT_EQ(session.Site().Errors().size(), 1u);
    EXPECT_EQ(session.Site().Errors().front().scode, kCancelled);
    EXPECT_TRUE(session.Host()->Output().empty());
}

TEST_P(EngineInterrupt, TheInterruptNamesTheEnginesThread) {
    EngineSession session(language());
    EXPECT_EQ(Cancel(session.Engine(), SCRIPTTHREADID_BASE), E_UNEXPECTED);  // no thread yet
    session.Prepare();
    SCRIPTTHREADID thread = 0;
    ASSERT_EQ(session.Engine()->GetCurrentScriptThreadID(&thread), S_OK);
    EXPECT_EQ(Cancel(session.Engine(), thread + 1), E_INVALIDARG);
    EXPECT_EQ(session.Parse(language().echo(u"\"still running\"")), S_OK);
}

TEST_P(EngineInterrupt, AnEarlyInterruptStopsTheNextRunUntilUninitialised) {
    EngineSession session(language());
    session.Prepare();
    ASSERT_EQ(Cancel(session.Engine(), SCRIPTTHREADID_ALL), S_OK);
    EXPECT_EQ(session.Parse(language().echo(u"\"first\"")), SCRIPT_E_REPORTED);
    ASSERT_EQ(session.Site().Errors().size(), 1u);
    EXPECT_EQ(session.Site().Errors().front().scode, kCancelled);

    ASSERT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_UNINITIALIZED), S_OK);
    ASSERT_EQ(session.Engine()->SetScriptSite(&session.Site()), S_OK);
    ASSERT_EQ(session.Engine()->SetScriptState(SCRIPTSTATE_STARTED), S_OK);
    EXPECT_EQ(session.Parse(u"ondrel.Echo(\"second\")"), S_OK);
    EXPECT_EQ(session.Host()->Output(), std::vector<std::string>{"second"});
}

INSTANTIATE_TEST_SUITE_P(Languages, EngineInterrupt, testing::Values(&kVBScript, &kJavaScript),
                         [](const testing::TestParamInfo<const Language*>& info) {
                             return std::string(info.param->progId);
                         });

}  // namespace

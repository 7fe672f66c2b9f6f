// Tests of what only the VBScript engine offers: the step limit that stops any script, and
// the interpreter's limits on a running script.
#include <gtest/gtest.h>

#include "platform/scripting/testing/script_run.h"
#include "platform/scripting/vbscript/vbs_engine.h"

namespace {

using namespace platform;
using namespace scripting_testing;

TEST(VBScriptEngine, TheStepLimitStopsAnyScript) {
    auto limited = [](IActiveScript** engine) {
        VBScriptOptions options;
        options.stepLimit = 1000;
        return CreateVBScriptEngine(engine, options);
    };
    for (const char16_t* text :
         {u"Do\r\nLoop", u"On Error Resume Next\r\nDo\r\n  x = 1 / 0\r\nLoop", u"While True: Wend",
          u"For i = 1 To 2 Step 0: Next"}) {
        const ScriptRun run = RunScript(limited, text);
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_EQ(run.errors.front().scode, E_ABORT);
    }
    const ScriptRun run = RunScript(limited, u"For i = 1 To 10: x = x + i: Next: host.Echo x");
    EXPECT_EQ(run.output, std::vector<std::string>{"55"});
    EXPECT_TRUE(run.errors.empty());
}

}  // namespace

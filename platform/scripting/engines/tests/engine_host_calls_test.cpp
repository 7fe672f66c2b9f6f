// The same host calls made from VBScript and from JavaScript reach the host object alike:
// each pair of scripts must leave the same call log.
#include <gtest/gtest.h>

#include "platform/scripting/engines/tests/languages.h"

namespace {

using namespace engines_test;
using namespace scripting_testing;

// Runs pairs of equivalent scripts, one in each language, and checks the calls that the host
// object logged. Each row holds both texts and a single expected log, so the languages are
// compared with each other through that log. A script error fails the row too, even when the log
// matches.
struct SameCalls {
    const char* what;
    std::u16string vbscript;
    std::u16string javascript;
    std::vector<std::string> calls;
};

// The logs show values as the host received them: a left-out second argument of Add appears as 1,
// "7" and 2.6 arrive as 7 and 3, and true is logged as -1 from both languages. In the last row
// vbObjectError + 1 is -2147221503, which must come back unchanged through Err.Number and
// e.number.
const SameCalls kSameCalls[] = {
    {"methods with arguments and defaults",
     u"host.Add 1, 2\r\nhost.Add 3\r\nx = host.Add(4, 5)",
     u"host.Add(1, 2); host.Add(3); var x = host.Add(4, 5);",
     {"Add(1, 2)", "Add(3, 1)", "Add(4, 5)"}},
    {"properties of the object and of its child",
     u"host.Name = \"a\"\r\nhost.Child.Name = \"b\"",
     u"host.Name = \"a\"; host.Child.Name = \"b\";",
     {"Name='a'", "Child.Name='b'"}},
    {"texts with control characters",
     u"host.Greet \"x\" & Chr(9), \"y\" & vbCrLf",
     u"host.Greet(\"x\\t\", \"y\\r\\n\");",
     {"Greet('x\\t', 'y\\r\\n')"}},
    {"a list",
     u"host.Sum Array(1, 2.5, \"3\")",
     u"host.Sum([1, 2.5, \"3\"]);",
     {"Sum((1, 2.5, 3))"}},
    {"arguments converted to the parameters' kinds",
     u"host.Add \"7\", 2.6",
     u"host.Add(\"7\", 2.6);",
     {"Add(7, 3)"}},
    {"a recorded exchange",
     u"ondrel.Screen.Synchronous = True\r\nondrel.Screen.WaitForString \"$ \", 5\r\n"
     u"ondrel.Screen.Send \"ls\" & Chr(13)",
     u"ondrel.Screen.Synchronous = true; ondrel.Screen.WaitForString(\"$ \", 5);\r\n"
     u"ondrel.Screen.Send(\"ls\\r\");",
     {"Screen.Synchronous=-1", "Screen.WaitForString('$ ', 5)", "Screen.Send('ls\\r')"}},
    {"a failure handled by the script",
     u"On Error Resume Next\r\nhost.Fail vbObjectError + 1, \"x\"\r\nhost.Add Err.Number",
     u"try { host.Fail(-2147221503, \"x\"); } catch (e) { host.Add(e.number); }",
     {"Fail(-2147221503)", "Add(-2147221503, 1)"}},
};

TEST(EngineHostCalls, SameCallsFromBothLanguages) {
    for (const SameCalls& test : kSameCalls) {
        SCOPED_TRACE(test.what);
        for (const auto& [language, text] :
             {std::pair{&kVBScript, test.vbscript}, std::pair{&kJavaScript, test.javascript}}) {
            SCOPED_TRACE(language->progId);
            const ScriptRun run = RunScript(FactoryOf(*language), text);
            EXPECT_EQ(run.log, test.calls);
            // The message is evaluated only when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE(run.errors.empty()) << DescribeError(run.errors.front());
        }
    }
}

}  // namespace

// Fuzzes the VBScript interpreter with arbitrary scripts run as the script host runs them
// (the test host object as the items "host" and "ondrel", "main" called when defined),
// under a step limit so that every script ends and a heap bound so that none grows past
// 64 MiB.
//
// Checks: nothing crashes, leaks or reads out of bounds (the sanitizers), and a run reports
// at most one error for its text and one for "main".
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fuzz/fuzz_support.h"
#include "platform/scripting/testing/script_run.h"
#include "platform/scripting/vbscript/vbs_engine.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::u16string text =
        ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size), CP_UTF8);
    const scripting_testing::ScriptRun run = scripting_testing::RunScript(
        [](IActiveScript** engine) {
            VBScriptOptions options;
            options.stepLimit = 20000;
            const HRESULT made = CreateVBScriptEngine(engine, options);
            IActiveScriptProperty* property = nullptr;
            if (SUCCEEDED(made) &&
                SUCCEEDED((*engine)->QueryInterface(IID_IActiveScriptProperty,
                                                    reinterpret_cast<void**>(&property)))) {
                VARIANT limit;
                VariantInit(&limit);
                limit.vt = VT_I4;
                limit.lVal = 64;
                property->SetProperty(SCRIPTPROP_HEAP_LIMIT, nullptr, &limit);
                property->Release();
            }
            return made;
        },
        text);
    fuzz::Check(run.errors.size() <= 2);
    return 0;
}

// The same loop-and-string workload in our VBScript and in Duktape's JavaScript, in one run:
// a loop that grows a text a character at a time, cuts it back, and measures and searches
// it. The scripts are compiled once; each iteration calls their function "Work" through the
// script dispatch, as the host calls a script's main. Compare the two times: the goal is
// VBScript within three times JavaScript's. Build without sanitizers (Release) for numbers.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scripting/engines/script_engines.h"
#include "platform/scripting/testing/recording_site.h"
#include "platform/scripting/testing/test_host.h"

namespace {

using namespace platform;

const char16_t kVBScriptWork[] =
    u"Function Work()\r\n"
    u"  s = \"\"\r\n"
    u"  n = 0\r\n"
    u"  For i = 1 To 20000\r\n"
    u"    s = s & Chr(65 + i Mod 26)\r\n"
    u"    If Len(s) > 64 Then s = Mid(s, 33)\r\n"
    u"    n = n + Len(s) + InStr(s, \"Q\")\r\n"
    u"  Next\r\n"
    u"  Work = n\r\n"
    u"End Function";

const char16_t kJavaScriptWork[] =
    u"function Work() {\r\n"
    u"  var s = \"\";\r\n"
    u"  var n = 0;\r\n"
    u"  for (var i = 1; i <= 20000; i++) {\r\n"
    u"    s = s + String.fromCharCode(65 + i % 26);\r\n"
    u"    if (s.length > 64) s = s.substr(32);\r\n"
    u"    n = n + s.length + (s.indexOf(\"Q\") + 1);\r\n"
    u"  }\r\n"
    u"  return n;\r\n"
    u"}";

// Compiles the work in an engine of the language and calls it once per iteration.
void RunWork(benchmark::State& state, const char16_t* language, const char16_t* work) {
    CLSID clsid{};
    IActiveScript* engine = nullptr;
    IActiveScriptParse* parse = nullptr;
    scripting_testing::RecordingSite site;
    if (FAILED(CLSIDFromProgID(language, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IActiveScript,
                                reinterpret_cast<void**>(&engine))) ||
        FAILED(engine->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&parse)))) {
        state.SkipWithError("no engine");
        return;
    }
    parse->InitNew();
    engine->SetScriptSite(&site);
    engine->SetScriptState(SCRIPTSTATE_STARTED);
    IDispatch* global = nullptr;
    DISPID id = 0;
    OLECHAR name[] = u"Work";
    OLECHAR* names[] = {name};
    if (parse->ParseScriptText(work, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr) !=
            S_OK ||
        FAILED(engine->GetScriptDispatch(nullptr, &global)) ||
        FAILED(global->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        state.SkipWithError("the work does not compile");
    } else {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        for (auto _ : state) {
            VARIANT result;
            VariantInit(&result);
            global->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result,
                           nullptr, nullptr);
            benchmark::DoNotOptimize(result.lVal);
            VariantClear(&result);
        }
        state.SetItemsProcessed(state.iterations() * 20000);
    }
    if (global != nullptr) {
        global->Release();
    }
    engine->Close();
    parse->Release();
    engine->Release();
}

void BM_VBScriptLoopAndText(benchmark::State& state) {
    RunWork(state, u"VBScript", kVBScriptWork);
}

void BM_JavaScriptLoopAndText(benchmark::State& state) {
    RunWork(state, u"JavaScript", kJavaScriptWork);
}

BENCHMARK(BM_VBScriptLoopAndText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JavaScriptLoopAndText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

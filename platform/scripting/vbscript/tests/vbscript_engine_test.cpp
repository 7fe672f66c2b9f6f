// Tests of what only the VBScript engine offers: the step limit that stops any script, and
// the reporting of a host failure whose exception record carries an scode that is no
// failure code.
#include <gtest/gtest.h>

#include "platform/automation/counted_interfaces.h"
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
          u"For i = 1 To 2 Step 0: Next",
          u"Class Spinner\r\n  Sub Spin\r\n    Do: Loop\r\n  End Sub\r\nEnd Class\r\n"
          u"Set s = New Spinner\r\ns.Spin"}) {
        const ScriptRun run = RunScript(limited, text);
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_EQ(run.errors.front().scode, E_ABORT);
    }
    const ScriptRun run = RunScript(limited, u"For i = 1 To 10: x = x + i: Next: host.Echo x");
    EXPECT_EQ(run.output, std::vector<std::string>{"55"});
    EXPECT_TRUE(run.errors.empty());
}

// Instances of a script's classes count against the heap bound: a script that chains them
// without end fails with "Out of memory", and the chain, however long, goes when the
// engine closes (one instance after another, not one inside the other's release).
TEST(VBScriptEngine, InstancesCountAgainstTheHeapBound) {
    auto bounded = [](IActiveScript** engine) {
        const HRESULT made = CreateVBScriptEngine(engine);
        IActiveScriptProperty* property = nullptr;
        if (SUCCEEDED(made) &&
            SUCCEEDED((*engine)->QueryInterface(IID_IActiveScriptProperty,
                                                reinterpret_cast<void**>(&property)))) {
            VARIANT mebibytes;
            VariantInit(&mebibytes);
            mebibytes.vt = VT_I4;
            mebibytes.lVal = 8;
            property->SetProperty(SCRIPTPROP_HEAP_LIMIT, nullptr, &mebibytes);
            property->Release();
        }
        return made;
    };
    const ScriptRun run = RunScript(bounded,
                                    u"Class Node\r\n  Public Before\r\nEnd Class\r\n"
                                    u"Set head = Nothing\r\n"
                                    u"Do\r\n  Set n = New Node\r\n  Set n.Before = head\r\n"
                                    u"  Set head = n\r\nLoop");
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(DescribeError(run.errors.front()), "7 line 6: Out of memory");
}

}  // namespace

namespace {

// An object whose every call fails with an exception record whose scode is 5: a number of
// the language, written without its facility.
class BareNumberFailure final : public DynamicDispatch {
public:
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID* ids) override {
        *ids = 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* info,
                   UINT*) override {
        *info = EXCEPINFO{};
        info->scode = 5;
        info->bstrDescription = SysAllocString(u"bare number");
        return DISP_E_EXCEPTION;
    }
};

// Such a failure still stops the script and is reported (an scode that is not a failure
// code must not read as success).
TEST(VBScriptEngine, AFailureWithABareNumberIsReported) {
    auto* object = new BareNumberFailure;
    RecordingSite site;
    site.AddItem(u"odd", object);
    object->Release();
    IActiveScript* engine = nullptr;
    ASSERT_EQ(CreateVBScriptEngine(&engine), S_OK);
    IActiveScriptParse* parse = nullptr;
    engine->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&parse));
    parse->InitNew();
    engine->SetScriptSite(&site);
    engine->AddNamedItem(u"odd", SCRIPTITEM_ISVISIBLE);
    engine->SetScriptState(SCRIPTSTATE_STARTED);
    EXPECT_EQ(parse->ParseScriptText(u"odd.Anything\r\nx = 1", nullptr, nullptr, nullptr, 0, 0, 0,
                                     nullptr, nullptr),
              SCRIPT_E_REPORTED);
    ASSERT_EQ(site.Errors().size(), 1u);
    EXPECT_EQ(DescribeError(site.Errors().front()), "0x00000005 line 1: bare number");
    engine->Close();
    parse->Release();
    engine->Release();
}

}  // namespace

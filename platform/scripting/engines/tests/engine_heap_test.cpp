// The bound of a script's heap, alike in both languages: a script that would pass it ends
// with a script error, keeps what it held within the bound, and the engine runs on.
#include <gtest/gtest.h>

#include <string>

#include "platform/scripting/engines/tests/engine_session.h"

namespace {

using namespace engines_test;
using namespace platform;

class EngineHeap : public testing::TestWithParam<const Language*> {
protected:
    const Language& language() const { return *GetParam(); }
};

// The engine's heap bound, set or read through its property interface.
HRESULT HeapLimit(IActiveScript* engine, VARIANT* value, bool set) {
    IActiveScriptProperty* property = nullptr;
    HRESULT result =
        engine->QueryInterface(IID_IActiveScriptProperty, reinterpret_cast<void**>(&property));
    if (SUCCEEDED(result)) {
        result = set ? property->SetProperty(SCRIPTPROP_HEAP_LIMIT, nullptr, value)
                     : property->GetProperty(SCRIPTPROP_HEAP_LIMIT, nullptr, value);
        property->Release();
    }
    return result;
}

TEST_P(EngineHeap, AScriptPastTheBoundFailsAndKeepsWithinIt) {
    EngineSession session(language());
    VARIANT limit;
    VariantInit(&limit);
    ASSERT_EQ(HeapLimit(session.Engine(), &limit, false), S_OK);
    EXPECT_EQ(limit.vt, VT_I4);
    EXPECT_EQ(limit.lVal, kDefaultScriptHeapLimitMiB);
    limit.lVal = 16;
    ASSERT_EQ(HeapLimit(session.Engine(), &limit, true), S_OK);
    session.Prepare();

    // 64 MiB of strings against a bound of 16 MiB.
    EXPECT_EQ(session.Parse(language().fillHeap), SCRIPT_E_REPORTED);
    ASSERT_EQ(session.Site().Errors().size(), 1u);
    EXPECT_FALSE(session.Site().Errors().front().description.empty());
    EXPECT_TRUE(session.Host()->Output().empty());

    // What the script kept is still there, within the bound, and the engine runs on.
    EXPECT_EQ(session.Parse(language().echoKeptCount), S_OK);
    ASSERT_EQ(session.Host()->Output().size(), 1u);
    const int kept = std::stoi(session.Host()->Output().front());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 16);
}

TEST_P(EngineHeap, TheBoundIsANumberOfMegabytes) {
    EngineSession session(language());
    const struct {
        VARTYPE type;
        LONG value;
        HRESULT result;
    } cases[] = {{VT_I4, 1, S_OK},
                 {VT_I4, 0, E_INVALIDARG},
                 {VT_I4, -5, E_INVALIDARG},
                 {VT_EMPTY, 0, E_INVALIDARG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        VARIANT value;
        VariantInit(&value);
        value.vt = c.type;
        value.lVal = c.value;
        EXPECT_EQ(HeapLimit(session.Engine(), &value, true), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EngineHeap, testing::Values(&kVBScript, &kJavaScript),
                         [](const testing::TestParamInfo<const Language*>& info) {
                             return std::string(info.param->progId);
                         });

}  // namespace

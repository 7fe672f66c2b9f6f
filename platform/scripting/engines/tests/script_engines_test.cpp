// Tests of the engine table: names to classes, classes to engines, and the failures of
// names and classes no engine has.
#include "platform/scripting/engines/script_engines.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Checks the two steps that lead from a language name to a running engine: CLSIDFromProgID turns
// the name into a class, and CoCreateInstance turns the class into an object with the interface
// asked for. The first test covers spelling, case and unknown names. The second covers the
// interfaces and reference counts of new engines, then the requests that must be refused.
TEST(ScriptEngines, LanguageNamesFindTheirEngines) {
    struct NameCase {
        const char16_t* name;
        HRESULT expected;
        CLSID clsid;
    };
    const NameCase cases[] = {
        {u"VBScript", S_OK, CLSID_VBScript},     {u"vbscript", S_OK, CLSID_VBScript},
        {u"JScript", S_OK, CLSID_JScript},       {u"JAVASCRIPT", S_OK, CLSID_JScript},
        {u"Python", CO_E_CLASSSTRING, IID_NULL}, {u"", CO_E_CLASSSTRING, IID_NULL},
    };
    for (const NameCase& test : cases) {
        // Starting from IID_NULL lets one comparison serve the failing names too: they must end
        // with no class.
        CLSID clsid = IID_NULL;
        EXPECT_EQ(CLSIDFromProgID(test.name, &clsid), test.expected);
        EXPECT_EQ(clsid, test.clsid);
    }
    EXPECT_EQ(CLSIDFromProgID(nullptr, nullptr), E_INVALIDARG);
}

TEST(ScriptEngines, ClassesMakeEnginesWithTheirInterfaces) {
    for (const CLSID& clsid : {CLSID_VBScript, CLSID_JScript}) {
        IActiveScriptParse* parse = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IActiveScriptParse,
                                   reinterpret_cast<void**>(&parse)),
                  S_OK);
        IActiveScript* engine = nullptr;
        EXPECT_EQ(parse->QueryInterface(IID_IActiveScript, reinterpret_cast<void**>(&engine)),
                  S_OK);
        // Both pointers belong to one object with one count: two references, then 1, then 0 when
        // the engine is gone.
        EXPECT_EQ(engine->Release(), 1u);
        EXPECT_EQ(parse->Release(), 0u);
    }
    // A non-null start value makes the null check below prove that the failed call cleared the
    // pointer.
    void* object = reinterpret_cast<void*>(1);
    // An interface's id serves as a class id that no engine is registered under.
    EXPECT_EQ(CoCreateInstance(IID_IDispatch, nullptr, CLSCTX_ALL, IID_IActiveScript, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_VBScript, nullptr, CLSCTX_ALL, IID_IDispatch, &object),
              E_NOINTERFACE);
    // Any live object will do as the outer one; the request must be refused just because one is
    // given.
    IUnknown* outer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_JScript, nullptr, CLSCTX_ALL, IID_IUnknown,
                               reinterpret_cast<void**>(&outer)),
              S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_VBScript, outer, CLSCTX_ALL, IID_IActiveScript, &object),
              CLASS_E_NOAGGREGATION);
    outer->Release();
}

}  // namespace

// The table of script engines by language name.
#include "platform/scripting/engines/script_engines.h"

#include <string_view>

#include "platform/scripting/jscript/js_engine.h"
#include "platform/scripting/vbscript/vbs_engine.h"
#include "platform/text.h"

namespace platform {

namespace {

// Maps language names to engine classes and creates an engine from a class. A caller first turns a
// name into a CLSID through the table, then passes that CLSID to the creation call, which picks
// the matching factory and asks the new engine for the wanted interface. The two steps share only
// the CLSID values.
struct EngineEntry {
    std::u16string_view progId;
    const CLSID* clsid;
};

constexpr EngineEntry kEngines[] = {
    {u"VBScript", &CLSID_VBScript},
    {u"JScript", &CLSID_JScript},
    {u"JavaScript", &CLSID_JScript},
};

HRESULT CreateVBScript(IActiveScript** engine) {
    return CreateVBScriptEngine(engine);
}

}  // namespace

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
    if (progId == nullptr || clsid == nullptr) {
        return E_INVALIDARG;
    }
    for (const EngineEntry& entry : kEngines) {
        // The first match wins, and a failed search leaves the output untouched.
        if (CompareNoCase(entry.progId, progId) == 0) {
            *clsid = *entry.clsid;
            return S_OK;
        }
    }
    return CO_E_CLASSSTRING;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD /*context*/, REFIID iid,
                         void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    HRESULT (*create)(IActiveScript**) = nullptr;
    if (clsid == CLSID_VBScript) {
        create = CreateVBScript;
    } else if (clsid == CLSID_JScript) {
        create = CreateJScriptEngine;
    } else {
        return REGDB_E_CLASSNOTREG;
    }
    IActiveScript* engine = nullptr;
    const HRESULT created = create(&engine);
    if (FAILED(created)) {
        return created;
    }
    const HRESULT found = engine->QueryInterface(iid, object);
    // Drops the reference from creation: after a successful query the caller holds its own, and
    // after a failed one this function keeps none.
    engine->Release();
    return found;
}

}  // namespace platform

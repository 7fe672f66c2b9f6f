// The languages the engines' tests run in turn, with the few lines of each that the tests
// need written in it.
#pragma once

#include <string>

#include "platform/scripting/engines/script_engines.h"
#include "platform/scripting/testing/script_run.h"

namespace engines_test {

struct Language {
    const char* progId;
    // Writes the text with the host's Echo.
    std::u16string (*echo)(const std::u16string& expression);
    // A function "main" that echoes the text.
    std::u16string mainEchoing;
    // Global code that signals the host and then loops for ever.
    std::u16string signalThenLoop;
    // Echoes through "ondrel" whether the global "kept" has never been set.
    std::u16string echoKeptIsUnset;
    // Keeps the host's child in the global "kept".
    std::u16string keepChild;
    // Keeps 64 strings of 1 MiB each in the global array "kept", then echoes "filled".
    std::u16string fillHeap;
    // Echoes how many strings "kept" holds.
    std::u16string echoKeptCount;
};

inline const Language kVBScript{
    "VBScript",
    [](const std::u16string& expression) { return u"host.Echo " + expression; },
    u"Sub Main\r\n  host.Echo \"main\"\r\nEnd Sub",
    u"host.Signal\r\nDo\r\n  n = n + 1\r\nLoop",
    u"ondrel.Echo IsEmpty(kept)",
    u"Set kept = host.Child",
    u"s = String(524288, \"x\")\r\nReDim kept(-1)\r\nFor i = 0 To 63\r\n"
    u"  ReDim Preserve kept(i)\r\n  kept(i) = s & i\r\nNext\r\nhost.Echo \"filled\"",
    u"host.Echo UBound(kept) + 1",
};

inline const Language kJavaScript{
    "JavaScript",
    [](const std::u16string& expression) { return u"host.Echo(" + expression + u");"; },
    u"function main() {\r\n  host.Echo(\"main\");\r\n}",
    u"host.Signal();\r\nvar n = 0;\r\nwhile (true) {\r\n  n = n + 1;\r\n}",
    u"ondrel.Echo(typeof kept === \"undefined\");",
    u"var kept = host.Child;",
    u"var s = \"x\";\r\nwhile (s.length < 1048576) {\r\n  s = s + s;\r\n}\r\nvar kept = [];\r\n"
    u"for (var i = 0; i < 64; i++) {\r\n  kept.push(s + i);\r\n}\r\nhost.Echo(\"filled\");",
    u"host.Echo(kept.length);",
};

// Makes an engine of the language through the engine table.
inline platform::HRESULT CreateEngine(const Language& language, platform::IActiveScript** engine) {
    platform::CLSID clsid{};
    const std::u16string name(language.progId,
                              language.progId + std::string(language.progId).size());
    const platform::HRESULT found = platform::CLSIDFromProgID(name.c_str(), &clsid);
    if (platform::FAILED(found)) {
        return found;
    }
    return platform::CoCreateInstance(clsid, nullptr, platform::CLSCTX_ALL,
                                      platform::IID_IActiveScript,
                                      reinterpret_cast<void**>(engine));
}

inline scripting_testing::EngineFactory FactoryOf(const Language& language) {
    return [&language](platform::IActiveScript** engine) { return CreateEngine(language, engine); };
}

}  // namespace engines_test

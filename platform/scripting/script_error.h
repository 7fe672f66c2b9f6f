// A script's error as an engine reports it: what went wrong (scode, source, description)
// and where (the text's cookie, its line and position and the line's text), and the
// IActiveScriptError object that carries it to the site.
#pragma once

#include <optional>
#include <string>

#include "platform/scripting/active_script.h"

namespace platform {

struct ScriptErrorReport {
    SCODE scode = 0;
    std::u16string source;
    std::u16string description;
    DWORD_PTR context = 0;
    ULONG line = 0;     // from 0, the text's starting line added
    LONG position = 0;  // from 0, within the line
    std::optional<std::u16string> lineText;
};

// A new error object for the report, with a reference for the caller.
IActiveScriptError* CreateScriptError(const ScriptErrorReport& report);

// The report's text parts as an EXCEPINFO whose strings the caller frees.
void FillExcepInfo(const ScriptErrorReport& report, EXCEPINFO* info);

}  // namespace platform

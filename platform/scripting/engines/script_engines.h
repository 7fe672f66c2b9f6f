// The installed script engines, created by language name as the script host creates them:
// CLSIDFromProgID finds the class of a language ("VBScript", "JScript" or "JavaScript",
// without regard to case), CoCreateInstance makes an engine of that class. Both JavaScript
// names make the same engine.
#pragma once

#include "platform/scripting/active_script.h"

namespace platform {

// The classes of the engines.
inline constexpr CLSID CLSID_VBScript = {
    0x0D4E2C51, 0x7A1B, 0x4E8C, {0x9F, 0x61, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x01}};
inline constexpr CLSID CLSID_JScript = {
    0x0D4E2C52, 0x7A1B, 0x4E8C, {0x9F, 0x61, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x02}};

// CoCreateInstance's context: every kind of server (only in-process ones exist here).
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_ALL = 0x17;

constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

// The class of the engine for a language name; CO_E_CLASSSTRING for a name no engine has.
HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid);

// A new engine of the class, asked for the interface `iid` (IActiveScript,
// IActiveScriptParse or IUnknown), with a reference for the caller. REGDB_E_CLASSNOTREG
// for another class, CLASS_E_NOAGGREGATION with an outer object, E_NOINTERFACE.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

}  // namespace platform

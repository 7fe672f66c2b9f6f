// The script engine interfaces: how a host runs script text in an engine and what the
// engine asks of its host.
//
// A host creates an engine by language (engines/script_engines.h), asks it for
// IActiveScriptParse and calls InitNew on the thread that will run the scripts (the
// engine's thread: every call but InterruptScriptThread must come from it). It then gives
// the engine its site (SetScriptSite), names the host objects the scripts see as globals
// (AddNamedItem: the engine asks the site for each object with GetItemInfo when a script
// first needs it) and starts the engine (SetScriptState(SCRIPTSTATE_STARTED)).
// ParseScriptText compiles a text and, once the engine is started, runs its global code at
// once; text given before the start runs at the start. Functions a script defines are
// reached through GetScriptDispatch, whose names compare without regard to case in every
// language.
//
// States: InitNew leads to SCRIPTSTATE_INITIALIZED, SetScriptState(SCRIPTSTATE_STARTED) (or
// SCRIPTSTATE_CONNECTED, which is the same here) to STARTED. SCRIPTSTATE_UNINITIALIZED
// drops the scripts and their variables, the objects of the named items, the items not
// made with SCRIPTITEM_ISPERSISTENT and the site, so that the engine can be given a site
// again and run new text with its persistent items. Close ends the engine for good
// (SCRIPTSTATE_CLOSED); later calls fail with E_UNEXPECTED.
//
// Errors: a syntax error or an error a script does not handle is reported to the site's
// OnScriptError with its position and text, and the call that ran the script returns
// OLESCRIPT_E_SYNTAX for a syntax error and SCRIPT_E_REPORTED (the same value) for a
// run-time error; SetScriptState returns S_OK after a reported error. A failing call of a
// host object becomes a script error carrying the failure's number (the scode), source and
// description.
//
// Interrupting: InterruptScriptThread, callable from any thread, makes the running script
// (or the next one, until the engine is uninitialised) stop at once with an error whose
// scode and description are those given; the script cannot handle that error, and it is
// reported to the site like any other. An engine checks for it before every statement and
// every call of a host object.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/automation/type_info.h"
#include "platform/types.h"
#include "platform/unknown.h"

namespace platform {

using SCRIPTTHREADID = DWORD;

enum SCRIPTSTATE : int {
    SCRIPTSTATE_UNINITIALIZED = 0,
    SCRIPTSTATE_STARTED = 1,
    SCRIPTSTATE_CONNECTED = 2,
    SCRIPTSTATE_DISCONNECTED = 3,
    SCRIPTSTATE_CLOSED = 4,
    SCRIPTSTATE_INITIALIZED = 5,
};

// AddNamedItem's flags: the item's name is visible to scripts, and it survives
// SCRIPTSTATE_UNINITIALIZED.
constexpr DWORD SCRIPTITEM_ISVISIBLE = 0x2;
constexpr DWORD SCRIPTITEM_ISPERSISTENT = 0x40;

// GetItemInfo's mask: the item's object, and its type info.
constexpr DWORD SCRIPTINFO_IUNKNOWN = 0x1;
constexpr DWORD SCRIPTINFO_ITYPEINFO = 0x2;

// ParseScriptText's flags: the text's code is visible to other scripts.
constexpr DWORD SCRIPTTEXT_ISVISIBLE = 0x2;

// Threads as InterruptScriptThread names them: the engine's own thread may also be named by
// its id.
constexpr SCRIPTTHREADID SCRIPTTHREADID_CURRENT = 0xFFFFFFFD;
constexpr SCRIPTTHREADID SCRIPTTHREADID_BASE = 0xFFFFFFFE;
constexpr SCRIPTTHREADID SCRIPTTHREADID_ALL = 0xFFFFFFFF;

// A syntax error, or a run-time error, that the engine has reported to the site.
constexpr HRESULT OLESCRIPT_E_SYNTAX = static_cast<HRESULT>(0x80020101u);
constexpr HRESULT SCRIPT_E_REPORTED = static_cast<HRESULT>(0x80020101u);

inline constexpr IID IID_IActiveScript = {
    0xBB1A2AE1, 0xA4F9, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
inline constexpr IID IID_IActiveScriptParse = {
    0xBB1A2AE2, 0xA4F9, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
inline constexpr IID IID_IActiveScriptSite = {
    0xDB01A1E3, 0xA42B, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
inline constexpr IID IID_IActiveScriptProperty = {
    0x4954E0D0, 0xFBC7, 0x11D1, {0x84, 0x10, 0x00, 0x60, 0x08, 0xC3, 0xFB, 0xFC}};
inline constexpr IID IID_IActiveScriptError = {
    0xEAE1BA61, 0xA4ED, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};

// One error of a script, handed to the site's OnScriptError.
class IActiveScriptError : public IUnknown {
public:
    // The error's scode, source and description; the caller frees the strings.
    virtual HRESULT GetExceptionInfo(EXCEPINFO* info) = 0;
    // The cookie the text was given with, its line (from 0, the text's starting line
    // added) and the position in that line (from 0); each output may be null.
    virtual HRESULT GetSourcePosition(DWORD_PTR* context, ULONG* line, LONG* position) = 0;
    // The text of that line, as a new BSTR; E_FAIL when the engine does not know it.
    virtual HRESULT GetSourceLineText(BSTR* text) = 0;

protected:
    ~IActiveScriptError() = default;
};

// What an engine asks of its host. Called on the engine's thread.
class IActiveScriptSite : public IUnknown {
public:
    virtual HRESULT GetLCID(LCID* locale) = 0;
    // The object of a named item (SCRIPTINFO_IUNKNOWN) and its type info
    // (SCRIPTINFO_ITYPEINFO); TYPE_E_ELEMENTNOTFOUND for a name the host does not know.
    virtual HRESULT GetItemInfo(const OLECHAR* name, DWORD returnMask, IUnknown** item,
                                ITypeInfo** typeInfo) = 0;
    virtual HRESULT GetDocVersionString(BSTR* version) = 0;
    virtual HRESULT OnScriptTerminate(const VARIANT* result, const EXCEPINFO* info) = 0;
    virtual HRESULT OnStateChange(SCRIPTSTATE state) = 0;
    virtual HRESULT OnScriptError(IActiveScriptError* error) = 0;
    // Around every run of script code.
    virtual HRESULT OnEnterScript() = 0;
    virtual HRESULT OnLeaveScript() = 0;

protected:
    ~IActiveScriptSite() = default;
};

class IActiveScript : public IUnknown {
public:
    // Gives the engine its site (replacing one it held); a started engine stays started.
    virtual HRESULT SetScriptSite(IActiveScriptSite* site) = 0;
    virtual HRESULT SetScriptState(SCRIPTSTATE state) = 0;
    virtual HRESULT GetScriptState(SCRIPTSTATE* state) = 0;
    virtual HRESULT Close() = 0;
    // A host object the scripts reach by `name` (the flags as above). E_INVALIDARG for an
    // empty name or one already added.
    virtual HRESULT AddNamedItem(const OLECHAR* name, DWORD flags) = 0;
    // The scripts' global functions and variables by name; `itemName` must be null or
    // empty.
    virtual HRESULT GetScriptDispatch(const OLECHAR* itemName, IDispatch** dispatch) = 0;
    // The engine's thread, as InterruptScriptThread names it.
    virtual HRESULT GetCurrentScriptThreadID(SCRIPTTHREADID* thread) = 0;
    // Stops the running script with the error described (a null record: E_ABORT with no
    // description). Any thread; `thread` is the engine's id, SCRIPTTHREADID_BASE or
    // SCRIPTTHREADID_ALL; `flags` are ignored.
    virtual HRESULT InterruptScriptThread(SCRIPTTHREADID thread, const EXCEPINFO* info,
                                          DWORD flags) = 0;

protected:
    ~IActiveScript() = default;
};

class IActiveScriptParse : public IUnknown {
public:
    // Makes the engine ready on the calling thread, which becomes the engine's thread.
    virtual HRESULT InitNew() = 0;
    // Compiles `code` and runs it when the engine is started (see the header). `itemName`
    // must be null or empty; `context` and `delimiter` are ignored; the cookie is handed
    // back in errors; line numbers in errors count from `startingLine`. With `result` the
    // text's value is not asked for here: it is left VT_EMPTY. `excepInfo` is not filled:
    // errors go to the site.
    virtual HRESULT ParseScriptText(const OLECHAR* code, const OLECHAR* itemName, IUnknown* context,
                                    const OLECHAR* delimiter, DWORD_PTR sourceContextCookie,
                                    ULONG startingLine, DWORD flags, VARIANT* result,
                                    EXCEPINFO* excepInfo) = 0;

protected:
    ~IActiveScriptParse() = default;
};

// The bound of a script's heap (this system's own property): the most MiB (a VT_I4 of 1
// or more) that the strings, arrays and other values of the engine's scripts may take
// together. A script that would pass it fails with a script error, as when memory runs
// out; what it holds stays. Without a setting an engine takes kDefaultScriptHeapLimitMiB.
constexpr DWORD SCRIPTPROP_HEAP_LIMIT = 0x4F440001;
constexpr LONG kDefaultScriptHeapLimitMiB = 256;

// An engine's settings, asked of the engine by QueryInterface. Only SCRIPTPROP_HEAP_LIMIT
// is known; `index` must be null. E_INVALIDARG for another property or a value that is no
// number of 1 or more.
class IActiveScriptProperty : public IUnknown {
public:
    virtual HRESULT GetProperty(DWORD property, VARIANT* index, VARIANT* value) = 0;
    virtual HRESULT SetProperty(DWORD property, VARIANT* index, VARIANT* value) = 0;

protected:
    ~IActiveScriptProperty() = default;
};

}  // namespace platform

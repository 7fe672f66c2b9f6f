// ScriptEngineBase: what every script engine shares (active_script.h describes the
// contract): its states, its site, the named items and their objects, the interrupt, and
// the reporting of errors to the site. A language adds compiling and running its text, and
// the dispatch of its globals.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/allocation_meter.h"
#include "platform/scripting/active_script.h"
#include "platform/scripting/script_error.h"

namespace platform {

// One text handed to ParseScriptText.
struct ScriptText {
    std::u16string_view code;
    DWORD_PTR cookie = 0;
    ULONG startingLine = 0;
};

class ScriptEngineBase : public IActiveScript,
                         public IActiveScriptParse,
                         public IActiveScriptProperty {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetScriptSite(IActiveScriptSite* site) override;
    HRESULT SetScriptState(SCRIPTSTATE state) override;
    HRESULT GetScriptState(SCRIPTSTATE* state) override;
    HRESULT Close() override;
    HRESULT AddNamedItem(const OLECHAR* name, DWORD flags) override;
    HRESULT GetScriptDispatch(const OLECHAR* itemName, IDispatch** dispatch) override;
    HRESULT GetCurrentScriptThreadID(SCRIPTTHREADID* thread) override;
    HRESULT InterruptScriptThread(SCRIPTTHREADID thread, const EXCEPINFO* info,
                                  DWORD flags) override;

    HRESULT InitNew() override;
    HRESULT ParseScriptText(const OLECHAR* code, const OLECHAR* itemName, IUnknown* context,
                            const OLECHAR* delimiter, DWORD_PTR sourceContextCookie,
                            ULONG startingLine, DWORD flags, VARIANT* result,
                            EXCEPINFO* excepInfo) override;

    HRESULT GetProperty(DWORD property, VARIANT* index, VARIANT* value) override;
    HRESULT SetProperty(DWORD property, VARIANT* index, VARIANT* value) override;

    // Runs script code for the language's global dispatch (a host calling a script's
    // function): between the site's OnEnterScript and OnLeaveScript, reporting a failure
    // that filled the report to the site, which makes the result SCRIPT_E_REPORTED.
    // E_UNEXPECTED while the engine is not started.
    HRESULT RunScriptCode(const std::function<HRESULT(ScriptErrorReport& error)>& body);

protected:
    struct NamedItem {
        std::u16string name;
        DWORD flags = 0;
        IDispatch* object = nullptr;  // asked of the site when first needed
    };

    ScriptEngineBase();
    virtual ~ScriptEngineBase();

    // --- What a language provides (called on the engine's thread) ---

    // Compiles a text; its global code runs at the next RunPendingCode, its functions
    // stay. OLESCRIPT_E_SYNTAX with the report filled for a syntax error.
    virtual HRESULT CompileText(const ScriptText& text, ScriptErrorReport& error) = 0;
    // Runs the global code of the texts compiled since the last run, in order. A failure
    // fills the report.
    virtual HRESULT RunPendingCode(ScriptErrorReport& error) = 0;
    // A new reference to the dispatch of the scripts' globals.
    virtual HRESULT GetGlobalDispatch(IDispatch** dispatch) = 0;
    // Forgets every script, variable and object the scripts hold.
    virtual void ResetScripts() = 0;

    // --- What the engine offers a language ---

    const std::vector<NamedItem>& NamedItems() const { return items_; }
    // The object of a named item (an index into NamedItems), asked of the site the first
    // time; null when the site gives none. The engine keeps the reference.
    IDispatch* NamedItemObject(std::size_t index);
    // Whether a script is to stop (any thread).
    bool IsInterrupted() const { return interrupted_.load(std::memory_order_relaxed); }
    // The interrupt's scode, source and description.
    void FillInterruptReport(ScriptErrorReport& error) const;
    // What the scripts' values take, against the heap's bound: the strings and arrays made
    // while script code runs are counted by the engine (it installs the meter on its
    // thread); a language counts its own heap's blocks against it too.
    AllocationMeter& HeapMeter() { return *heap_; }

private:
    bool IsUsable() const;
    HRESULT Start();
    void ReportError(const ScriptErrorReport& error);
    void ReleaseItemObjects();
    void Uninitialize();
    void ChangeState(SCRIPTSTATE state);

    std::atomic<ULONG> count_{1};
    AllocationMeter* heap_;  // counted: blocks still held elsewhere keep it
    SCRIPTSTATE state_ = SCRIPTSTATE_UNINITIALIZED;
    bool initialized_ = false;
    std::atomic<SCRIPTTHREADID> thread_{0};  // read by InterruptScriptThread on any thread
    IActiveScriptSite* site_ = nullptr;
    std::vector<NamedItem> items_;

    std::atomic<bool> interrupted_{false};
    mutable std::mutex interruptMutex_;
    ScriptErrorReport interrupt_;  // guarded by interruptMutex_
};

}  // namespace platform

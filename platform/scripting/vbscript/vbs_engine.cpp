// The VBScript engine: the shared engine part joined to the compiler and the interpreter.
#include "platform/scripting/vbscript/vbs_engine.h"

#include <memory>
#include <new>

#include "platform/scripting/script_engine_base.h"
#include "platform/scripting/vbscript/vbs_class_instance.h"
#include "platform/scripting/vbscript/vbs_compiler.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/scripting/vbscript/vbs_global_dispatch.h"
#include "platform/scripting/vbscript/vbs_interpreter.h"
#include "platform/text.h"
#include "platform/threads.h"

namespace platform {

namespace vbscript {

namespace {

// The line of a text, for a report.
std::u16string LineOf(std::u16string_view text, ULONG line) {
    std::size_t start = 0;
    for (ULONG i = 0; i < line; ++i) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            return std::u16string();
        }
        start = end + (text.substr(end, 2) == u"\r\n" ? 2 : 1);
    }
    const std::size_t end = text.find_first_of(u"\r\n", start);
    return std::u16string(text.substr(start, end == std::u16string_view::npos ? end : end - start));
}

// Plays four parts in one object: the script engine the host sees, the interpreter's host, the
// scope behind the global dispatch, and the runtime that class instances call back into.
// CompileText adds to program_, RunPendingCode runs it through interpreter_, and Report carries
// runtime errors over to the host's report. Calls from the host enter script code through
// RunScriptCode, while calls made during a running script go straight to the interpreter. The
// three inner roles are private bases, out of reach for the engine's callers.
class VBScriptEngine final : public ScriptEngineBase,
                             private InterpreterHost,
                             private GlobalScope,
                             private ClassRuntime {
public:
    explicit VBScriptEngine(const VBScriptOptions& options) : options_(options) {
        classLink_->runtime = this;
        MakeInterpreter();
    }

private:
    ~VBScriptEngine() override {
        // Instances the program or the host still hold answer no more.
        classLink_->runtime = nullptr;
        // The runtime is already cleared at this point, so nothing that emptying the instances
        // sets off can reach the half-destroyed engine through the link.
        ++classLink_->generation;
        EmptyDroppedInstances(*classLink_);
    }

    void MakeInterpreter() {
        interpreter_ =
            std::make_unique<Interpreter>(program_, static_cast<InterpreterHost&>(*this));
        // Set on each new interpreter, so the limit also holds after ResetScripts.
        interpreter_->SetStepLimit(options_.stepLimit);
    }

    // Keeps the order of NamedItems, so a position in this list is the index that ItemObject
    // takes.
    std::vector<std::u16string> ItemNames() const {
        std::vector<std::u16string> names;
        for (const NamedItem& item : NamedItems()) {
            names.push_back(item.name);
        }
        return names;
    }

    // --- The language's part of the engine ---

    HRESULT CompileText(const ScriptText& text, ScriptErrorReport& error) override {
        CompileError failure;
        // The namespace is spelled out because the plain name would find this method instead of
        // the compiler's function.
        if (vbscript::CompileText(text.code, text.cookie, text.startingLine, ItemNames(), program_,
                                  &failure)) {
            return S_OK;
        }
        error.scode = ScodeOfNumber(failure.number);
        error.source = kSyntaxErrorSource;
        error.description = ErrorText(failure.number);
        error.context = text.cookie;
        error.line = text.startingLine + failure.pos.line;
        error.position = failure.pos.column;
        error.lineText = LineOf(text.code, failure.pos.line);
        return OLESCRIPT_E_SYNTAX;
    }

    HRESULT RunPendingCode(ScriptErrorReport& error) override {
        RuntimeError failure;
        if (interpreter_->RunPending(&failure)) {
            return S_OK;
        }
        Report(failure, error);
        // The run has failed even if the scode is not a failure code, so E_FAIL stands in to keep
        // the caller from seeing success.
        return FAILED(failure.scode) ? failure.scode : E_FAIL;
    }

    HRESULT GetGlobalDispatch(IDispatch** dispatch) override {
        *dispatch = CreateGlobalDispatch(*this);
        return *dispatch != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    void ResetScripts() override {
        // The instances of the dropped program's classes answer no more from here on, and
        // run no Class_Terminate as the program's variables let them go.
        ++classLink_->generation;
        // Dropped before the program it was built over. reset() empties the pointer before it
        // destroys the interpreter, so a TerminateInstance call made while the variables are let
        // go finds null and returns.
        interpreter_.reset();
        program_.Reset();
        EmptyDroppedInstances(*classLink_);
        // Procedure and variable indexes belong to one program. The new number lets whoever asks
        // Generation() notice that indexes found earlier are out of date.
        ++generation_;
        MakeInterpreter();
    }

    static void Report(const RuntimeError& failure, ScriptErrorReport& error) {
        error.scode = failure.scode;
        error.source = failure.source;
        error.description = failure.description;
        // With no text to point at, the report's context, line, position and line text stay as
        // they were.
        if (failure.text != nullptr) {
            error.context = failure.text->cookie;
            error.line = failure.text->startingLine + failure.pos.line;
            error.position = failure.pos.column;
            // The error's line is checked against the stored lines, since indexing past them would
            // be undefined.
            if (failure.pos.line < failure.text->lines.size()) {
                error.lineText = failure.text->lines[failure.pos.line];
            }
        }
    }

    // --- What the interpreter asks ---

    IDispatch* ItemObject(std::uint32_t index) override {
        // An index beyond the named items gives null instead of reaching NamedItemObject.
        return index < NamedItems().size() ? NamedItemObject(index) : nullptr;
    }
    std::optional<std::uint32_t> FindItem(std::u16string_view name) override {
        const std::vector<NamedItem>& items = NamedItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Names compare without regard to case, and the first match wins.
            if (CompareNoCase(items[i].name, name) == 0) {
                return static_cast<std::uint32_t>(i);
            }
        }
        return std::nullopt;
    }
    // The base must be named here and in DialogOwner: the plain call would find this override and
    // recurse without end.
    bool IsInterrupted() override { return ScriptEngineBase::IsInterrupted(); }
    HWND DialogOwner() override { return ScriptEngineBase::DialogOwner(); }
    HRESULT RunGlobalText(std::u16string_view text) override {
        CompileError failure;
        // Compiles into the shared program_, so what the text declares is there for later code.
        // Cookie and starting line are 0 because the text has no place in a host document.
        if (!vbscript::CompileText(text, 0, 0, ItemNames(), program_, &failure)) {
            return ScodeOfNumber(failure.number);
        }
        RuntimeError error;
        // Only the scode goes back to the calling script; the position inside this text is
        // dropped.
        return interpreter_->RunPending(&error) ? S_OK
                                                : (FAILED(error.scode) ? error.scode : E_FAIL);
    }
    IDispatch* GlobalDispatch() override {
        IDispatch* dispatch = nullptr;
        return SUCCEEDED(GetGlobalDispatch(&dispatch)) ? dispatch : nullptr;
    }
    void FillInterrupt(RuntimeError& error) override {
        ScriptErrorReport report;
        // The base writes its interrupt details in the host's report form, so they are moved from
        // a temporary report into the interpreter's error.
        FillInterruptReport(report);
        error.scode = report.scode;
        error.source = std::move(report.source);
        error.description = std::move(report.description);
    }

    // --- What the global dispatch asks ---

    std::optional<std::uint32_t> FindProcedure(std::u16string_view name) override {
        return program_.procedureNames.Find(name);
    }
    std::optional<std::uint32_t> FindVariable(std::u16string_view name) override {
        return program_.globalIndex.Find(name);
    }
    HRESULT CallProcedure(std::uint32_t index, Value* args, std::size_t count,
                          Value* result) override {
        // The call comes from outside the script, so a failure is both written to the host's
        // report and returned as a code.
        return RunScriptCode([&](ScriptErrorReport& error) {
            RuntimeError failure;
            if (interpreter_->CallProcedure(index, args, count, result, &failure)) {
                return S_OK;
            }
            Report(failure, error);
            return FAILED(failure.scode) ? failure.scode : E_FAIL;
        });
    }
    bool ReadVariable(std::uint32_t index, Value* value) override {
        return interpreter_->ReadGlobal(index, value);
    }
    bool WriteVariable(std::uint32_t index, const VARIANT& value) override {
        return interpreter_->WriteGlobal(index, value);
    }
    std::uint64_t Generation() override { return generation_; }
    // A holder of the global scope keeps the whole engine alive through the engine's own reference
    // count.
    void KeepAlive() override { AddRef(); }
    void LetGo() override { Release(); }

    // --- What the instances of the script's classes ask ---

    const std::shared_ptr<ClassRuntimeLink>& ClassLink() override { return classLink_; }

    HRESULT InvokeInstance(ClassInstance& instance, std::uint32_t member, WORD flags, Value* args,
                           std::size_t count, Value* putValue, Value* result,
                           EXCEPINFO* exception) override {
        // Decides where an error goes: to the running script as an exception, or to the host as a
        // report when no script is running.
        if (interpreter_->Running()) {
            // A call from inside the script (through another object): its error goes back
            // to the script as the object's exception.
            RuntimeError failure;
            if (interpreter_->CallInstanceMember(instance, member, flags, args, count, putValue,
                                                 result, &failure)) {
                return S_OK;
            }
            // The caller may pass no exception structure; then the return code alone tells of the
            // failure.
            if (exception != nullptr) {
                ClearExcepInfo(exception);
                exception->scode = failure.scode;
                exception->bstrSource = SysAllocStringLen(failure.source.data(),
                                                          static_cast<UINT>(failure.source.size()));
                exception->bstrDescription = SysAllocStringLen(
                    failure.description.data(), static_cast<UINT>(failure.description.size()));
            }
            return DISP_E_EXCEPTION;
        }
        // On this path `exception` is left untouched, and the error travels in the report.
        return RunScriptCode([&](ScriptErrorReport& error) {
            RuntimeError failure;
            if (interpreter_->CallInstanceMember(instance, member, flags, args, count, putValue,
                                                 result, &failure)) {
                return S_OK;
            }
            Report(failure, error);
            return FAILED(failure.scode) ? failure.scode : E_FAIL;
        });
    }

    void TerminateInstance(ClassInstance& instance) override {
        // Script code runs only on the engine's thread: an instance released on another
        // goes without its Class_Terminate.
        SCRIPTTHREADID own = 0;
        // interpreter_ is null while ResetScripts destroys the old one. A failed thread query is
        // treated like a foreign thread: no script code runs.
        if (interpreter_ == nullptr || FAILED(GetCurrentScriptThreadID(&own)) ||
            own != GetCurrentThreadId()) {
            return;
        }
        // A release in the middle of running script code is already inside a run, so
        // Class_Terminate is called directly and no second run is opened.
        if (interpreter_->Running()) {
            interpreter_->TerminateInstance(instance);
            return;
        }
        // A release has nobody to hand an error to, so the report is ignored and S_OK returned.
        RunScriptCode([&](ScriptErrorReport&) {
            interpreter_->TerminateInstance(instance);
            return S_OK;
        });
    }

    const VBScriptOptions options_;
    // Declared before interpreter_, so it is destroyed after it: members go in reverse order, and
    // the interpreter is built over this program.
    Program program_;
    std::unique_ptr<Interpreter> interpreter_;
    // Counts resets for the global scope. The link has a generation of its own for class
    // instances, which the destructor raises too.
    std::uint64_t generation_ = 0;
    // Shared, so an instance that outlives the engine can still read the link and find its runtime
    // null.
    const std::shared_ptr<ClassRuntimeLink> classLink_ = std::make_shared<ClassRuntimeLink>();
};

}  // namespace

}  // namespace vbscript

// The new object's first reference belongs to the caller. On E_OUTOFMEMORY `*engine` is null.
HRESULT CreateVBScriptEngine(IActiveScript** engine, const VBScriptOptions& options) {
    if (engine == nullptr) {
        return E_POINTER;
    }
    *engine = new (std::nothrow) vbscript::VBScriptEngine(options);
    return *engine != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace platform

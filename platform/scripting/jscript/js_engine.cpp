// The JavaScript engine: the shared engine part joined to a Duktape heap.
#include "platform/scripting/jscript/js_engine.h"

#include <duktape.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/scripting/jscript/js_errors.h"
#include "platform/scripting/jscript/js_global_dispatch.h"
#include "platform/scripting/jscript/js_heap.h"
#include "platform/scripting/jscript/js_host_objects.h"
#include "platform/scripting/script_engine_base.h"

// Duktape's execution-timeout hook (its configuration names this function): whether the
// running script is to stop.
extern "C" duk_bool_t ondrel_duktape_exec_timeout(void* udata) {
    // The pointer must be cast back to JsHost, the exact type EnsureHeap handed to Duktape,
    // because that base need not lie at the engine's own address. A heap without user data is
    // never stopped.
    return udata != nullptr && static_cast<platform::jscript::JsHost*>(udata)->IsInterrupted();
}

namespace platform {

namespace jscript {

namespace {

// Names the array in the heap stash that holds compiled functions until they run; being reachable
// from there keeps them from being garbage collected.
constexpr const char* kPendingKey = "pendingTexts";

// Duktape's errors outside any protected call cannot be recovered from.
void Fatal(void*, const char* message) {
    std::fprintf(stderr, "JavaScript engine: fatal error: %s\n", message != nullptr ? message : "");
    // Duktape requires that its fatal handler never return.
    std::abort();
}

// The line of a text, for a report.
std::u16string LineOf(const std::u16string& text, long line) {
    std::size_t start = 0;
    for (long i = 1; i < line; ++i) {
        const std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            return std::u16string();
        }
        start = end + 1;
    }
    std::size_t end = text.find(u'\n', start);
    end = end == std::u16string::npos ? text.size() : end;
    if (end > start && text[end - 1] == u'\r') {
        --end;
    }
    return text.substr(start, end - start);
}

// Joins three roles on one Duktape heap: the engine's language part, the host of the adapter's
// functions and the scope of the global dispatch. CompileText stores a text as a function in the
// pending array, and RunPendingCode binds the named items and runs what is stored there. The heap
// is made on first need and destroyed by ResetScripts or the destructor, and the next need makes
// an empty one.
class JScriptEngine final : public ScriptEngineBase, private JsHost, private JsGlobalScope {
public:
    JScriptEngine() = default;

private:
    // Kept as long as the heap, since a function may fail long after its text was run and still
    // has to be placed in it.
    struct Text {
        std::string name;
        std::u16string code;
        DWORD_PTR cookie = 0;
        ULONG startingLine = 0;
    };

    // The members are destroyed after this body, so memory_ outlives the heap.
    ~JScriptEngine() override { DropHeap(); }

    void EnsureHeap() {
        if (ctx_ != nullptr) {
            return;
        }
        ctx_ = duk_create_heap(JsHeapMemory::Allocate, JsHeapMemory::Reallocate, JsHeapMemory::Free,
                               static_cast<JsHost*>(this), Fatal);
        InstallHostObjects(ctx_);
        duk_push_heap_stash(ctx_);
        duk_push_array(ctx_);
        duk_put_prop_string(ctx_, -2, kPendingKey);
        duk_pop(ctx_);
        // A new heap has no item globals yet, whatever was bound in the last one.
        bound_.clear();
    }

    void DropHeap() {
        if (ctx_ != nullptr) {
            duk_destroy_heap(ctx_);  // runs the finalizers: the host objects are given back
            ctx_ = nullptr;
        }
        texts_.clear();
        // Counts the drops, so that anything obtained from an earlier heap can be told from the
        // present one.
        ++generation_;
    }

    // Makes each named item a global holding its object's proxy.
    void BindItems() {
        const std::vector<NamedItem>& items = NamedItems();
        // Flags already set survive the resize: after two bound items and a third added later,
        // only the third is bound.
        bound_.resize(items.size(), false);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (bound_[i]) {
                continue;
            }
            IDispatch* object = NamedItemObject(i);
            // An item without an object stays unmarked and is asked for again at the next binding.
            if (object == nullptr) {
                continue;
            }
            PushDispatch(ctx_, object);
            const std::string name = TextToDuktape(items[i].name);
            duk_put_global_lstring(ctx_, name.data(), name.size());
            bound_[i] = true;
        }
    }

    // The report of a thrown value, placed in its text.
    void Report(const ThrownError& thrown, ScriptErrorReport& error) {
        CallFailure failure = thrown.failure;
        // An interrupt outranks whatever the script threw on its way out.
        if (IsInterrupted()) {
            failure = InterruptFailure();
        }
        error.scode = failure.scode;
        error.source = failure.source;
        error.description = failure.description;
        for (const Text& text : texts_) {
            // The text's unique name links the error to its cookie and code; with no match the
            // place in the report is left untouched.
            if (text.name == thrown.fileName) {
                error.context = text.cookie;
                error.line =
                    text.startingLine + static_cast<ULONG>(thrown.line > 0 ? thrown.line - 1 : 0);
                error.lineText = LineOf(text.code, thrown.line > 0 ? thrown.line : 1);
            }
        }
    }

    // --- The language's part of the engine ---

    HRESULT CompileText(const ScriptText& text, ScriptErrorReport& error) override {
        EnsureHeap();
        Text compiled;
        // The counter is not reset with the heap, so a name never returns for another text.
        compiled.name = "text" + std::to_string(++textCount_);
        compiled.code = std::u16string(text.code);
        compiled.cookie = text.cookie;
        compiled.startingLine = text.startingLine;
        texts_.push_back(compiled);
        const std::string bytes = TextToDuktape(text.code);
        duk_push_string(ctx_, compiled.name.c_str());
        bool parsed = false;
        {
            const JsBoundedCall bounded(memory_);
            parsed = duk_pcompile_lstring_filename(ctx_, 0, bytes.data(), bytes.size()) == 0;
        }
        if (!parsed) {
            ThrownError thrown = ReadThrown(ctx_, -1);
            // The error belongs to this text whatever file name it carries, and Report finds the
            // text by that name.
            thrown.fileName = compiled.name;
            duk_pop(ctx_);
            Report(thrown, error);
            // Only after the report, which reads the line from this entry.
            texts_.pop_back();
            return OLESCRIPT_E_SYNTAX;
        }
        duk_push_heap_stash(ctx_);
        duk_get_prop_string(ctx_, -1, kPendingKey);
        duk_dup(ctx_, -3);
        // With the copy on top, -2 is the pending array, and its length is the next free index.
        duk_put_prop_index(ctx_, -2, static_cast<duk_uarridx_t>(duk_get_length(ctx_, -2)));
        duk_pop_3(ctx_);
        return S_OK;
    }

    HRESULT RunPendingCode(ScriptErrorReport& error) override {
        EnsureHeap();
        BindItems();
        duk_push_heap_stash(ctx_);
        duk_get_prop_string(ctx_, -1, kPendingKey);
        const duk_size_t count = duk_get_length(ctx_, -1);
        // The stash gets a fresh array before anything runs, so a text compiled meanwhile is not
        // mixed into this round. The old array stays on the stack, and texts after a failing one
        // are dropped with it.
        duk_push_array(ctx_);
        duk_put_prop_string(ctx_, -3, kPendingKey);  // [stash pending]
        HRESULT result = S_OK;
        for (duk_size_t i = 0; i < count && SUCCEEDED(result); ++i) {
            duk_get_prop_index(ctx_, -1, static_cast<duk_uarridx_t>(i));
            bool ran = false;
            {
                const JsBoundedCall bounded(memory_);
                ran = duk_pcall(ctx_, 0) == DUK_EXEC_SUCCESS;
            }
            if (!ran) {
                // Must precede the pop, as ReportThrown reads the error from the top of the stack.
                result = ReportThrown(error);
            }
            duk_pop(ctx_);
        }
        duk_pop_2(ctx_);
        return result;
    }

    HRESULT GetGlobalDispatch(IDispatch** dispatch) override {
        EnsureHeap();
        *dispatch = CreateJsGlobalDispatch(*this);
        return *dispatch != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    void ResetScripts() override { DropHeap(); }

    // --- What the adapter's functions ask ---

    JsHeapMemory& HeapMemory() override { return memory_; }
    // The qualified name reaches the base's check; without it this override would call itself.
    bool IsInterrupted() override { return ScriptEngineBase::IsInterrupted(); }
    CallFailure InterruptFailure() override {
        ScriptErrorReport report;
        FillInterruptReport(report);
        return CallFailure{report.scode, report.source, report.description};
    }

    // --- What the global dispatch asks ---

    duk_context* Context() override {
        EnsureHeap();
        // Repeated on each request, so items added since the last run are globals here too.
        BindItems();
        return ctx_;
    }
    HRESULT RunCode(const std::function<HRESULT(ScriptErrorReport& error)>& body) override {
        return RunScriptCode(body);
    }
    HRESULT ReportThrown(ScriptErrorReport& error) override {
        const ThrownError thrown = ReadThrown(ctx_, -1);
        Report(thrown, error);
        // A script may throw an object whose `number` is no failure code, such as 5; E_FAIL then
        // keeps the caller from taking the run for a success.
        return FAILED(error.scode) ? error.scode : E_FAIL;
    }
    std::uint64_t Generation() override { return generation_; }
    void KeepAlive() override { AddRef(); }
    void LetGo() override { Release(); }

    JsHeapMemory memory_{HeapMeter()};
    duk_context* ctx_ = nullptr;
    std::vector<Text> texts_;
    std::vector<bool> bound_;
    unsigned textCount_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace

}  // namespace jscript

HRESULT CreateJScriptEngine(IActiveScript** engine) {
    if (engine == nullptr) {
        return E_POINTER;
    }
    *engine = new (std::nothrow) jscript::JScriptEngine;
    return *engine != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace platform

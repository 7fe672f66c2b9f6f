// Making and reading script errors.
#include "platform/scripting/jscript/js_errors.h"

#include <duktape.h>

#include "platform/scripting/jscript/js_host_objects.h"

namespace platform::jscript {

namespace {

// Carries a failure across Duktape in both directions. PushScriptError builds an Error from a host
// call's failure and notes where the script made the call; ReadThrown turns any thrown value back
// into a CallFailure with its file and line. The two share the hidden keys below, which ordinary
// script code cannot name, so source and place travel apart from the visible properties.
constexpr const char* kSourceKey = DUK_HIDDEN_SYMBOL("source");
constexpr const char* kLineKey = DUK_HIDDEN_SYMBOL("line");
constexpr const char* kFileKey = DUK_HIDDEN_SYMBOL("file");

constexpr HRESULT kSyntaxErrorScode = static_cast<HRESULT>(0x800A03EAu);
constexpr HRESULT kUncaughtScode = static_cast<HRESULT>(0x800A139Eu);

// A compiler's message ends in " (line N)": the line is reported apart.
std::u16string WithoutLineSuffix(std::u16string message) {
    const std::size_t at = message.rfind(u" (line ");
    if (at != std::u16string::npos && !message.empty() && message.back() == u')') {
        message.resize(at);
    }
    return message;
}

// Reads the thrown value (on top of the stack) into the ThrownError `udata` points at.
duk_ret_t ReadThrownSafely(duk_context* ctx, void* udata) {
    auto& thrown = *static_cast<ThrownError*>(udata);
    // A safe call runs in its caller's frame: the value is the one on top.
    const duk_idx_t value = duk_normalize_index(ctx, -1);
    const bool isError = duk_is_error(ctx, value);
    const bool isSyntax = duk_get_error_code(ctx, value) == DUK_ERR_SYNTAX_ERROR;
    thrown.failure.scode = isSyntax ? kSyntaxErrorScode : kUncaughtScode;
    thrown.failure.source = isSyntax ? kSyntaxErrorSource : kRuntimeErrorSource;
    // A thrown string or number has no place or source of its own, so its text is the whole
    // report.
    if (!duk_is_object(ctx, value)) {
        thrown.failure.description = GetText(ctx, value);
        return 0;
    }
    if (duk_get_prop_string(ctx, value, "number") && duk_is_number(ctx, -1)) {
        // Going through a 64-bit integer accepts both spellings of a code: -2147221000 and
        // 2147746296 each give 0x800401F8.
        thrown.failure.scode = static_cast<HRESULT>(
            static_cast<ULONG>(static_cast<long long>(duk_get_number(ctx, -1)) & 0xFFFFFFFFll));
    }
    duk_pop(ctx);
    if (duk_get_prop_string(ctx, value, kSourceKey) && duk_is_string(ctx, -1)) {
        thrown.failure.source = GetText(ctx, -1);
    }
    duk_pop(ctx);
    duk_get_prop_string(ctx, value, isError ? "message" : "description");
    thrown.failure.description =
        duk_is_undefined(ctx, -1) ? GetText(ctx, value) : WithoutLineSuffix(GetText(ctx, -1));
    duk_pop(ctx);
    // One flag picks both line and file, so the two always come from the same place.
    const bool placed = duk_get_prop_string(ctx, value, kLineKey);
    duk_pop(ctx);
    duk_get_prop_string(ctx, value, placed ? kLineKey : "lineNumber");
    thrown.line = duk_is_number(ctx, -1) ? static_cast<long>(duk_get_number(ctx, -1)) : 0;
    duk_pop(ctx);
    duk_get_prop_string(ctx, value, placed ? kFileKey : "fileName");
    if (duk_is_string(ctx, -1)) {
        thrown.fileName = duk_get_string(ctx, -1);
    }
    duk_pop(ctx);
    return 0;
}

}  // namespace

void PushScriptError(duk_context* ctx, const CallFailure& failure) {
    const std::string message = TextToDuktape(failure.description);
    // The "%s" keeps percent signs in the description from being read as a format.
    duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", message.c_str());
    duk_push_number(ctx, static_cast<LONG>(failure.scode));
    duk_put_prop_string(ctx, -2, "number");
    PushText(ctx, failure.description);
    duk_put_prop_string(ctx, -2, "description");
    PushText(ctx, failure.source);
    duk_put_prop_string(ctx, -2, kSourceKey);
    // The place of the script's call: the activation below the adapter's function.
    duk_inspect_callstack_entry(ctx, -2);
    // Without such an activation the entry is undefined; no hidden place is set, and the reader
    // falls back to the Error's own.
    if (duk_is_object(ctx, -1)) {
        duk_get_prop_string(ctx, -1, "lineNumber");
        duk_put_prop_string(ctx, -3, kLineKey);
        duk_get_prop_string(ctx, -1, "function");
        duk_get_prop_string(ctx, -1, "fileName");
        duk_put_prop_string(ctx, -4, kFileKey);
        duk_pop(ctx);
    }
    duk_pop(ctx);
}

ThrownError ReadThrown(duk_context* ctx, int index) {
    ThrownError thrown;
    duk_dup(ctx, index);
    // Reading a property can run a script's getter, which may throw. The safe call catches that,
    // and the fields filled so far stand.
    duk_safe_call(ctx, ReadThrownSafely, &thrown, 1, 1);
    duk_pop(ctx);
    return thrown;
}

}  // namespace platform::jscript

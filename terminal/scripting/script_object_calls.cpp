// The request routines of the script objects.
#include "terminal/scripting/script_object_calls.h"

#include <utility>

#include "terminal/scripting/script_thread.h"

// Carries the calls of script objects to ScriptThread::Call and turns the replies into the out
// values that automation callers expect. The Call routines hand over the request, return the
// thread's result unchanged, and read the reply only on S_OK; those with an out value set it to a
// neutral one otherwise. The request makers convert incoming arguments for them, while GiveText
// and RaiseLocalError answer without a Call.
platform::HRESULT CallNone(ScriptThread* thread, int code, std::unique_ptr<ScriptRequest> request) {
    std::unique_ptr<ScriptReply> reply;
    return thread->Call(code, std::move(request), reply);
}

platform::HRESULT CallInteger(ScriptThread* thread, int code, platform::LONG* out,
                              std::unique_ptr<ScriptRequest> request) {
    std::unique_ptr<ScriptReply> reply;
    // Another success code such as S_FALSE also gives 0, because the test is for S_OK itself.
    const platform::HRESULT result = thread->Call(code, std::move(request), reply);
    *out = result == platform::S_OK ? reply->integer : 0;
    return result;
}

platform::HRESULT CallBoolean(ScriptThread* thread, int code, platform::LONG* out,
                              std::unique_ptr<ScriptRequest> request) {
    std::unique_ptr<ScriptReply> reply;
    // The reply is read only after the S_OK test, so a failed call gives VARIANT_FALSE.
    // VARIANT_TRUE is -1, not 1.
    const platform::HRESULT result = thread->Call(code, std::move(request), reply);
    *out = result == platform::S_OK && reply->boolean ? platform::VARIANT_TRUE
                                                      : platform::VARIANT_FALSE;
    return result;
}

platform::HRESULT CallText(ScriptThread* thread, int code, platform::BSTR* out,
                           std::unique_ptr<ScriptRequest> request) {
    std::unique_ptr<ScriptReply> reply;
    // A failed call still allocates an empty string; by the BSTR convention the caller frees it
    // with SysFreeString.
    const platform::HRESULT result = thread->Call(code, std::move(request), reply);
    *out = platform::SysAllocString(result == platform::S_OK ? reply->text.c_str() : u"");
    return result;
}

platform::HRESULT CallSession(ScriptThread* thread, int code,
                              YUnknownPointer<platform::IUnknown>& session,
                              std::unique_ptr<ScriptRequest> request) {
    std::unique_ptr<ScriptReply> reply;
    const platform::HRESULT result = thread->Call(code, std::move(request), reply);
    // A failed call clears the pointer, so a session held there before does not remain.
    session = result == platform::S_OK ? reply->session.Get() : nullptr;
    return result;
}

// A null BSTR stands for an empty string by convention. Taking the length from SysStringLen keeps
// zero characters inside the text.
std::u16string TextOf(platform::BSTR text) {
    return text != nullptr ? std::u16string(text, platform::SysStringLen(text)) : std::u16string();
}

std::unique_ptr<ScriptRequest> TextRequest(platform::BSTR text) {
    return std::make_unique<SingleStringRequest>(TextOf(text));
}

std::unique_ptr<ScriptRequest> NumberRequest(platform::LONG value) {
    return std::make_unique<IntegerRequest>(value);
}

// Any nonzero value becomes 1, so VARIANT_TRUE, which is -1, is sent as 1.
std::unique_ptr<ScriptRequest> FlagRequest(platform::LONG value) {
    return std::make_unique<IntegerRequest>(value != 0 ? 1 : 0);
}

// The length is passed along because a string view need not end with a zero.
platform::HRESULT GiveText(platform::BSTR* out, std::u16string_view text) {
    *out = platform::SysAllocStringLen(text.data(), static_cast<platform::UINT>(text.size()));
    return platform::S_OK;
}

// The error made here is a temporary that lives until RaiseError returns.
platform::HRESULT RaiseLocalError(ScriptThread* thread, platform::DWORD code,
                                  std::initializer_list<std::u16string_view> inserts) {
    return thread->RaiseError(*MakeScriptError(code, inserts));
}

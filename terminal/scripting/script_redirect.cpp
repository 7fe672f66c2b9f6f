// Reading and moving the tab a script is bound to.
#include "terminal/scripting/script_redirect.h"

#include <memory>

#include "terminal/scripting/script_thread.h"

// Waits for the session holding the script to answer; on any result but S_OK, `session` keeps what
// the caller passed in.
platform::HRESULT ScriptRedirect::GetScriptTab(ScriptSessionPointer& session) {
    std::unique_ptr<ScriptReply> reply;
    const platform::HRESULT result = owner_->Call(kRequestGetScriptTab, nullptr, reply);
    if (result == platform::S_OK) {
        session = reply->session.Get();
    }
    return result;
}

// The request record holds the target counted until it is answered. The reply carries nothing
// needed here, so only the result is passed on.
platform::HRESULT ScriptRedirect::SetCurrentTab(platform::IUnknown* session) {
    std::unique_ptr<ScriptReply> reply;
    return owner_->Call(kRequestSetCurrentTab, std::make_unique<TermSessionRequest>(session),
                        reply);
}

platform::HRESULT ScriptRedirect::GetTab(platform::LONG index, ScriptSessionPointer& session) {
    std::unique_ptr<ScriptReply> reply;
    const platform::HRESULT result =
        owner_->Call(kRequestGetTab, std::make_unique<IntegerRequest>(index), reply);
    if (result == platform::S_OK) {
        session = reply->session.Get();
    }
    return result;
}

ScriptRedirect::ErrorState ScriptRedirect::SaveError() {
    ErrorState state;
    // GetErrorInfo hands over the thread's error object and clears it, so the state now owns one
    // reference.
    platform::GetErrorInfo(0, &state.info);
    return state;
}

void ScriptRedirect::RestoreError(ErrorState error) {
    platform::SetErrorInfo(0, error.info);
    // SetErrorInfo took its own reference, so the one from SaveError is given up here.
    if (error.info != nullptr) {
        error.info->Release();
    }
}

// ScriptRedirect: moving a script between the tabs of its window. A script starts bound to
// the tab that ran it; the requests here read that binding (GetScriptTab), ask for another
// tab by its position (GetTab) and move the script to a tab (SetCurrentTab), each answered
// by the session that holds the script at that moment.
//
// CallInTab runs one call of a tab object in the tab's session: it moves the script there,
// makes the call and always moves it back, whether the call failed or not, so that a
// failing call through another tab never leaves a script's later plain calls (a password
// sent to the host, say) going to that tab. The first failure is the result, and its error
// information is the one the script sees.
#pragma once

#include "foundation/counted_object.h"
#include "platform/automation/error_info.h"
#include "platform/types.h"
#include "platform/unknown.h"

class ScriptThread;

using ScriptSessionPointer = YUnknownPointer<platform::IUnknown>;

class ScriptRedirect {
public:
    void SetOwner(ScriptThread* owner) { owner_ = owner; }

    // Each returns S_OK, or the error's message id (raised into the engine), or E_FAIL when
    // the wait ended without an answer.
    platform::HRESULT GetScriptTab(ScriptSessionPointer& session);
    platform::HRESULT SetCurrentTab(platform::IUnknown* session);
    // `index` counts from 1.
    platform::HRESULT GetTab(platform::LONG index, ScriptSessionPointer& session);

    // Runs `call` (returning an HRESULT) with the script moved to `target`, and moves it
    // back afterwards.
    template <class F>
    platform::HRESULT CallInTab(platform::IUnknown* target, F call) {
        ScriptSessionPointer saved;
        platform::HRESULT result = GetScriptTab(saved);
        if (result != platform::S_OK) {
            return result;
        }
        if (result = SetCurrentTab(target); result != platform::S_OK) {
            return result;
        }
        result = call();
        const ErrorState error = result != platform::S_OK ? SaveError() : ErrorState{};
        const platform::HRESULT back = SetCurrentTab(saved.Get());
        if (result != platform::S_OK) {
            RestoreError(error);
            return result;
        }
        return back;
    }

private:
    // The error information of the first failure, kept while the script moves back.
    struct ErrorState {
        platform::IErrorInfo* info = nullptr;
    };
    static ErrorState SaveError();
    static void RestoreError(ErrorState error);

    ScriptThread* owner_ = nullptr;
};

// The request routines the script objects share: each hands one request to the session
// that holds the script (ScriptThread::Call) and takes its result from the reply, and the
// conversions of a script's texts and flags into request records.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"

class ScriptThread;

// Each returns the call's result; a failed call gives 0, false or the empty text.
platform::HRESULT CallNone(ScriptThread* thread, int code,
                           std::unique_ptr<ScriptRequest> request = {});
platform::HRESULT CallInteger(ScriptThread* thread, int code, platform::LONG* out,
                              std::unique_ptr<ScriptRequest> request = {});
platform::HRESULT CallBoolean(ScriptThread* thread, int code, platform::LONG* out,
                              std::unique_ptr<ScriptRequest> request = {});
platform::HRESULT CallText(ScriptThread* thread, int code, platform::BSTR* out,
                           std::unique_ptr<ScriptRequest> request = {});
// The reply's session (null when the call failed).
platform::HRESULT CallSession(ScriptThread* thread, int code,
                              YUnknownPointer<platform::IUnknown>& session,
                              std::unique_ptr<ScriptRequest> request = {});

std::u16string TextOf(platform::BSTR text);
std::unique_ptr<ScriptRequest> TextRequest(platform::BSTR text);
std::unique_ptr<ScriptRequest> NumberRequest(platform::LONG value);
// A script's flag as 0 or 1.
std::unique_ptr<ScriptRequest> FlagRequest(platform::LONG value);
platform::HRESULT GiveText(platform::BSTR* out, std::u16string_view text);

// Raises an error of a message id with its inserts into the engine, as a refused request
// is (it also becomes the script's last error): its id.
platform::HRESULT RaiseLocalError(ScriptThread* thread, platform::DWORD code,
                                  std::initializer_list<std::u16string_view> inserts = {});

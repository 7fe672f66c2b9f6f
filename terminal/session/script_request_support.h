// What the session's handlers of script requests share: the record of a request, the
// connection a request needs, and the texts that go into errors.
#pragma once

#include <string>
#include <string_view>

#include "foundation/strings.h"
#include "terminal/scripting/script_thread_sink.h"

class ISessionCore;

// A request record of the expected kind (the script thread makes each code's own kind).
template <class Record>
const Record& ScriptRecordOf(ScriptRequest* request) {
    return *static_cast<const Record*>(request);
}

// Whether the connection's state is in `mask` (2 connected, 4 being set up): true when it
// is; else false with the outcome a freeze (the full connection is still being set up and
// the mask lacks 4) or the error `code` naming `member`.
bool RequireScriptConnection(ISessionCore& session, int mask, const char16_t* member,
                             ScriptOutcome& outcome,
                             platform::DWORD code = kScriptErrorNotConnected);

// The text of an inner message (0x611D...) with its insert, without its line end: the
// insert of an error.
std::u16string ScriptInnerText(platform::DWORD code, std::u16string_view insert = {});

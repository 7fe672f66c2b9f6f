// The Session Options dialog as the program runs it: the session checkpointed first, the
// dialog with the program's limits, and the session rolled back unless the dialog ended
// with OK. The connect dialog's new session is the exception: it is kept as the user left
// it whatever the end, since the connect dialog keeps or drops it by the answer.
#pragma once

#include "platform/types.h"

class ISessionConfig;
namespace platform {
class IUnknown;
}

struct SessionOptionsRun {
    platform::IUnknown* liveSession = nullptr;  // the tab's connection, or null
    int readOnlyMode = 0;                       // 2 locked, 1 connected, 0 editable
    bool isNewSession = false;
    bool nameFixed = false;
    bool editCurrentModes = false;
    bool keepNewSessionOnCancel = false;
    int maxColumns = 0;
    bool printerAvailable = false;
};

// IDOK or IDCANCEL; IDCANCEL without a dialog for a configuration that is no session's.
platform::LONG_PTR RunSessionOptions(ISessionConfig& config, const SessionOptionsRun& run);

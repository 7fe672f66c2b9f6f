// The Session Options dialog as the program runs it: the session checkpointed first, the
// dialog with the program's limits, and the session rolled back unless the dialog ended
// with OK. The connect dialog's new session is the exception: it is kept as the user left
// it whatever the end, since the connect dialog keeps or drops it by the answer.
//
// Run for a window (its document given), the dialog edits the terminal of the window's
// active tab when that tab shows the session: the terminal's four current modes (keypad,
// cursor keys, line wrap, new line) are copied into the session's current-mode fields
// before the dialog and written back to the terminal on OK, and the tab's connection, while
// it is connected, goes to the protocol plug-ins' pages (none otherwise).
#pragma once

#include "platform/window/window_types.h"

class ISessionConfig;
class TermDoc;

struct SessionOptionsRun {
    TermDoc* document = nullptr;  // the window whose active tab shows the session, or null
    int readOnlyMode = 0;         // 2 locked, 1 connected, 0 editable
    bool isNewSession = false;
    bool nameFixed = false;
    bool editCurrentModes = false;
    bool keepNewSessionOnCancel = false;
    int maxColumns = 0;
    bool printerAvailable = false;
};

// IDOK or IDCANCEL; IDCANCEL without a dialog for a configuration that is no session's.
platform::LONG_PTR RunSessionOptions(ISessionConfig& config, const SessionOptionsRun& run);

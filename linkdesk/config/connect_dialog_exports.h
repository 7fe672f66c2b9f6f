// The library's entry to the connect dialog for the programs that load it: ShowConnectDialog
// runs the dialog and keeps the sessions the user chose (the hand-out list) until the next
// run or CleanupConnectDialogSessionConfigs, and the program takes them one by one.
//
// The configuration model holds no user interface: the dialog itself is installed by the
// library's connect dialog (linkdesk/connect) as the runner below, and tests install their
// own. Without a runner no dialog appears and ShowConnectDialog answers IDCANCEL.
//
// Used on the calling program's user-interface thread; the hand-out list is not locked.
#pragma once

#include <functional>

#include "foundation/array.h"
#include "foundation/counted_object.h"
#include "foundation/strings.h"
#include "linkdesk/config/session_config_interface.h"

// What one run of the connect dialog is asked to be.
struct ConnectDialogRequest {
    YUnicodeString caption;
    bool withSystemMenu = true;
    bool hideOpenInTab = false;
};

// Runs the dialog modally; on IDOK it appends the chosen sessions to `chosen`, each with a
// reference of its own. Returns the dialog result.
using ConnectDialogRunner = std::function<int(const ConnectDialogRequest& request,
                                              YArray<YUnknownPointer<ISessionConfig>>& chosen)>;

// Installs the runner (an empty function: none) and returns the one installed before.
ConnectDialogRunner SetConnectDialogRunner(ConnectDialogRunner runner);

// Empties the hand-out list (releasing its references), then runs the dialog over the
// single GlobalConfig; on IDOK the chosen sessions fill the list. Returns the dialog result.
int ShowConnectDialog(const char16_t* caption, bool withSystemMenu, bool hideOpenInTab);
unsigned int GetConnectDialogSessionConfigCount();
// Chosen session i with a reference for the caller, or null when i is not below the count.
ISessionConfig* GetConnectDialogSessionConfig(unsigned int i);
// Releases the list's references and empties it.
void CleanupConnectDialogSessionConfigs();

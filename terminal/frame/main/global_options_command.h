// The frame's Global Options command and what it asks of the application: the dialog lives
// in the library's options dialogs, which the application reaches, so the application
// installs the services that run it (until then the command stays disabled). The command
// reloads the global options from the store, checkpoints them, runs the dialog (again when
// another window's change ended it), rolls back on Cancel, and on OK stores changed file
// types and applies, saves and announces the options.
#pragma once

#include <functional>

#include "foundation/strings.h"
#include "platform/types.h"

class GlobalOptionsDialog;

// What a frame's Global Options needs of the application; process-wide, installed once at
// start-up on the main thread.
struct GlobalOptionsServices {
    // Runs the dialog with the window's colour scheme and bar restrictions and the
    // application's own arguments; `live` holds the running dialog. IDOK, IDCANCEL or 7.
    std::function<platform::LONG_PTR(const YUnicodeString& schemeName, bool menuBarFixed,
                                     bool toolbarFixed, bool* fileTypesChanged,
                                     GlobalOptionsDialog** live)>
        run;
    // Ends the running dialog with the result.
    std::function<void(GlobalOptionsDialog* dialog, int result)> end;
    // After OK with changed file types: the file types are stored; after Cancel they are
    // read again from the store.
    std::function<void()> storeFileTypes;
    std::function<void()> reloadFileTypes;
    // The application's own steps once a window applies changed options (its default-link
    // requests, the file types read again when asked, the column limit's notice).
    std::function<void(bool reloadFileTypes)> applied;
};

void SetGlobalOptionsServices(GlobalOptionsServices services);
const GlobalOptionsServices& GetGlobalOptionsServices();

// The dialog's result when another window's change ended it, to be opened again.
inline constexpr platform::LONG_PTR kGlobalOptionsReopenResult = 7;

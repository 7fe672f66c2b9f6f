// MigrateApp: the whole run of the utility.
//
//   1. the single-instance lock (single_instance_lock.h): held elsewhere, the run ends at
//      once with 183 and shows nothing; a lock that cannot be made is shown ("Yorlith
//      Migrator failed to initialize.") and ends the run with that error as an HRESULT;
//   2. network start-up; the program's router and message module; the host-name
//      resolver (owner_thread_resolver.h);
//   3. the library's set-up: application name, router, the default store factory
//      (profile_factory_helper.h), the program's folder;
//   4. the command line (command_line_info.h): an invalid one shows 0xE10D0019 and ends
//      with it;
//   5. the migrator: the wizard for the product switch, the silent migrator when both
//      folders are given and the terminal program is installed, else the wizard; its
//      Validate, then its Migrate, give the result. Without a display the wizard cannot
//      be shown: the run says so on standard error and ends with 2, as if it was closed;
//   6. the resolver is released (delivering what it still holds), then the protocol
//      plug-ins are unloaded.
// Messages go to a message box, or to standard error when no box can be shown.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

class MigrateApp {
public:
    // Whether windows reach a display (the wizard needs one).
    void SetCanShowWindows(bool canShow) { canShowWindows_ = canShow; }
    // The result code of the run (exit_status.h turns it into the exit status).
    platform::DWORD Run(const std::vector<std::u16string>& arguments);

private:
    bool canShowWindows_ = true;
};

// Shows the text under the utility's caption, owned by the window (none: the run's own
// messages); on standard error when no box can be shown.
void ShowMigrateMessage(const std::u16string& text, platform::UINT type,
                        platform::HWND owner = nullptr);

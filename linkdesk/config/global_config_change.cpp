// A window's answer to another window's change of the global options.
#include "linkdesk/config/global_config_change.h"

#include "linkdesk/config/protocol_table.h"
#include "platform/process_id.h"
#include "platform/window/window.h"

namespace {

// GetWindowThreadProcessId gives 0 for a window that no longer exists, so an announcer that has
// closed meanwhile counts as local and causes no reload.
bool FromAnotherProcess(platform::HWND sender) {
    platform::DWORD process = 0;
    return platform::GetWindowThreadProcessId(sender, &process) != 0 &&
           process != platform::GetCurrentProcessId();
}

}  // namespace

void CheckpointGlobalConfig(GlobalConfig& config) {
    config.Checkpoint();
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        if (table[i].onGlobalCheckpoint != nullptr) {
            table[i].onGlobalCheckpoint();
        }
    }
}

YUnknownPointer<GlobalConfig> TakeGlobalConfigChange(platform::HWND self, platform::HWND sender,
                                                     const GlobalConfig* applied,
                                                     bool keepCheckpoint) {
    if (sender == self) {
        return YUnknownPointer<GlobalConfig>();
    }
    // Held across the comparison and the reload, so two windows cannot both reload for one change;
    // the lock is recursive, so the calls below may take it again.
    YLock guard(&GlobalConfigLock());
    YUnknownPointer<GlobalConfig> current = GetGlobalConfig();
    if (!keepCheckpoint) {
        CheckpointGlobalConfig(*current.Get());
    }
    // Example: windows A and B both applied instance 1. A reloads and publishes instance 2; B then
    // finds 2 published, not 1, and takes it without reading the store.
    if (current->Get(opt::global::AutoSaveOptions) && FromAnotherProcess(sender) &&
        current.Get() == applied) {
        current = ReloadGlobalConfig();
    }
    return current;
}

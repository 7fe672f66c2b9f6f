// A window's answer to another window's announcement that the global options changed: the
// registered message GlobalConfig::GetGlobalConfigChangeMessage, posted to every top-level
// window of every running instance with lParam the announcing window.
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/global_config.h"
#include "platform/window/window_types.h"

// Checkpoints the global options and runs every protocol row's checkpoint hook.
void CheckpointGlobalConfig(GlobalConfig& config);

// Takes the change for the window `self` that last applied the options of `applied`, and
// returns the options it is to apply now; null when `sender` is `self` (a window does not
// answer its own announcement).
//
// Under the configuration lock: unless `keepCheckpoint` (an open Global Options dialog that
// its caller ends and opens again holds the checkpoint), the published options are
// checkpointed and every protocol row's checkpoint hook runs; with "Auto Save Options" on and
// a sender in another process, the options are read again from the store, once per change:
// a window whose published options are no longer the ones it applied finds them reloaded
// already (by another window of this process answering the same change). A sender of this
// process changed the published options themselves, so nothing is read again for it.
YUnknownPointer<GlobalConfig> TakeGlobalConfigChange(platform::HWND self, platform::HWND sender,
                                                     const GlobalConfig* applied,
                                                     bool keepCheckpoint);

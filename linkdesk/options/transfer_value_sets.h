// The named values of the file-transfer options that the global transfer pages list (beside
// the shared sets of option_value_sets.h).
#pragma once

#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/option_value_sets.h"

// "Remote Edit Upload Action": what happens to a remotely edited file when its editor exits.
inline constexpr NamedValue kRemoteEditUploadActions[] = {
    {0, IDS_REMOTE_EDIT_PROMPT},
    {1, IDS_REMOTE_EDIT_ALWAYS},
    {2, IDS_REMOTE_EDIT_NEVER},
};

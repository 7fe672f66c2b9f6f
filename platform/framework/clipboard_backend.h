// The seam between the process's clipboard and the system's: a back end shares the
// contents with other programs (the X11 back end through the X selections). Without one
// the clipboard lives in the process alone.
//
// The clipboard calls its back end with its own lock held, so a back end never calls the
// clipboard functions of clipboard.h from these calls (RegisterClipboardFormatW is fine).
#pragma once

#include <optional>
#include <vector>

#include "platform/types.h"

namespace platform {

// One format's data as bytes.
struct ClipboardItem {
    UINT format = 0;
    std::vector<BYTE> bytes;
};

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;

    // The process closed the clipboard after changing it: these are now its contents (the
    // formats placed, in order; converted text formats are not among them). The back end
    // offers them to other programs until another program takes the clipboard.
    virtual void Publish(const std::vector<ClipboardItem>& items) = 0;

    // Called whenever the clipboard is looked at while it is closed (opened, or asked about
    // its formats): the contents another program placed since the last Publish or fetch, or
    // nothing when what the process holds is still current.
    virtual std::optional<std::vector<ClipboardItem>> FetchForeign() = 0;
};

// Installs the back end (null: none). The caller keeps it alive while it is installed.
void SetClipboardBackend(ClipboardBackend* backend);

}  // namespace platform

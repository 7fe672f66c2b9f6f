// The paper sizes and sources of a CUPS printer, read from what `lpoptions -p NAME -l`
// prints: its "PageSize/..." line and its "InputSlot/..." or "MediaSource/..." line, each
// a list of choices after the colon with the default marked by "*". The common names are
// mapped to device mode values (Letter, Legal, A4, A3, A5, B5, Executive, Tabloid, Env10;
// Auto, Upper or Tray1, Lower or Tray2, Manual); choices without one are left out.
#pragma once

#include <string_view>
#include <vector>

#include "platform/printing/paper.h"

namespace platform {

struct CupsPaperOptions {
    std::vector<PaperChoice> sizes;
    std::vector<PaperChoice> sources;
};

// The choices found, in the order given, each value once; a list is empty when its line
// is missing or names nothing known.
CupsPaperOptions ParseLpoptions(std::string_view output);

}  // namespace platform

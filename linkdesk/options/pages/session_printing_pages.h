// The Session Options pages that let a session print with settings of its own: "Printing"
// (margins, the printer font, the print set-up) and its child "Advanced" (pass-through
// printing of what the host sends to the printer). Each has its own "Use global print
// settings" box, which disables the page's other controls while checked; without a default
// printer both pages are wholly disabled and the Printing page stores nothing.
//
// A margin edit that loses the focus with a margin below the printer's least margin
// receives that least margin into the edit of the side that broke it; a save refuses
// margins off the page or crossing. When the printer cannot be asked about its page, the
// margins stay as they were and the other choices are stored.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kSessionPrintingPage;
extern const PageDescriptor kSessionAdvancedPrintingPage;

// Which controls of the Advanced page are enabled, from the printer's presence and the
// boxes "Use global print settings", "Use raw mode" and "Direct pass-through printing to
// port" (raw mode and a port exclude each other).
struct PassThroughEnabling {
    bool useGlobal = false;
    bool disable = false;
    bool buffer = false;
    bool rawMode = false;
    bool usePort = false;
    bool port = false;  // the port list and its "Settings..." button
    bool blackOnWhite = false;

    friend bool operator==(const PassThroughEnabling&, const PassThroughEnabling&) = default;
};
PassThroughEnabling AdvancedPrintingEnabling(bool printerAvailable, bool useGlobal, bool rawMode,
                                             bool usePort);

// The Global Options colour pages under "Appearance":
//
// "Advanced" (the colour schemes): a sorted list of the named schemes, worked on as a copy
// of the configuration's list, that first selects the scheme the dialog was opened with
// (the list's own case-blind prefix search). Edit (or a double click, which also opens
// "Windows") runs the scheme editor on the selected scheme; New asks for a name, refuses one
// that exists in any case or that the store cannot hold, and edits a copy of the selected
// scheme under it; Delete asks first and then selects the first scheme. "Monochrome",
// "Traditional" and "Windows" cannot be deleted, "Windows" not edited with the button, and
// nothing can while no scheme is selected. Two track bars set the opacity of active
// (15..255) and inactive (0..255) windows, each with its value beside it. When the page is
// left, lowering a bar from fully opaque turns "Alpha Transparency" on, both opacities are
// written, and a changed scheme list replaces the configuration's and is saved to the store
// at once: it stays whatever the dialog ends with.
//
// "ANSI Color": sixteen swatches, the eight normal and the eight bold colours of "ANSI Color
// RGB"; a click picks a colour with the user's custom colours, and "&Default" and "D&efault"
// restore the normal or the bold half.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kGlobalAnsiColorPage;
extern const PageDescriptor kGlobalColorSchemesPage;

// The Global Options pages "Printing" (the page margins in inches, the printer font and the
// print set-up) and its child "Advanced" (pass-through printing: whether it is done, buffered
// or raw, and the port it may go to straight, with that port's serial settings). Without a
// printer both pages open read-only and store nothing.
//
// What is stored at once: the printer font chosen with "C&hoose...", and what the print
// set-up chooses (printer, orientation, paper size and source, and the margins and font of a
// matching "PRINTER.CFG" section); the dialog's caller rolls them back on Cancel. The margins
// and the pass-through options are stored when the page is left or OK is pressed.
//
// A margin field that loses the focus is checked against the printer's unprintable strip of
// its own side; a margin reaching into it is replaced by that side's least margin. Leaving the
// page refuses margins that are off the page or overlap.
#pragma once

#include "linkdesk/options/page_descriptor.h"

class YSerialDeviceConfig;

extern const PageDescriptor kGlobalPrintingPage;
extern const PageDescriptor kGlobalAdvancedPrintingPage;

// Paper sizes and paper sources as a printer offers them: the device mode's values
// (DMPAPER_..., DMBIN_...) with the names a person sees, the sheet of each known paper
// size, and a printer's page put on another sheet.
#pragma once

#include <string>
#include <vector>

#include "platform/printing/printer_dc.h"

namespace platform {

// One paper size or source a printer offers: its device mode value and its name.
struct PaperChoice {
    SHORT value;
    std::u16string name;
    bool operator==(const PaperChoice&) const = default;
};

// What a printer offers when it says nothing of its own (and the spool folder's printer).
std::vector<PaperChoice> StandardPaperSizes();
std::vector<PaperChoice> StandardPaperSources();

// The sheet of a paper size in tenths of a millimetre, portrait; false when the size is
// not known.
bool PaperSheet(SHORT paperSize, int* width, int* height);

// True when `choices` holds `value`.
bool Offers(const std::vector<PaperChoice>& choices, SHORT value);

}  // namespace platform

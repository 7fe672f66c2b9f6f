// Helpers of the option pages: the check box that needs the tray launcher, and the colour
// chooser with the user's custom colours.
#pragma once

#include "platform/window/stored_records.h"

namespace platform {
class DataExchange;
}

// While data are saved with the check box on: when the tray launcher "Kindrow" is missing
// from the program's folder, the box is cleared and the exchange fails with a message.
void DDV_KindrowInstalled(platform::DataExchange* exchange, int& value);

// The custom colours that are not white, in their order, then white up to 16.
void CompactCustomColors(platform::COLORREF customColors[16]);
// The colour dialog on the initial colour: the chosen colour, with the custom colours
// compacted; the initial colour, with the custom colours unchanged, on Cancel. `chosen`
// (when given) tells OK from Cancel, which a chosen colour equal to the initial one cannot.
platform::COLORREF ChooseColorWithCustomColors(platform::COLORREF initial,
                                               platform::COLORREF customColors[16],
                                               bool* chosen = nullptr);

// The named values of the lists on the Global Options pages of the terminal branch and of
// the file-transfer program's view (option_value_sets.h says how pages use them).
#pragma once

#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/option_value_sets.h"

// Which mouse button pastes ("Paste On Middle Button" or "Paste On Right Button").
inline constexpr int kPasteMiddleButton = 0;
inline constexpr int kPasteRightButton = 1;
inline constexpr NamedValue kPasteButtons[] = {
    {kPasteMiddleButton, IDS_PASTE_MIDDLE_BUTTON},
    {kPasteRightButton, IDS_PASTE_RIGHT_BUTTON},
};

// "Transfer View Number Style": how the transfer window writes sizes and rates.
inline constexpr int kNumberStylePunctuated = 1;
inline constexpr int kNumberStyleAbbreviated = 2;
inline constexpr NamedValue kNumberStyles[] = {
    {kNumberStylePunctuated, IDS_NUMBER_STYLE_PUNCTUATED},
    {kNumberStyleAbbreviated, IDS_NUMBER_STYLE_ABBREVIATED},
};

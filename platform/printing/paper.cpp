// The standard paper sizes and sources and the sheets of the known sizes.
#include "platform/printing/paper.h"

#include <algorithm>

namespace platform {
namespace {

// Holds the standard paper lists and the sheet table, and answers lookups by linear search.
// PaperSheet turns a device mode value into a portrait sheet, which PageOnPaper scales to dots,
// while Offers tells whether a printer's list holds a value. The two sets differ: DMPAPER_ENV_10
// has a sheet but is not a standard size, so it takes effect only for a printer that lists it.
struct Sheet {
    SHORT paperSize;
    int width;
    int height;
};

// In tenths of a millimetre.
constexpr Sheet kSheets[] = {
    {DMPAPER_LETTER, 2159, 2794},    {DMPAPER_TABLOID, 2794, 4318}, {DMPAPER_LEGAL, 2159, 3556},
    {DMPAPER_EXECUTIVE, 1841, 2667}, {DMPAPER_A3, 2970, 4200},      {DMPAPER_A4, 2100, 2970},
    {DMPAPER_A5, 1480, 2100},        {DMPAPER_B5, 1820, 2570},      {DMPAPER_ENV_10, 1048, 2413},
};

}  // namespace

std::vector<PaperChoice> StandardPaperSizes() {
    return {
        {DMPAPER_LETTER, u"Letter"},   {DMPAPER_LEGAL, u"Legal"}, {DMPAPER_EXECUTIVE, u"Executive"},
        {DMPAPER_TABLOID, u"Tabloid"}, {DMPAPER_A3, u"A3"},       {DMPAPER_A4, u"A4"},
        {DMPAPER_A5, u"A5"},           {DMPAPER_B5, u"B5 (JIS)"}};
}

std::vector<PaperChoice> StandardPaperSources() {
    return {{DMBIN_AUTO, u"Automatically Select"},
            {DMBIN_UPPER, u"Upper Tray"},
            {DMBIN_LOWER, u"Lower Tray"},
            {DMBIN_MANUAL, u"Manual Feed"}};
}

bool PaperSheet(SHORT paperSize, int* width, int* height) {
    for (const Sheet& sheet : kSheets) {
        if (sheet.paperSize == paperSize) {
            *width = sheet.width;
            *height = sheet.height;
            return true;
        }
    }
    // The outputs are untouched here, so callers must check the result before using them.
    return false;
}

bool Offers(const std::vector<PaperChoice>& choices, SHORT value) {
    return std::any_of(choices.begin(), choices.end(),
                       [value](const PaperChoice& choice) { return choice.value == value; });
}

}  // namespace platform

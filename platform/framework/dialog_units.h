// Dialog units: dialog templates place their items in units of the dialog font, a quarter
// of its average character width horizontally and an eighth of its height vertically.
//
// Until the drawing layer measures real fonts (SetDialogFontMeasure), a font of P points
// is taken as a cell P * 96 / 72 * 1.2 pixels high (rounded) and 6/13 of that wide: the
// usual 8-point dialog font gives 6 x 13.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

struct DialogBaseUnits {
    int cx;  // average character width in pixels
    int cy;  // character height in pixels
};

using DialogFontMeasure = DialogBaseUnits (*)(const std::u16string& face, int pointSize);

// Replaces the measure (null restores the built-in one).
void SetDialogFontMeasure(DialogFontMeasure measure);
DialogBaseUnits MeasureDialogFont(const std::u16string& face, int pointSize);

// Converts a rectangle from dialog units to pixels with the given base units.
RECT DialogUnitsToPixels(const RECT& units, const DialogBaseUnits& base);

// The same for a dialog window made from a template (its font's base units); FALSE for
// a window that is no such dialog.
BOOL MapDialogRect(HWND dialog, RECT* rect);

}  // namespace platform

// Dialog units and the dialog font's measure.
#include "platform/framework/dialog_units.h"

#include <atomic>
#include <cmath>

#include "platform/framework/dialog.h"

namespace platform {
namespace {

// Measures a dialog font and scales rectangles from its units to pixels; one process-wide function
// pointer picks the measure, and a fixed formula answers while it is null.
std::atomic<DialogFontMeasure> fontMeasure{nullptr};

// The width follows from the rounded height: 10 points give 16 high, then 7.38, so 7 wide.
DialogBaseUnits BuiltInMeasure(const std::u16string&, int pointSize) {
    const int height = static_cast<int>(std::lround(pointSize * 96.0 / 72.0 * 1.2));
    return DialogBaseUnits{static_cast<int>(std::lround(height * 6.0 / 13.0)), height};
}

// The product is formed in double, so it cannot overflow int; halves round away from zero: 5 * 6 /
// 4 = 7.5 gives 8.
int MulDivRounded(int value, int multiplier, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(value) * multiplier / divisor));
}

}  // namespace

void SetDialogFontMeasure(DialogFontMeasure measure) {
    fontMeasure.store(measure);
}

DialogBaseUnits MeasureDialogFont(const std::u16string& face, int pointSize) {
    // One load serves both the test and the call, so another thread's
    // SetDialogFontMeasure(nullptr) cannot slip in between.
    DialogFontMeasure measure = fontMeasure.load();
    return measure != nullptr ? measure(face, pointSize) : BuiltInMeasure(face, pointSize);
}

RECT DialogUnitsToPixels(const RECT& units, const DialogBaseUnits& base) {
    return RECT{MulDivRounded(units.left, base.cx, 4), MulDivRounded(units.top, base.cy, 8),
                MulDivRounded(units.right, base.cx, 4), MulDivRounded(units.bottom, base.cy, 8)};
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    auto* object = dynamic_cast<Dialog*>(Wnd::FromHandle(dialog));
    if (object == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = DialogUnitsToPixels(*rect, object->GetBaseUnits());
    return TRUE;
}

}  // namespace platform

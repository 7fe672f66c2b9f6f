// Drawing pieces the controls' painters share (internal to the controls): text set-up, a
// label in a rectangle, text measure on a context, and a selected item's background.
#pragma once

#include <string>
#include <string_view>

#include "platform/framework/device_context.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::controls {

// The text state every control starts from: on no background (PaintControl has selected
// the control's font), in a system colour.
void PrepareText(HDC dc, int colorIndex);
void DrawLabel(HDC dc, const std::u16string& text, RECT rect, UINT format);
int TextWidthIn(HDC dc, std::u16string_view text);
// A selected item's background: the highlight while the control has the focus, the face
// colour otherwise when the selection stays shown; false when nothing marks it.
bool FillSelection(HDC dc, const RECT& rect, bool focused, bool showAlways);

}  // namespace platform::controls

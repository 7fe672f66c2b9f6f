// How the dialogs of this library measure their texts and place their items.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::dialogs {

// The size of a text laid out in the controls' font: with `wrapWidth` above 0 its lines break
// at spaces to fit that width. Without a drawing back end that measures, each character
// is taken as 6 pixels wide and each line as 13 high.
SIZE MeasureText(HWND window, const std::u16string& text, int wrapWidth);

// Moves a child window to a rectangle of its parent's client area.
void PlaceChild(HWND child, const RECT& place);

}  // namespace platform::dialogs

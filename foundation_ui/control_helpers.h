// Small helpers that dialogs share for their controls: a word-wrapped static text made as
// tall as its text with the controls below it moved along, ampersands shown literally, and
// a path shortened to the width of the control that shows it.
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

// Puts `text` into the static control `staticId` of the dialog and makes the control exactly
// as tall as the text needs with its lines broken at words within the control's width (its
// own font); each control of `belowIds` moves down by the growth (up when the text needs
// less room), and the dialog window's bottom edge moves by the same amount. Returns the
// growth in pixels.
int FitStaticText(platform::HWND dialog, int staticId, const std::vector<int>& belowIds,
                  const YUnicodeString& text);

// The text with every '&' doubled, so that a control shows it instead of taking it for the
// mark of a mnemonic.
YUnicodeString EscapeAmpersands(const YUnicodeString& text);

// The path shortened (CompactPath) to the width of the control's client area, measured in
// the control's font.
YUnicodeString CompactPathToControl(platform::HWND control, const YUnicodeString& path);

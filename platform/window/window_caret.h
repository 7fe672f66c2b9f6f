// The system caret: the blinking mark of where typing goes. Each thread has at most one,
// in one of its windows: CreateCaret makes it (replacing the thread's earlier one) hidden,
// ShowCaret and HideCaret count its hiding down and up (it shows at 0), SetCaretPos moves it
// (client coordinates), DestroyCaret removes it, and so does the end of its window.
//
// While it shows it blinks: it is drawn and taken away every caret blink time (milliseconds
// of the message clock, 530 unless SetCaretBlinkTime says otherwise), by a timer of its
// thread. Drawing it inverts its rectangle in the window, through the painter the drawing
// layer installs (without one it blinks unseen). Painting the window takes it away for
// the time between BeginPaint and EndPaint, so that a paint never leaves half a caret.
#pragma once

#include "platform/handles.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// `bitmap` null: a solid caret of width x height (0: one pixel wide, or a line high); any
// other bitmap is drawn as the same solid rectangle. FALSE for a window that is not one of
// the calling thread's.
BOOL CreateCaret(HWND window, HANDLE bitmap, int width, int height);
BOOL DestroyCaret();
// `window` null or the caret's window; FALSE when the thread has no caret there.
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

// Inverts the caret's rectangle (client coordinates) in the window.
using CaretPainter = void (*)(HWND window, const RECT& rect);
// Installs the painter for the whole process (null: none).
void SetCaretPainter(CaretPainter painter);

}  // namespace platform

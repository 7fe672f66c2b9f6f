// ITermPointer: the pointer and the caret, one of the view's three roles: the process-wide
// caret, whether the view may show a cursor, the mouse capture, the wait for a button
// chord, held keys, the autoscroll and blink timers, and the clipboard and paste that mouse
// actions reach.
//
// Coordinates are client pixels of the view. Everything is called on the user-interface
// thread of the view's window.
#pragma once

#include <string_view>

#include "platform/types.h"

class IDisplaySession;

class ITermPointer {
public:
    virtual ~ITermPointer() = default;

    // --- The caret (the process-wide system caret) ----------------------------------------

    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    // The view has the focus and its active session is connected.
    virtual bool IsFocusedAndConnected() = 0;

    // --- Mouse and keys -------------------------------------------------------------------

    // Waits up to 150 ms for the other button (the right one when right is false, else the
    // left one); true when it came, and flags then hold the middle button in place of the
    // left and right ones. False at once while a selection is being made.
    virtual bool CheckButtonChord(platform::UINT& flags, int x, int y, bool right) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // The virtual key is held.
    virtual bool IsKeyDown(int virtualKey) = 0;

    // --- Timers -------------------------------------------------------------------------

    // Timer 1 every 25 ms (autoscroll of a selection).
    virtual void StartAutoScrollTimer() = 0;
    virtual void StopAutoScrollTimer() = 0;
    // Timer 2 at the caret blink interval, while the window exists.
    virtual void StartBlinkTimer() = 0;
    virtual void StopBlinkTimer() = 0;

    // --- Clipboard ----------------------------------------------------------------------

    // Puts the text on the clipboard as Unicode text; a failure is shown.
    virtual void CopyTextW(std::u16string_view text) = 0;
    // Pastes the clipboard into the session, each line after the prefix.
    virtual void Paste(IDisplaySession* session, std::u16string_view prefix) = 0;
    // Makes the text the primary selection, the text a person selected last, which a middle
    // click pastes here and in other programs.
    virtual void SetPrimarySelectionW(std::u16string_view text) = 0;
    // Pastes the primary selection (this program's or another's) into the session.
    virtual void PastePrimarySelection(IDisplaySession* session) = 0;
};

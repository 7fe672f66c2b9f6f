// The base of the controls that show scrolling rows of items (tree view, list view): the
// messages they answer alike and the scroll bars kept in step with what they show.
#pragma once

#include "platform/controls/control_window.h"
#include "platform/controls/row_scroller.h"

namespace platform::controls {

class RowControl : public ControlWindow {
public:
    // Answers the scroll messages (moving the rows, or the left edge, when the control
    // scrolls), keys and characters (OnKeyDown, OnChar) and focus changes (told to the
    // parent); the control's own messages through Respond. After every message but those
    // that leave the bars (KeepsBars), the bars are brought in step with ScrollExtent, which
    // is measured once a message: a scroll message moves and syncs with one measure.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) final;

protected:
    RowControl(HWND window, int lineHeight) : ControlWindow(window), scroll_(window, lineHeight) {}

    virtual LRESULT Respond(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Whether the scroll messages move the rows; otherwise the wheel goes to the default
    // procedure and the bars' messages do nothing.
    virtual bool Scrolls() const { return true; }
    // Whether the bars are shown.
    virtual bool ShowsBars() const = 0;
    // The rows and the width the bars measure.
    virtual RowScroller::Extent ScrollExtent() const = 0;
    // True for the messages after which the bars stay as they are (they change no row,
    // label, font nor size); after WM_DESTROY they are never synced.
    virtual bool KeepsBars(UINT /*message*/) const { return false; }
    virtual void OnKeyDown(int key) = 0;
    virtual void OnChar(char16_t character) = 0;

    void SyncScrollBars() { scroll_.Sync(ShowsBars(), ScrollExtent()); }

    // The first row shown and the pixels of the content scrolled out at the left.
    RowScroller scroll_;

private:
    LRESULT Scroll(UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace platform::controls

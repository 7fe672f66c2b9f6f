// CursorLook: how a session's cursor is drawn: blinking or steady, and its style (0 block,
// 2 underline). Set from "Blinking Cursor" and "Cursor Style" when the session is made;
// the host may change both later.
#pragma once

#include "terminal/emulation/emulation_services.h"

class CursorLook final : public ICursorLook {
public:
    CursorLook(bool blink, int style) : blink_(blink), style_(style) {}

    bool GetBlink() const { return blink_; }
    void SetBlink(bool on) override { blink_ = on; }
    int GetStyle() const { return style_; }
    void SetStyle(int style) override { style_ = style; }

private:
    bool blink_;
    int style_;
};

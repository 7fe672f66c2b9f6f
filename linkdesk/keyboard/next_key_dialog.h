// NextKeyDialog: "Map Key" (template 11448) waits for one key press and records its
// virtual-key code, its scan code and the modifier bits (extended 0x100, Ctrl 0x200, Shift
// 0x400, Alt 0x800). The virtual-key code names the key that a key map indexes; the scan
// code tells where it sits on the keyboard (the keypad's digits share theirs with the
// navigation keys). Shift,
// Ctrl and Alt alone keep it waiting; Print Screen counts on its release as well, since
// some keyboards report only that. Every key press is taken by the dialog (Esc too, which
// can be mapped); the mouse reaches "Cancel". A recorded key ends the dialog with IDOK.
#pragma once

#include "platform/framework/dialog.h"

class NextKeyDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 11448;

    explicit NextKeyDialog(platform::Wnd* parent = nullptr);

    bool PreTranslateMessage(platform::MSG* message) override;
    // A key went down (`keyData`: the high word of the key message's lParam, scan code in
    // its low byte, the extended bit 0x100): 1 when it was recorded, 0 to keep waiting.
    int KeyDown(platform::UINT virtualKey, platform::UINT repeat, platform::UINT keyData);

    int GetVirtualKey() const { return virtualKey_; }
    int GetScanCode() const { return scanCode_; }
    int GetModifiers() const { return modifiers_; }

private:
    int virtualKey_ = 0;
    int scanCode_ = 0;
    int modifiers_ = 0;
};

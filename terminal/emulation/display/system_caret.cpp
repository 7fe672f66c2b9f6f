// The process-wide caret with its created and hidden marks.
#include "terminal/emulation/display/system_caret.h"

// Wraps the platform's caret calls with created and hidden marks, so that repeated create, destroy
// or hide requests do not reach the platform.
void SystemCaret::CreateSystemCaret(int width, int height) {
    if (created_) {
        return;
    }
    platform_.Create(width, height);
    created_ = true;
}

void SystemCaret::DestroySystemCaret() {
    if (!created_) {
        return;
    }
    platform_.Destroy();
    created_ = false;
    // The next caret starts out as hidden, so a hide before its first show does nothing.
    hidden_ = true;
}

void SystemCaret::ShowSystemCaret() {
    platform_.Show();
    hidden_ = false;
}

void SystemCaret::HideSystemCaret() {
    if (hidden_) {
        return;
    }
    platform_.Hide();
    hidden_ = true;
}

void SystemCaret::SetSystemCaretPos(int x, int y) {
    platform_.SetPosition(x, y);
}

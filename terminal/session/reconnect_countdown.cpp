// The automatic reconnect's countdown.
#include "terminal/session/reconnect_countdown.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/host/session_host.h"

// Counts down to an automatic reconnect on a window timer, with seconds_ as the shared state:
// above zero means pending. Start loads it and writes the first line, OnTick lowers it, and both
// ReconnectNow and Cancel stop the timer and set it to zero.
void ReconnectCountdown::Start(const char16_t* message) {
    seconds_ = GetGlobalConfig()->Get(opt::global::AutoReconnectInterval);
    StartTimer();
    session_.GetHost().FlashFrame();
    session_.BeginBusy();
    TermScreen& screen = session_.GetScreen();
    if (message != nullptr) {
        screen.WriteFormatted(u"\r\n");
        screen.WriteFormatted(message);
        screen.WriteFormatted(u"\r\n");
    }
    screen.WriteFormatted(kPrompt);
    screen.WriteFormatted(kReconnectingIn, {seconds_});
}

void ReconnectCountdown::StartTimer() {
    window_.SetTimer(timerId_, kTickMilliseconds);
}

void ReconnectCountdown::OnTick() {
    --seconds_;
    if (seconds_ <= 0) {
        ReconnectNow();
        return;
    }
    TermScreen& screen = session_.GetScreen();
    // The text begins with a line break, so the cursor first goes up one row and the new number
    // lands on the row of the old one.
    screen.SetCursorRow(screen.GetCursorRow() - 1);
    screen.WriteFormatted(kReconnectingIn, {seconds_});
}

void ReconnectCountdown::ReconnectNow() {
    window_.KillTimer(timerId_);
    session_.GetScreen().WriteFormatted(u"\r\n");
    session_.Reconnect();
    seconds_ = 0;
}

void ReconnectCountdown::Cancel(bool quiet) {
    session_.GetScreen().WriteFormatted(kCanceled);
    session_.EndBusy();
    seconds_ = 0;
    window_.KillTimer(timerId_);
    // A quiet cancel leaves the tab open whatever the option says.
    if (!quiet && session_.GetSessionConfigObject()->Get(opt::CloseOnDisconnect)) {
        session_.GetHost().CloseSessionTab();
    }
}

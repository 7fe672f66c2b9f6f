// How long the bars' idle update waits around a typed key's echo.
#pragma once

#include "platform/types.h"

// The update waits while the key's echo is awaited (the session's echo wait): it would keep
// the echo's bytes waiting behind it. Once the echo is shown, it waits a frame's time more,
// so that the server takes the echo's frame first. A key typed while the update waited
// after the last echo is followed by an update at once after its own echo, so that the bars
// keep up with keys typed faster than frames.
class EchoBarHold {
public:
    explicit EchoBarHold(platform::DWORD frameMilliseconds)
        : frameMilliseconds_(frameMilliseconds) {}

    // The milliseconds the update still waits at `now` (0: it runs), given the session's
    // echo wait left and the view's count of frames shown.
    platform::DWORD WaitLeft(platform::DWORD now, platform::DWORD echoWaitLeft,
                             unsigned framesShown);

private:
    platform::DWORD frameMilliseconds_;
    bool echoAwaited_ = false;
    unsigned framesAtKey_ = 0;  // the frames shown when the echo wait began
    platform::DWORD echoWaitEnd_ = 0;
    bool holdAfterNextEcho_ = true;
    bool holdAfterEcho_ = false;
    platform::DWORD echoShownAt_ = 0;
};

// How long the bars' idle update waits around a typed key's echo.
#include "terminal/app/echo_bar_hold.h"

platform::DWORD EchoBarHold::WaitLeft(platform::DWORD now, platform::DWORD echoWaitLeft,
                                      unsigned framesShown) {
    if (echoWaitLeft > 0) {
        if (!echoAwaited_) {
            echoAwaited_ = true;
            framesAtKey_ = framesShown;
            // A key typed while the update waited after the last echo.
            holdAfterNextEcho_ = !holdAfterEcho_;
            holdAfterEcho_ = false;
        }
        echoWaitEnd_ = now + echoWaitLeft;
        return echoWaitLeft;
    }
    if (echoAwaited_) {
        echoAwaited_ = false;
        // An echo just shown: it came before the wait's end, and the view showed output
        // since the key.
        echoShownAt_ = now;
        const bool echoCame = static_cast<platform::LONG>(echoWaitEnd_ - now) > 0;
        holdAfterEcho_ = holdAfterNextEcho_ && echoCame && framesShown != framesAtKey_;
    }
    if (!holdAfterEcho_) {
        return 0;
    }
    const platform::DWORD since = now - echoShownAt_;
    holdAfterEcho_ = since < frameMilliseconds_;
    return holdAfterEcho_ ? frameMilliseconds_ - since : 0;
}

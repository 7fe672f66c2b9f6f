// The default bell hooks of the interpreter.
#include "terminal/emulation/emulation_services.h"

#include <chrono>
#include <thread>

namespace {

// The platform layer has no sound device yet, so the default bell is silent; a session
// that can sound one injects its own hook.
class SilentSound final : public ISoundHook {
public:
    void Beep() override {}
};

class ThreadSleeper final : public ISleeper {
public:
    void Sleep(platform::DWORD milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

}  // namespace

ISoundHook& DefaultSoundHook() {
    static SilentSound sound;
    return sound;
}

ISleeper& DefaultSleeper() {
    static ThreadSleeper sleeper;
    return sleeper;
}

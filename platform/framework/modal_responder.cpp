// The installed responder, shared by all threads.
#include "platform/framework/modal_responder.h"

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Holds one process-wide responder behind a mutex. Asking copies the shared pointer under the lock
// and calls through the copy afterwards, so replacing the responder leaves a call still running on
// another thread with a live function.
struct ResponderSlot {
    std::mutex lock;
    std::shared_ptr<const ModalResponder> responder;
};

ResponderSlot& Slot() {
    // Never deleted, so the lock still exists for calls made late in program exit.
    static ResponderSlot* slot = new ResponderSlot;
    return *slot;
}

}  // namespace

ModalResponder SetModalResponder(ModalResponder responder) {
    ResponderSlot& slot = Slot();
    // An empty function becomes a null pointer, which AskModalResponder reads as no responder.
    auto installed =
        responder ? std::make_shared<const ModalResponder>(std::move(responder)) : nullptr;
    std::lock_guard guard(slot.lock);
    std::shared_ptr<const ModalResponder> previous = std::move(slot.responder);
    slot.responder = std::move(installed);
    return previous ? *previous : ModalResponder{};
}

std::optional<int> AskModalResponder(const ModalPrompt& prompt) {
    std::shared_ptr<const ModalResponder> responder;
    {
        ResponderSlot& slot = Slot();
        std::lock_guard guard(slot.lock);
        responder = slot.responder;
    }
    // Called without the lock: a responder may itself open a prompt.
    return responder ? (*responder)(prompt) : std::nullopt;
}

}  // namespace platform

// Per-thread facts of the message core: the last message's time and position, the depth of
// cross-thread sends being served, and the framework's thread object.
#include "platform/window/window_thread_state.h"

#include "platform/window/message_queue.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

thread_local LONG lastMessageTime = 0;
thread_local DWORD lastMessagePos = 0;
thread_local void* currentThreadObject = nullptr;

}  // namespace

namespace windowing {

void SetLastRetrieved(const MSG& message) {
    lastMessageTime = static_cast<LONG>(message.time);
    lastMessagePos = static_cast<DWORD>(
        MAKELPARAM(static_cast<WORD>(message.pt.x), static_cast<WORD>(message.pt.y)));
}

int& InSendDepth() {
    thread_local int depth = 0;
    return depth;
}

std::shared_ptr<SentMessage>& ServedSend() {
    thread_local std::shared_ptr<SentMessage> served;
    return served;
}

std::function<bool()>& SendsOnBehalfCheck() {
    thread_local std::function<bool()> check;
    return check;
}

}  // namespace windowing

LONG GetMessageTime() {
    return lastMessageTime;
}

DWORD GetMessagePos() {
    return lastMessagePos;
}

BOOL InSendMessage() {
    return windowing::InSendDepth() > 0 ? TRUE : FALSE;
}

void* GetCurrentThreadObject() {
    return currentThreadObject;
}

void SetCurrentThreadObject(void* object) {
    currentThreadObject = object;
}

}  // namespace platform

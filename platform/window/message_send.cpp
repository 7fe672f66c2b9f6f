// Sending: a direct call on the window's own thread; across threads a wait that keeps
// serving the sends aimed at the waiting thread.
#include <algorithm>
#include <chrono>

#include "platform/errors.h"
#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/message_retrieval.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_peers.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Takes a send that has not begun out of whichever queue holds it (it may have followed
// its window to another thread); false when it is no longer queued.
bool WithdrawLocked(const std::shared_ptr<SentMessage>& record) {
    for (auto& [id, queue] : System().threads) {
        auto found = std::find(queue->sent.begin(), queue->sent.end(), record);
        if (found != queue->sent.end()) {
            queue->sent.erase(found);
            return true;
        }
    }
    return false;
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout,
          LRESULT* result) {
    WindowSystem& system = System();
    std::unique_lock guard(system.lock);
    Window* found = FindLiveWindowLocked(window);
    if (found == nullptr) {
        return false;
    }
    if (IsCurrentThreadWindowLocked(*found)) {
        const WNDPROC procedure = found->procedure;
        guard.unlock();
        *result = procedure(window, message, wParam, lParam);
        return true;
    }
    auto self = CurrentQueueLocked();
    if (!self) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return false;
    }
    auto record = std::make_shared<SentMessage>();
    record->window = window;
    record->message = message;
    record->wParam = wParam;
    record->lParam = lParam;
    record->sender = self;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    if (timeout != INFINITE) {
        record->deadline = deadline;
    }
    record->senderWaits = SendsOnBehalfCheck();
    found->thread->sent.push_back(record);
    WakeLocked(*found->thread);
    for (;;) {
        if (record->state == SentMessage::State::Done) {
            *result = record->result;
            return true;
        }
        if (record->state == SentMessage::State::Failed) {
            SetLastError(record->error);
            return false;
        }
        if ((flags & SMTO_BLOCK) == 0 && ServeSentLocked(guard, *self)) {
            continue;
        }
        // A procedure that claimed the message is past the point of no return: its result
        // is waited for.
        if (timeout == INFINITE || record->claimed) {
            self->wake.wait(guard);
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!WithdrawLocked(record)) {
                record->state = SentMessage::State::Abandoned;
            }
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        self->wake.wait_until(guard, deadline);
    }
}

}  // namespace

namespace {

// A send to another process's window (window_peers.h), waiting at most kPeerSendTimeout.
bool SendToPeer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout,
                LRESULT* result) {
    timeout = std::min(timeout, kPeerSendTimeout);
    PeerRequest request;
    request.operation = PeerOperation::Send;
    request.message = message;
    request.wParam = static_cast<std::uint64_t>(wParam);
    request.lParam = static_cast<std::int64_t>(lParam);
    request.timeout = timeout;
    const std::optional<PeerReply> reply =
        AskPeerWindow(window, request, timeout + kPeerExchangeMargin);
    if (!reply) {
        return false;
    }
    *result = static_cast<LRESULT>(reply->result);
    return true;
}

}  // namespace

BOOL ClaimSentMessage() {
    const std::shared_ptr<SentMessage> record = ServedSend();
    if (!record) {
        return TRUE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    if (record->claimed) {
        return TRUE;
    }
    // While the send runs its sender waits in Send, so what the check looks at (another
    // process's connection) is still there.
    if (record->state != SentMessage::State::Running ||
        std::chrono::steady_clock::now() >= record->deadline ||
        (record->senderWaits && !record->senderWaits())) {
        return FALSE;
    }
    record->claimed = true;
    return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (IsPeerWindow(window)) {
        return SendToPeer(window, message, wParam, lParam, kPeerSendTimeout, &result) ? result : 0;
    }
    return Send(window, message, wParam, lParam, SMTO_NORMAL, INFINITE, &result) ? result : 0;
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, DWORD_PTR* result) {
    LRESULT answer = 0;
    const bool sent = IsPeerWindow(window)
                          ? SendToPeer(window, message, wParam, lParam, timeout, &answer)
                          : Send(window, message, wParam, lParam, flags, timeout, &answer);
    if (!sent) {
        return 0;
    }
    if (result != nullptr) {
        *result = static_cast<DWORD_PTR>(answer);
    }
    return 1;
}

}  // namespace platform

// The list of window threads.
#include "terminal/app/top_level_thread_list.h"

#include <algorithm>

#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"

// Each listed thread is held through a handle of the list's own, which passes from running_ to
// ended_ when the thread leaves. JoinAll can therefore still wait for a thread that has left but
// not yet finished. Handles that JoinAll has not taken by then are closed by the destructor.
TopLevelThreadList::TopLevelThreadList(platform::DWORD mainThreadId)
    : mainThreadId_(mainThreadId) {}

TopLevelThreadList::~TopLevelThreadList() {
    for (const Entry& entry : running_) {
        platform::CloseHandle(entry.handle);
    }
    for (platform::HANDLE handle : ended_) {
        platform::CloseHandle(handle);
    }
}

void TopLevelThreadList::Add(platform::WinThread* thread) {
    const platform::HANDLE handle =
        platform::InsertHandle(platform::LookupHandle(thread->GetThreadHandle()));
    std::lock_guard guard(lock_);
    running_.push_back(Entry{thread, handle});
}

void TopLevelThreadList::Remove(platform::WinThread* thread) {
    std::lock_guard guard(lock_);
    const auto found = std::find_if(running_.begin(), running_.end(), [thread](const Entry& entry) {
        return entry.thread == thread;
    });
    if (found == running_.end()) {
        return;
    }
    // The leaving thread is still executing its exit code here, so its handle is kept for JoinAll
    // instead of being closed.
    ended_.push_back(found->handle);
    running_.erase(found);
    // Reached only after an entry was erased, so removing an unlisted thread posts nothing. With
    // two threads listed, the first to leave posts nothing and the second posts the quit.
    if (running_.empty()) {
        platform::PostThreadMessageW(mainThreadId_, platform::WM_QUIT, 0, 0);
    }
}

void TopLevelThreadList::Discard(platform::WinThread* thread) {
    std::lock_guard guard(lock_);
    const auto found = std::find_if(running_.begin(), running_.end(), [thread](const Entry& entry) {
        return entry.thread == thread;
    });
    if (found != running_.end()) {
        // The handle does not go to ended_: TopLevelThread::Discard waits for the thread itself.
        platform::CloseHandle(found->handle);
        running_.erase(found);
    }
}

platform::WinThread* TopLevelThreadList::Find(platform::DWORD threadId) {
    std::lock_guard guard(lock_);
    for (const Entry& entry : running_) {
        if (entry.thread->GetThreadId() == threadId) {
            return entry.thread;
        }
    }
    return nullptr;
}

bool TopLevelThreadList::PostToThread(platform::DWORD threadId, platform::UINT message,
                                      platform::WPARAM wParam, platform::LPARAM lParam) {
    return PostToThread(threadId, [&] {
        return platform::PostThreadMessageW(threadId, message, wParam, lParam) != 0;
    });
}

bool TopLevelThreadList::PostToThread(platform::DWORD threadId, const std::function<bool()>& post) {
    std::lock_guard guard(lock_);
    for (const Entry& entry : running_) {
        if (entry.thread->GetThreadId() == threadId) {
            // The mutex is not recursive, so the callback must not call back into this list.
            return post();
        }
    }
    return false;
}

int TopLevelThreadList::GetCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(running_.size());
}

void TopLevelThreadList::JoinAll() {
    for (;;) {
        std::vector<platform::HANDLE> handles;
        {
            std::lock_guard guard(lock_);
            // Swapping hands ownership to this pass, so each handle is closed once.
            handles.swap(ended_);
            for (const Entry& entry : running_) {
                // The entry keeps its own handle, so a second one is waited on. For one running
                // thread, the first pass waits on this duplicate, the second on the handle Remove
                // put in ended_, and the third finds nothing and returns.
                handles.push_back(platform::InsertHandle(platform::LookupHandle(entry.handle)));
            }
        }
        if (handles.empty()) {
            return;
        }
        for (platform::HANDLE handle : handles) {
            // Waited for without the lock, since an ending thread needs it in Remove; holding it
            // here would deadlock.
            platform::WaitForSingleObject(handle, platform::INFINITE);
            platform::CloseHandle(handle);
        }
    }
}

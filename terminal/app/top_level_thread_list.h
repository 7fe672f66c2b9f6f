// The program's window threads: every one joins the list when it is created (before it
// runs, so that a window that closes meanwhile cannot end the program under a window that
// is starting), leaves it when it ends, and the last one to leave tells the main thread to
// quit. A thread that is given up before it ever ran is discarded. At exit the main thread
// joins every thread that ran, so nothing of a window runs after the program's services
// are released.
//
// Any thread may call; the list's lock is held for each whole call, the quit message posted
// under it.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/framework/win_thread.h"
#include "platform/handles.h"

class TopLevelThreadList {
public:
    // `mainThreadId`: the thread that gets WM_QUIT when the last window thread leaves.
    explicit TopLevelThreadList(platform::DWORD mainThreadId);
    ~TopLevelThreadList();
    TopLevelThreadList(const TopLevelThreadList&) = delete;
    TopLevelThreadList& operator=(const TopLevelThreadList&) = delete;

    // A thread just created (it has its handle and id): it joins the list.
    void Add(platform::WinThread* thread);
    // The thread ends: it leaves the list; when the list becomes empty, WM_QUIT (0) is posted
    // to the main thread.
    void Remove(platform::WinThread* thread);
    // The thread never ran and never will: it leaves the list and is not joined.
    void Discard(platform::WinThread* thread);
    // The listed thread with that id, or null.
    platform::WinThread* Find(platform::DWORD threadId);
    // Posts a thread message to the listed thread of that id, under the list's lock, so the
    // thread cannot leave between the look-up and the post; false when it is not listed or
    // the post failed.
    bool PostToThread(platform::DWORD threadId, platform::UINT message, platform::WPARAM wParam,
                      platform::LPARAM lParam);
    // The same for a post of several steps: `post` runs under the list's lock while the
    // thread is listed (its queue lives until it leaves); false when it is not listed or
    // `post` answers false.
    bool PostToThread(platform::DWORD threadId, const std::function<bool()>& post);
    int GetCount();
    // Waits until every thread that joined and was not discarded has ended.
    void JoinAll();

private:
    struct Entry {
        platform::WinThread* thread;
        platform::HANDLE handle;  // a handle of our own, waited on by JoinAll
    };

    const platform::DWORD mainThreadId_;
    std::mutex lock_;
    std::vector<Entry> running_;
    std::vector<platform::HANDLE> ended_;
};

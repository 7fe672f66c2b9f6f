// The sending side of the hand-over.
#include "terminal/app/instance_handover.h"

#include <cstring>

#include "foundation/locks.h"
#include "foundation/memory_mapped_buffer.h"
#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_peers.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/main/handover_buffer.h"
#include "terminal/frame/main/instance_config_folder.h"
#include "terminal/frame/main/main_frame.h"

namespace {

// Passes a message and its strings to a window of a running instance and tells whether that window
// took them. The steps run in order under a named mutex: find the window by its class, ask whether
// it uses the same configuration folder, put the strings into a named mapping, raise the window if
// asked, then send the message. The waits share one deadline, so time spent in an early step is
// missing from the later ones. Both mutex and mapping are held until the answer is in or the time
// is up.
void BringToFront(platform::HWND window) {
    platform::WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (platform::GetWindowPlacement(window, &placement) &&
        (placement.showCmd == platform::SW_SHOWMINIMIZED ||
         placement.showCmd == platform::SW_MINIMIZE)) {
        platform::ShowWindow(window, platform::SW_RESTORE);
    }
    const platform::HWND popup = platform::GetLastActivePopup(window);
    platform::SetForegroundWindow(popup != nullptr ? popup : window);
}

}  // namespace

HandoverResult InstanceHandover::SendToRunningInstance(platform::UINT message,
                                                       const std::vector<std::u16string>& strings,
                                                       std::u16string_view configFolder,
                                                       bool bringToFront, platform::DWORD timeout) {
    // The calls to the other process end by this deadline; the waits for the other sender
    // and for the answer get what is left of it.
    const platform::PeerCallDeadline deadline(timeout);
    YUnknownPointer<YMutex> mutex;
    mutex.Attach(new YMutex(kMutexName, nullptr));
    if (!mutex->IsValid()) {
        return HandoverResult::NotTaken;
    }
    const platform::DWORD waited =
        platform::WaitForSingleObject(mutex->GetHandle(), platform::PeerCallDeadline::Left());
    // WAIT_ABANDONED also makes this thread the owner: a sender that ended without releasing the
    // mutex does not block the later ones.
    if (waited != platform::WAIT_OBJECT_0 && waited != platform::WAIT_ABANDONED) {
        return HandoverResult::NotTaken;  // the other sender is not done in time
    }
    // Releases the mutex on every return from here on. Locals end in reverse order, so the mapping
    // declared further down is let go first, and the next sender does not meet it under the same
    // name.
    struct Release {
        platform::HANDLE mutex;
        ~Release() { platform::ReleaseMutex(mutex); }
    } release{mutex->GetHandle()};

    const platform::HWND window = platform::FindWindowW(MainFrame::kWindowClassName, nullptr);
    if (window == nullptr) {
        return HandoverResult::NoInstance;
    }
    // Starts at 0, so a window that gives no answer counts as one of another folder.
    platform::DWORD_PTR sameFolder = 0;
    if (platform::SendMessageTimeoutW(window, ConfigFolderQueryMessage(),
                                      ConfigFolderMark(configFolder), 0, platform::SMTO_ABORTIFHUNG,
                                      platform::PeerCallDeadline::Left(), &sameFolder) == 0 ||
        sameFolder != 1) {
        return HandoverResult::NotTaken;
    }
    const std::vector<platform::BYTE> block = PackHandoverStrings(strings);
    YUnknownPointer<YMemoryMappedBuffer> mapping;
    // Without a block no mapping is made, and the message goes out with a size of 0.
    if (!block.empty()) {
        // A mapping of that name that someone holds is not ours to write into.
        YUnknownPointer<YMemoryMappedBuffer> held;
        held.Attach(
            new YMemoryMappedBuffer(kHandoverBufferName, YMemoryMappedBuffer::kAnySize, false));
        if (held->GetData() != nullptr) {
            return HandoverResult::NotTaken;
        }
        mapping.Attach(new YMemoryMappedBuffer(kHandoverBufferName,
                                               static_cast<platform::DWORD>(block.size()), true));
        if (mapping->GetData() == nullptr) {
            return HandoverResult::NotTaken;
        }
        std::memcpy(mapping->GetData(), block.data(), block.size());
    }
    if (bringToFront) {
        BringToFront(window);
    }
    // Read again here because the steps above have used up time. With nothing left the message is
    // not sent at all, so the window cannot take work that the caller is about to do itself.
    const platform::DWORD left = platform::PeerCallDeadline::Left();
    if (left == 0) {
        return HandoverResult::NotTaken;
    }
    platform::DWORD_PTR answer = 0;
    const platform::LRESULT sent = platform::SendMessageTimeoutW(
        window, message, static_cast<platform::WPARAM>(strings.size()),
        static_cast<platform::LPARAM>(block.size()), platform::SMTO_ABORTIFHUNG, left, &answer);
    // Both tests count: a zero result means the call failed or timed out, and an answer other than
    // 1 means the window was reached but declined.
    return sent != 0 && answer == 1 ? HandoverResult::Taken : HandoverResult::NotTaken;
}

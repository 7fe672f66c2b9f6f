// The process's clipboard: who has it open, who owns it, and the blocks it holds.
#include "platform/framework/clipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/framework/clipboard_backend.h"
#include "platform/framework/clipboard_text_conversion.h"
#include "platform/threads.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// Keeps one process-wide clipboard as a list of formats and global memory blocks behind a mutex. A
// thread opens it, which first takes in newer contents from the back end, then empties, places or
// reads blocks; closing hands changed contents to the back end. A text format that was not placed
// is made on request from the first placed one and cached as a converted entry, which is not
// published. Helpers ending in Locked expect their caller to hold the mutex.
struct ClipboardEntry {
    UINT format = 0;
    HGLOBAL data = nullptr;
    bool converted = false;  // made from the first text format placed
};

// The mutex is held for one call only; open and openThread carry the opener's claim from
// OpenClipboard to CloseClipboard.
struct ClipboardState {
    std::mutex lock;
    bool open = false;
    DWORD openThread = 0;
    HWND openWindow = nullptr;
    bool changed = false;  // since it was opened
    HWND owner = nullptr;
    std::vector<ClipboardEntry> entries;  // placed in order; converted ones as they are made
    ClipboardBackend* backend = nullptr;
};

// Allocated once and not deleted, so calls made while static objects are being destroyed at exit
// still find a live mutex.
ClipboardState& TheClipboard() {
    static ClipboardState* clipboard = new ClipboardState;
    return *clipboard;
}

constexpr UINT kTextFormats[] = {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};

bool OpenByCallerLocked(const ClipboardState& clipboard) {
    return clipboard.open && clipboard.openThread == GetCurrentThreadId();
}

// The pointer leads into the vector, so it holds only until an entry is added or removed.
ClipboardEntry* FindEntryLocked(ClipboardState& clipboard, UINT format) {
    auto found = std::find_if(clipboard.entries.begin(), clipboard.entries.end(),
                              [&](const ClipboardEntry& entry) { return entry.format == format; });
    return found != clipboard.entries.end() ? &*found : nullptr;
}

// The first text format placed: the source of the other text formats.
const ClipboardEntry* TextSourceLocked(const ClipboardState& clipboard) {
    for (const ClipboardEntry& entry : clipboard.entries) {
        if (!entry.converted && clipboard::IsTextFormat(entry.format)) {
            return &entry;
        }
    }
    return nullptr;
}

// The formats available: those held, then the text formats that can be converted to.
std::vector<UINT> AvailableFormatsLocked(const ClipboardState& clipboard) {
    std::vector<UINT> formats;
    for (const ClipboardEntry& entry : clipboard.entries) {
        // Converted entries are skipped here and come in through kTextFormats below, so caching a
        // conversion does not shift the order. With only CF_UNICODETEXT placed the list is 13, 1,
        // 7 both before and after CF_TEXT is read.
        if (!entry.converted) {
            formats.push_back(entry.format);
        }
    }
    if (TextSourceLocked(clipboard) != nullptr) {
        for (UINT format : kTextFormats) {
            if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
                formats.push_back(format);
            }
        }
    }
    return formats;
}

void FreeEntriesLocked(ClipboardState& clipboard, bool convertedOnly) {
    auto& entries = clipboard.entries;
    // The predicate frees the block of an entry it selects. That works because remove_if applies
    // it exactly once to each entry.
    auto end = std::remove_if(entries.begin(), entries.end(), [&](const ClipboardEntry& entry) {
        if (convertedOnly && !entry.converted) {
            return false;
        }
        GlobalFree(entry.data);
        return true;
    });
    entries.erase(end, entries.end());
}

// Takes what another program placed, when the back end has something new and nobody has
// the clipboard open.
void RefreshFromBackendLocked(ClipboardState& clipboard) {
    // Skipping an open clipboard keeps the blocks handed out by GetClipboardData from being freed
    // under the opener.
    if (clipboard.backend == nullptr || clipboard.open) {
        return;
    }
    std::optional<std::vector<ClipboardItem>> foreign = clipboard.backend->FetchForeign();
    if (!foreign) {
        return;
    }
    PreserveLastError keep;
    FreeEntriesLocked(clipboard, false);
    clipboard.owner = nullptr;
    for (const ClipboardItem& item : *foreign) {
        // The first item of a format wins, which keeps the rule that a format has at most one
        // entry.
        if (item.format == 0 || FindEntryLocked(clipboard, item.format) != nullptr) {
            continue;
        }
        if (HGLOBAL data = GlobalFromBytes(item.bytes.data(), item.bytes.size())) {
            clipboard.entries.push_back(ClipboardEntry{item.format, data, false});
        }
    }
}

// Needs an installed back end, which CloseClipboard checks. The bytes are copied, so the back end
// gets no handles that a later EmptyClipboard would free.
void PublishLocked(ClipboardState& clipboard) {
    std::vector<ClipboardItem> items;
    for (const ClipboardEntry& entry : clipboard.entries) {
        if (entry.converted) {
            continue;
        }
        ClipboardItem item{entry.format, std::vector<BYTE>(GlobalSize(entry.data))};
        if (const void* bytes = GlobalLock(entry.data)) {
            std::memcpy(item.bytes.data(), bytes, item.bytes.size());
            GlobalUnlock(entry.data);
        }
        items.push_back(std::move(item));
    }
    PreserveLastError keep;
    clipboard.backend->Publish(items);
}

}  // namespace

void SetClipboardBackend(ClipboardBackend* backend) {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    clipboard.backend = backend;
}

BOOL OpenClipboard(HWND newOwner) {
    if (newOwner != nullptr && !IsWindow(newOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (clipboard.open && !OpenByCallerLocked(clipboard)) {
        return FALSE;
    }
    // A repeated open by the same thread skips this: changes made since the first open stay marked
    // for publishing, and no refresh replaces them.
    if (!clipboard.open) {
        RefreshFromBackendLocked(clipboard);
        clipboard.changed = false;
    }
    clipboard.open = true;
    clipboard.openThread = GetCurrentThreadId();
    clipboard.openWindow = newOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenByCallerLocked(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    // Publishing waits for the close, so several SetClipboardData calls reach the back end as one
    // set, and a session that only read publishes nothing.
    if (clipboard.changed && clipboard.backend != nullptr) {
        PublishLocked(clipboard);
    }
    clipboard.open = false;
    clipboard.openThread = 0;
    clipboard.openWindow = nullptr;
    clipboard.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenByCallerLocked(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    FreeEntriesLocked(clipboard, false);
    // The owner is the window of the latest open, so emptying a clipboard opened for null leaves
    // it without an owner.
    clipboard.owner = clipboard.openWindow;
    // Emptying is a change in itself: closing without placing anything publishes an empty list.
    clipboard.changed = true;
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL memory) {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenByCallerLocked(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // A block held under two entries would be freed twice, and one placed again under its own
    // format would be freed by the replacement below. Converted blocks handed out by
    // GetClipboardData are caught as well.
    const bool held =
        std::any_of(clipboard.entries.begin(), clipboard.entries.end(),
                    [&](const ClipboardEntry& entry) { return entry.data == memory; });
    if (format == 0 || memory == nullptr || held) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Locking serves only to test that the handle names a block; the unlock below restores the
    // count.
    if (GlobalLock(memory) == nullptr) {
        return nullptr;  // not a block: ERROR_INVALID_HANDLE
    }
    {
        // An unlock that brings the count to 0 sets ERROR_SUCCESS, which would overwrite the
        // caller's last error.
        PreserveLastError keep;
        GlobalUnlock(memory);
    }
    // A replaced entry keeps its position, so new data for the first text format leaves it the
    // source of conversions.
    if (ClipboardEntry* entry = FindEntryLocked(clipboard, format)) {
        GlobalFree(entry->data);
        entry->data = memory;
        // Clearing the flag before converted entries are freed below keeps the new block from
        // being freed with them.
        entry->converted = false;
    } else {
        clipboard.entries.push_back(ClipboardEntry{format, memory, false});
    }
    // Converted text may no longer match its source.
    if (clipboard::IsTextFormat(format)) {
        FreeEntriesLocked(clipboard, true);
    }
    clipboard.changed = true;
    return memory;
}

HGLOBAL GetClipboardData(UINT format) {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenByCallerLocked(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (const ClipboardEntry* entry = FindEntryLocked(clipboard, format)) {
        return entry->data;
    }
    const ClipboardEntry* source = TextSourceLocked(clipboard);
    if (source == nullptr || !clipboard::IsTextFormat(format)) {
        return nullptr;
    }
    HGLOBAL converted =
        clipboard::MakeTextBlock(format, clipboard::ReadText(source->format, source->data));
    if (converted != nullptr) {
        // This may reallocate the entries, so source must not be used afterwards. The changed flag
        // is left alone, because a conversion is not new content for the back end.
        clipboard.entries.push_back(ClipboardEntry{format, converted, true});
    }
    return converted;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    // Does nothing while a thread has the clipboard open; the answer then comes from the entries
    // as they stand, even in the middle of that thread's changes.
    RefreshFromBackendLocked(clipboard);
    const std::vector<UINT> formats = AvailableFormatsLocked(clipboard);
    return format != 0 && std::find(formats.begin(), formats.end(), format) != formats.end();
}

int CountClipboardFormats() {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    RefreshFromBackendLocked(clipboard);
    return static_cast<int>(AvailableFormatsLocked(clipboard).size());
}

// No position is kept between calls: each one rebuilds the list and looks up where the given
// format stands. With CF_TEXT and then 0xC000 placed, 0 gives 1, 1 gives 0xC000, 0xC000 gives 7, 7
// gives 13, and 13 gives 0. A format not in the list ends the enumeration just as the last one
// does.
UINT EnumClipboardFormats(UINT format) {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    if (!OpenByCallerLocked(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    const std::vector<UINT> formats = AvailableFormatsLocked(clipboard);
    auto next = formats.begin();
    if (format != 0) {
        next = std::find(formats.begin(), formats.end(), format);
        if (next != formats.end()) {
            ++next;
        }
    }
    if (next == formats.end()) {
        SetLastError(ERROR_SUCCESS);
        return 0;
    }
    return *next;
}

HWND GetClipboardOwner() {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    // The window is tested at each call because its destruction does not reset the stored owner.
    return clipboard.owner != nullptr && IsWindow(clipboard.owner) ? clipboard.owner : nullptr;
}

HWND GetOpenClipboardWindow() {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    return clipboard.open ? clipboard.openWindow : nullptr;
}

}  // namespace platform

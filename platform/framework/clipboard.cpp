// The process's clipboard.
#include "platform/framework/clipboard.h"

#include <mutex>

namespace platform {
namespace {

struct Clipboard {
    std::mutex lock;
    std::optional<std::u16string> text;
};

Clipboard& TheClipboard() {
    static Clipboard* clipboard = new Clipboard;
    return *clipboard;
}

}  // namespace

void SetClipboardText(const std::u16string& text) {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    clipboard.text = text;
}

std::optional<std::u16string> GetClipboardText() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    return clipboard.text;
}

void EmptyClipboard() {
    Clipboard& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    clipboard.text.reset();
}

}  // namespace platform

// The terminal view's clipboard.
#include "terminal/view/view_clipboard.h"

#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/framework/clipboard.h"
#include "platform/synch.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/session/send/clipboard_buffer.h"

namespace {

// The text of an error code: the program's own messages, then the system's.
std::u16string ErrorText(platform::DWORD code) {
    std::u16string text;
    // The null module stands for the program's own executable. Inserts are ignored because no
    // arguments are passed, so placeholders stay in the text as written.
    platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_HMODULE |
                                 platform::FORMAT_MESSAGE_FROM_SYSTEM |
                                 platform::FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, text);
    return text;
}

void Fill(IReportMessageParams& report, platform::DWORD code, const std::u16string& insert) {
    report.Reset(code);
    report.AddInsert(insert.c_str());
}

// A movable block holding the bytes.
platform::HGLOBAL BlockOf(const void* bytes, std::size_t size) {
    // The clipboard takes only movable global memory. Such a block is a handle, so it is locked to
    // get an address for the copy and unlocked before it is handed on.
    platform::HGLOBAL block = platform::GlobalAlloc(platform::GMEM_MOVEABLE, size);
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(platform::GlobalLock(block), bytes, size);
    platform::GlobalUnlock(block);
    return block;
}

}  // namespace

// The format is written on every path, so a caller that ignores the false result still has
// CF_UNICODETEXT to work with.
bool ViewClipboard::FormatFromName(std::u16string_view name, platform::UINT& format) {
    if (name.empty() || name == u"CF_UNICODETEXT") {
        format = platform::CF_UNICODETEXT;
    } else if (name == u"CF_TEXT") {
        format = platform::CF_TEXT;
    } else if (name == u"YLT_TEXT") {
        format = kYltText;
    } else if (name == u"CF_OEMTEXT") {
        format = platform::CF_OEMTEXT;
    } else {
        format = platform::CF_UNICODETEXT;
        return false;
    }
    return true;
}

bool ViewClipboard::Open(IReportMessageParams& report) {
    // Marks the last error before the attempt. If OpenClipboard fails and the mark is still there,
    // the call gave no reason of its own, which is taken to mean that someone else has the
    // clipboard open.
    platform::SetLastError(kLockedFailure);
    if (platform::OpenClipboard(window_)) {
        return true;
    }
    // Any other error is a real reason, so waiting would not help and the retry is skipped.
    if (platform::GetLastError() == kLockedFailure) {
        if (sleep) {
            sleep(kRetryMilliseconds);
        } else {
            platform::Sleep(kRetryMilliseconds);
        }
        if (platform::OpenClipboard(window_)) {
            return true;
        }
    }
    // Read before the window calls below, which may replace the last error.
    const platform::DWORD error = platform::GetLastError();
    const platform::HWND holder = platform::GetOpenClipboardWindow();
    // The holder can be null, for instance when the clipboard was opened without a window or
    // closed in the meantime. The general report is used then.
    if (error == kLockedFailure && holder != nullptr) {
        // The holder may be a child control, so the title is taken from its top-level window. The
        // ids come from the holder itself.
        const platform::HWND root = platform::GetAncestor(holder, platform::GA_ROOT);
        std::u16string title = platform::WindowText(root != nullptr ? root : holder);
        if (title.empty()) {
            title = kUnknownApplication;
        }
        platform::DWORD processId = 0;
        const platform::DWORD threadId = platform::GetWindowThreadProcessId(holder, &processId);
        report.Reset(kLockedByReport);
        report.AddInsert(title.c_str());
        report.AddFormattedInsert(u"%1!u!", processId);
        report.AddFormattedInsert(u"%1!u!", threadId);
        return false;
    }
    Fill(report, kCannotOpenReport, ErrorText(error));
    return false;
}

bool ViewClipboard::SetData(platform::HGLOBAL memory, platform::UINT format,
                            IReportMessageParams& report) {
    // The clipboard must already be open here. The mark gives the report a defined error when a
    // call below fails without setting one.
    platform::SetLastError(kGenericFailure);
    bool placed = false;
    // Emptying comes first so that no earlier format stays beside the new text.
    if (!platform::EmptyClipboard()) {
        Fill(report, kCannotEmptyReport, ErrorText(platform::GetLastError()));
    } else if (platform::SetClipboardData(format, memory) == nullptr) {
        Fill(report, kCannotCopyReport, ErrorText(platform::GetLastError()));
    } else {
        placed = true;
    }
    // After a successful SetClipboardData the system owns the block and it must not be freed here.
    // After either failure it is still ours.
    if (!placed) {
        platform::GlobalFree(memory);
    }
    platform::CloseClipboard();
    return placed;
}

bool ViewClipboard::SetTextW(std::u16string_view text, IReportMessageParams& report) {
    // A string view need not end in a null, so the copy supplies one. For "text" the block holds
    // (4 + 1) * 2 = 10 bytes.
    const std::u16string terminated(text);
    platform::HGLOBAL block =
        BlockOf(terminated.c_str(), (terminated.size() + 1) * sizeof(char16_t));
    if (block == nullptr) {
        Fill(report, kCannotCopyReport, ErrorText(platform::ERROR_NOT_ENOUGH_MEMORY));
        return false;
    }
    // The block is built before opening, so a failed allocation never leaves the clipboard open.
    // Until SetData takes the block over, this method has to free it.
    if (!Open(report)) {
        platform::GlobalFree(block);
        return false;
    }
    return SetData(block, platform::CF_UNICODETEXT, report);
}

bool ViewClipboard::SetTextA(std::string_view text, platform::UINT codePage,
                             IReportMessageParams& report) {
    // One UTF-16 unit is reserved per byte: "caf\xE9" in code page 1252 has 4 bytes and fills 4
    // units. Output that did not fit would make the conversion return 0, the same as text that
    // cannot be converted.
    std::u16string wide(text.size(), u'\0');
    const int length =
        text.empty() ? 0
                     : platform::MultiByteToWideChar(codePage, platform::MB_PRECOMPOSED,
                                                     text.data(), static_cast<int>(text.size()),
                                                     wide.data(), static_cast<int>(wide.size()));
    // Empty text also has length 0 but is no failure, since the conversion call, which rejects a
    // zero length, was skipped. It is placed as a lone terminator.
    if (length > 0 || text.empty()) {
        wide.resize(static_cast<std::size_t>(length));
        return SetTextW(wide, report);
    }
    // The bytes as they are, for the programs that read them in their own code page.
    const std::string terminated(text);
    platform::HGLOBAL block = BlockOf(terminated.c_str(), terminated.size() + 1);
    // The order matters: without a block the clipboard is not opened at all.
    if (block == nullptr || !Open(report)) {
        platform::GlobalFree(block);
        return false;
    }
    return SetData(block, platform::CF_TEXT, report);
}

bool ViewClipboard::GetText(platform::UINT format, std::u16string& text,
                            IReportMessageParams& report) {
    if (!Open(report)) {
        return false;
    }
    YUnknownPointer<ClipboardBuffer> buffer;
    buffer.Attach(new ClipboardBuffer(format));
    // On both failure paths the caller's text stays as it was, because appending happens only
    // after this check.
    if (!buffer->HasText()) {
        Fill(report, kNoDataReport, ErrorText(platform::GetLastError()));
        return false;
    }
    buffer->AppendTo(text);
    return true;
}

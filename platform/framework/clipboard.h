// The clipboard of the process: data in numbered formats, placed and read under one opener
// at a time, with the three text formats converted into each other on demand.
//
// Opening. One thread at a time has the clipboard open, for a window of its own or for no
// window (null). OpenClipboard from the thread that has it open succeeds again (the window
// becomes the new one; one CloseClipboard closes). While another thread has it open,
// OpenClipboard fails and leaves the last error as it was, so that a caller can tell a busy
// clipboard (GetOpenClipboardWindow names the holder) from a failure.
//
// Contents. EmptyClipboard (open) frees what the clipboard holds and makes the opener's
// window the owner. SetClipboardData (open) places a global memory block under a format;
// on success the clipboard owns the block and frees it when it is replaced or emptied.
// GetClipboardData (open) hands out the clipboard's own block: the caller may lock and
// read it while the clipboard is open, and never frees it.
//
// Text. CF_TEXT (ANSI code page), CF_OEMTEXT (OEM code page) and CF_UNICODETEXT (UTF-16)
// hold zero-terminated text. When one of them is placed, the others are available too:
// they are converted from the first text format placed (through the code pages of
// platform/text.h) when first asked for, and kept until the contents change. Text is read
// up to its terminator or the end of its block, whichever comes first.
//
// Registered formats (RegisterClipboardFormatW) take numbers from 0xC000 up; a name is
// registered once per process and compared without regard to case.
//
// A system back end (clipboard_backend.h) may share the contents with other programs.
#pragma once

#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;

// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that does not exist; FALSE (last
// error unchanged) while another thread has the clipboard open.
BOOL OpenClipboard(HWND newOwner);
// FALSE with ERROR_CLIPBOARD_NOT_OPEN unless the calling thread has the clipboard open.
BOOL CloseClipboard();
// FALSE with ERROR_CLIPBOARD_NOT_OPEN unless the calling thread has the clipboard open.
BOOL EmptyClipboard();
// Returns the block. Null with ERROR_CLIPBOARD_NOT_OPEN unless the calling thread has the
// clipboard open, ERROR_INVALID_PARAMETER for format 0, a null block or a block the
// clipboard already holds, ERROR_INVALID_HANDLE for a block that does not exist; the
// caller then still owns its block.
HGLOBAL SetClipboardData(UINT format, HGLOBAL memory);
// Null with ERROR_CLIPBOARD_NOT_OPEN unless the calling thread has the clipboard open;
// null, the last error unchanged, when the format is not available.
HGLOBAL GetClipboardData(UINT format);
// Whether the format is held or can be converted to; the clipboard need not be open.
BOOL IsClipboardFormatAvailable(UINT format);
// The formats available, converted ones included; the clipboard need not be open.
int CountClipboardFormats();
// With the clipboard open: the format after `format` (0: the first), in the order they
// were placed, followed by the text formats that can be converted to, in ascending order;
// 0 with ERROR_SUCCESS after the last one. 0 with ERROR_CLIPBOARD_NOT_OPEN when the calling
// thread has not opened the clipboard.
UINT EnumClipboardFormats(UINT format);
// The window that emptied the clipboard last (null when it has gone or there is none).
HWND GetClipboardOwner();
// The window for which the clipboard is open (null when it is closed or open for no
// window).
HWND GetOpenClipboardWindow();

// 0 with ERROR_INVALID_PARAMETER for a null or empty name or one of more than 255 units,
// ERROR_NOT_ENOUGH_MEMORY when every number is taken.
UINT RegisterClipboardFormatW(const char16_t* name);
// The name of a registered format: copies at most size - 1 units and a terminating 0 and
// returns the number copied. 0 with ERROR_INVALID_PARAMETER for a format that was not
// registered, a null buffer or a size below 1.
int GetClipboardFormatNameW(UINT format, char16_t* name, int size);

// Plain Unicode text for callers that need nothing else: opens the clipboard for no window,
// replaces its contents with the text (CF_UNICODETEXT) and closes it. False (last error
// set) when the clipboard could not be opened or the text not placed.
bool SetClipboardText(const std::u16string& text);
// The clipboard's text as UTF-16, or nothing when it holds no text or cannot be opened.
std::optional<std::u16string> GetClipboardText();

}  // namespace platform

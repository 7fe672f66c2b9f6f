// TextStream: a text file opened by Scripting.FileSystemObject for reading, writing or
// appending, in the ANSI code page or as UTF-16 (little-endian, with its byte-order mark).
// Reading takes lines ended by CR LF, LF or CR; writing writes through at once. Reading
// past the end fails with "Input past end of file" (62), and reading a stream opened for
// writing, or writing one opened for reading, with "Bad file mode" (54).
#pragma once

#include <string>

#include "platform/automation/dispatch.h"

namespace platform {

enum class TextStreamMode { kReading = 1, kWriting = 2, kAppending = 8 };

// A stream over a file that is already open as asked: the text read from it (for
// reading), or the path to write to (the file exists, emptied or kept for appending).
IDispatch* CreateTextStream(TextStreamMode mode, bool unicode, std::u16string text,
                            std::string path);

}  // namespace platform

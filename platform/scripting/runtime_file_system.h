// Scripting.FileSystemObject: files and folders by native POSIX path. It tells whether they
// exist, hands out File and Folder objects (Path, Name, Size), makes folders, deletes,
// copies and moves files, builds and takes apart paths, names temporary files, and opens
// text files as TextStream objects (runtime_text_stream.h).
//
// Errors by their usual numbers: 53 "File not found", 58 "File already exists", 76 "Path
// not found" (a folder on the way is missing), 70 "Permission denied" (the system refused),
// 5 for an iomode or format it does not know.
#pragma once

#include "platform/automation/dispatch.h"

namespace platform {

// A new FileSystemObject with one reference for the caller.
IDispatch* CreateRuntimeFileSystem();

}  // namespace platform

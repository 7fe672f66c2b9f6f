// BindLibraryFunctionsOptional: fills a table of function pointers from a shared library,
// where some entries may be missing.
#pragma once

#include "foundation/report.h"
#include "foundation/strings.h"
#include "platform/shared_library.h"

// One entry: the variable to fill, the function's name, whether it may be missing, and
// whether a variable that already holds a function is left alone. A table ends with an
// entry whose variable is null.
struct LibraryFunctionEntry {
    platform::FARPROC* function;
    const char* name;
    bool optional;
    bool keep;
};

// Loads the library from its full path (never by a bare name: a path that does not start
// with '/' does not load) and fills the table in order. A missing optional function leaves
// its variable as it was; a missing required one ends the binding, frees the library and
// gives 0xE104003F. A library that does not load gives success when every entry is
// optional (nothing changes), else 0xE104003E. Both errors carry the library's path and
// the system's text for the error. Variables bound before a failure stay filled; on
// success the library stays loaded for the life of the process.
YReportMessageParams BindLibraryFunctionsOptional(const YUnicodeString& fullPath,
                                                  const LibraryFunctionEntry* table);

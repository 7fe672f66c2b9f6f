// Modules and their message tables.
//
// Each deliverable (a program or the shared library) registers one module record from a
// static initialiser: its name, the address of something inside it (which finds its file)
// and its message tables. Message tables are compiled at build time from text sources in
// resources/ (see the ondrel_message_table CMake rule); a module usually carries the
// foundation's table beside its own, since the foundation is compiled into each of them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// One message: its id and its text, which ends with CR LF.
struct MessageTableEntry {
    DWORD id;
    const char16_t* text;
};

// A compiled table, sorted by id.
struct MessageTable {
    const MessageTableEntry* entries;
    std::size_t count;
};

struct ModuleRecord;
using HMODULE = ModuleRecord*;

// Registers a module. `name` is how GetModuleHandleW finds it ("Ondrel", "Linkdesk");
// `addressInside` is any address inside the module's code or data, from which its file
// name is found; the program's module (isProgram) is what a null name finds. The tables
// are searched in the order given (null tables are left out). Records live until the
// process ends. Safe to call from static initialisers and from any thread.
HMODULE RegisterModule(const char16_t* name, const void* addressInside, bool isProgram,
                       std::initializer_list<const MessageTable*> tables);

// The module registered under `name` (compared without regard to ASCII case; the first
// registered wins), the program's module (the first registered with isProgram) for a null
// name, or null with the last error ERROR_MOD_NOT_FOUND. Modules of the desktop platform
// that do not exist here (such as "NTDLL.DLL") are never found.
HMODULE GetModuleHandleW(const char16_t* name);

// The full path of the module's file: the running executable for the program's module,
// the shared object for a library. False, with the last error set, for a null module
// (ERROR_INVALID_HANDLE) or when the file cannot be found.
bool GetModuleFileName(HMODULE module, std::u16string& path);

// The text of `id` in the module's tables (the first table that has it), or null; null for
// a null module. The last error is left alone.
const char16_t* FindModuleMessage(HMODULE module, DWORD id);
// The first registered module whose tables hold `id`, or null: where the text of a code
// is found when the module that raised it was not named with it (ids are unique across
// the tables, and a table compiled into several modules has the same texts in each).
HMODULE FindMessageModule(DWORD id);
// Every registered module, in the order of registration.
std::vector<HMODULE> RegisteredModules();
// The ids of every message in the module's tables (none for a null module).
std::vector<DWORD> ModuleMessageIds(HMODULE module);

}  // namespace platform

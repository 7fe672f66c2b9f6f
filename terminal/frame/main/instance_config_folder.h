// Which configuration folder a running instance uses, as a later start asks before it hands
// its work over: the sessions it hands over are named as in its own folder's session
// database, so only an instance of the same folder opens the sessions meant. The asker
// sends the registered message ConfigFolderQueryMessage() with the mark of its folder in
// wParam; a frame answers 1 when that is the mark of its own folder, 0 otherwise (as does a
// window that does not know the message).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

platform::UINT ConfigFolderQueryMessage();

// A mark of the folder (a path, its variables substituted): equal for two spellings of one
// folder (relative or absolute, through symbolic links, with or without a separator at the
// end); 0 for none.
std::uint64_t ConfigFolderMark(std::u16string_view folder);

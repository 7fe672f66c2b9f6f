// Message-map lookup: the first entry of a map chain (a class's map, then its bases' maps) of
// a kind for a message or notification code and a command id.
//
// Message maps are static tables that live as long as the program, so the answer for one
// (most derived map, kind, message, code, id) never changes. The chain is searched the first
// time a thread asks; the answer, an entry or none, is kept in a cache of that thread and
// given again from there. The cache holds a bounded number of answers and starts again empty
// when it is full, so it never grows with the commands and messages a program sees.
#pragma once

#include "platform/framework/message_map.h"
#include "platform/types.h"

namespace platform {

// The first entry of that kind in the chain that starts at `map`, or null:
//   Message, ThreadMessage, ReflectedMessage   the entry's message equals `message`
//   ReflectedCommand, ReflectedNotify          the entry's code equals `code`
//   Command, UpdateCommand, Notify             the entry's code equals `code` and `id` lies in
//                                              the entry's ids
// The arguments that the kind does not compare are kept in the cache's key all the same.
const MessageMapEntry* LookUpMessageMap(const MessageMap* map, MapEntryKind kind, UINT message,
                                        UINT code, UINT id);

}  // namespace platform

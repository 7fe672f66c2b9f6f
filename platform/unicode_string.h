// The counted UTF-16 descriptor through which the platform's lower layers pass text.
//
// Length and MaximumLength are in bytes (not characters); the characters need not be
// zero-terminated. The descriptor only views the characters, it never owns them.
#pragma once

#include "platform/types.h"

namespace platform {

struct UNICODE_STRING {
    WORD Length;         // bytes of text, without any terminator
    WORD MaximumLength;  // bytes of room behind Buffer
    char16_t* Buffer;
};

}  // namespace platform

// The frame's command of each menu function of the key-function table (codes 17 to 106):
// what a mapped key, a user button or a script that names a menu function delivers to the
// frame as WM_COMMAND.
#pragma once

#include "platform/types.h"

// The command id of a menu-function code; 0 for any other code.
platform::UINT MenuFunctionToCommandId(int code);

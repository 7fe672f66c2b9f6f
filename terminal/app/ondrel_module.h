// The program's module: its message table ("Ondrel", resources/ondrel/messages.mc) and its
// resources (resources/ondrel/ondrel.rc), found by a null module name, registered when the
// program starts.
#pragma once

#include "platform/module.h"

platform::HMODULE GetOndrelModule();

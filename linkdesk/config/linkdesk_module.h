// The shared library's module record: the name "Linkdesk" under which its message table
// is found, and the tables its reports take their texts from (its own, then the
// foundation's, which is compiled into the library).
#pragma once

#include "platform/module.h"

// The module that the library's reports name; registered when the library is loaded.
platform::HMODULE GetLinkdeskModule();
